#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "level/numbers.h"
#include "platform/os/file_writer.h"

// The INI files of the data folder: level layouts with their records, and the saved game.
// Sections and keys match without regard to ASCII letter case; the first matching section, and
// the first matching key inside it, win. Lines are "[section]", "key=value" (blanks around names
// and values ignored) and anything else, which is kept but never matches (";" starts a comment).
namespace level {

// Longest value text a read returns; longer values are cut.
constexpr size_t kMaxValueLength = 2047;

// Largest file Load reads. The game's own files are a few kilobytes; anything this big is damage,
// refused before memory is taken for it.
constexpr size_t kMaxIniFileBytes = size_t{1} << 20;

// The text of one INI file, held as it was read so that a write changes only the line it must.
// Lines end in LF, CR LF, or (the last one only) a lone CR or nothing. A UTF-8 byte order mark at
// the start is kept but is no part of the first line.
class IniFile {
 public:
  // The file. A missing file gives an empty one; nullopt when the path exists but cannot be read
  // as a regular file, or is larger than kMaxIniFileBytes (said on stderr): a write must not
  // replace what it could not read.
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
  // break anywhere, "=" in the key, "]" in the section, blanks around a name, an empty name, a
  // value longer than kMaxValueLength). Every other key reads as before.
  [[nodiscard]] bool Write(std::string_view section, std::string_view key, std::string_view value);

  // The whole file; every line that no Write touched is byte for byte as it was read (a last
  // line that a Write had to end gets the file's line ending, or LF after a lone CR).
  const std::string& Text() const { return text_; }

 private:
  struct LineSpan;
  template <typename Visit>
  void ForEachLine(Visit visit) const;
  void InsertLine(size_t at, std::string_view line, std::string_view eol);

  std::string text_;
  size_t start_ = 0;  // past the byte order mark, if any
};

// The value text of key in section of the file; "" for a missing or unreadable file, section or
// key.
std::string ReadString(const std::filesystem::path& path, std::string_view section,
                       std::string_view key);

// Sets key in section of the file (creating the file, section or key), keeping every other line,
// in one replacement by `files`; false when the file could not be read or written, or would
// grow above kMaxIniFileBytes.
[[nodiscard]] bool WriteString(platform::FileWriter& files, const std::filesystem::path& path,
                               std::string_view section, std::string_view key,
                               std::string_view value);

// Sets several keys of one section in one replacement, in the order given.
[[nodiscard]] bool WriteStrings(platform::FileWriter& files, const std::filesystem::path& path,
                                std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& keyValues);

// ParseInteger of the key's value, or `fallback` when it is missing or does not convert.
int32_t ReadInteger(const IniFile& file, std::string_view section, std::string_view key,
                    int32_t fallback);
int32_t ReadInteger(const std::filesystem::path& path, std::string_view section,
                    std::string_view key, int32_t fallback);

}  // namespace level
