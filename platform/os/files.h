#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Files opened by name, paths from the environment and the local time, as the system provides
// them. File names travel through the game as UTF-8 (the command line, SDL, messages); on Windows
// every file is opened by its wide name, so a folder like C:\Users\Hráč works.
namespace platform {

// A path from UTF-8 text, and back. On POSIX the bytes pass unchanged; the standard library's
// own narrow conversion on Windows uses the ANSI code page, which cannot hold every name.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8(const std::filesystem::path& path);

// std::fopen by the path's own (wide on Windows) name; the mode as std::fopen's, always binary.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Why ReadRegularFile read nothing.
enum class ReadFault { None, Missing, Folder, NotRegular, TooLarge, Unreadable };

struct FileText {
  ReadFault fault = ReadFault::None;
  std::string text;   // the whole content, when fault is None
  std::string error;  // the system's words for Unreadable
};

// The whole content of a regular file of at most maxBytes. A named pipe or a device put where a
// file belongs is refused without blocking on it; a file that grows past maxBytes while it is read
// is TooLarge.
FileText ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes);

// The environment variable `name` (ASCII) as a path; nullopt when it is unset or empty. On Windows
// it is read wide, so that a value like C:\Users\Hráč keeps its letters.
std::optional<std::filesystem::path> EnvironmentPath(const char* name);

// The local calendar time of `seconds`.
std::tm LocalTime(std::time_t seconds);

}  // namespace platform
