#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The INI files of the data folder: level layouts with their records, and the saved game.
// Sections and keys match without regard to ASCII letter case; the first matching section, and
// the first matching key inside it, win. Lines are "[section]", "key=value" (blanks around names
// and values ignored) and anything else, which is kept but never matches (";" starts a comment).
namespace level {

// Longest value text a read returns; longer values are cut.
constexpr size_t kMaxValueLength = 2047;

// The lines of one INI file, held so that a write changes only the line it must.
class IniFile {
 public:
  // The parsed file. A missing file gives an empty one; nullopt when the path exists but cannot
  // be read as a regular file (a write must not replace what it could not read).
  static std::optional<IniFile> Load(const std::filesystem::path& path);
  static IniFile Parse(std::string_view text);

  // The value of key in section, or "" when either is missing.
  std::string Read(std::string_view section, std::string_view key) const;

  // Every key of the first matching section, by its name in ASCII lower case, with the value
  // that Read gives for it. For reading many keys of one section in one pass.
  std::unordered_map<std::string, std::string> ReadSection(std::string_view section) const;

  // Replaces the value of the first matching key (keeping the key's spelling), or adds the key
  // at the end of the first matching section, or adds the section at the end of the file. False,
  // changing nothing, when a name or the value would not read back as the same single key (a line
  // break anywhere, "=" in the key, "]" in the section, blanks around a name, an empty name).
  [[nodiscard]] bool Write(std::string_view section, std::string_view key, std::string_view value);

  // The whole file; every line that no Write touched is byte for byte as it was read.
  std::string Text() const;

 private:
  struct Line {
    std::string text;  // without its line ending
    std::string eol;   // "\n", "\r\n" or "" for a last line without one
  };
  std::vector<Line> lines_;
};

// Called after the new content sits complete and flushed in the temporary file `temp`, just
// before it is renamed over the target. Returning false abandons the write. Tests use it to stand
// for a crash or kill at the last moment.
using BeforeRename = std::function<bool(const std::filesystem::path& temp)>;

// Replaces the file's content atomically: writes a temporary file beside it, flushes it to disk
// and renames it over the target, so the target holds either the old or the new content, never
// a part. A new file gets the usual permissions, an existing one keeps its mode. False, with the
// target untouched and no temporary file left, when the folder is missing or unwritable, the
// target is not a regular file, is read-only (no write permission bit, or not writable by us),
// or any step fails.
[[nodiscard]] bool ReplaceFileAtomically(const std::filesystem::path& path,
                                         std::string_view contents,
                                         const BeforeRename& beforeRename = {});

// The value text of key in section of the file; "" for a missing or unreadable file, section or
// key.
std::string ReadString(const std::filesystem::path& path, std::string_view section,
                       std::string_view key);

// Sets key in section of the file (creating the file, section or key), keeping every other line.
// Atomic as ReplaceFileAtomically; false when the file could not be read or written.
[[nodiscard]] bool WriteString(const std::filesystem::path& path, std::string_view section,
                               std::string_view key, std::string_view value);

// Sets several keys of one section in one atomic replacement, in the order given.
[[nodiscard]] bool WriteStrings(const std::filesystem::path& path, std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& keyValues);

// The game's integer reading: leading spaces skipped, then either an optional sign and decimal
// digits to the end, within the 32-bit signed range, or "$", "0x", "0X", "x" or "X" and at least
// one hexadecimal digit to the end, of at most 32 significant bits (taken as a 32-bit pattern, so
// "$FFFFFFFF" is -1). Anything else is nullopt.
std::optional<int32_t> ParseInteger(std::string_view text);

// ParseInteger of the key's value, or `fallback` when it is missing or does not convert.
int32_t ReadInteger(const IniFile& file, std::string_view section, std::string_view key,
                    int32_t fallback);
int32_t ReadInteger(const std::filesystem::path& path, std::string_view section,
                    std::string_view key, int32_t fallback);

}  // namespace level
