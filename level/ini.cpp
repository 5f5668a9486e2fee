#include "level/ini.h"
#include "game/printable.h"

#include <algorithm>
#include <cstdio>

#include "platform/os/files.h"

namespace level {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && IsBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// What one line of the file is, as far as reading is concerned.
struct Parsed {
  enum Kind { Other, Section, Key } kind = Other;
  std::string_view name;
  std::string_view value;
};

Parsed ParseLine(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') {
    return {};
  }
  if (t.front() == '[') {
    t.remove_prefix(1);
    size_t close = t.find(']');
    return {Parsed::Section, Trim(t.substr(0, close)), {}};
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    return {};
  }
  return {Parsed::Key, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

bool ValidName(std::string_view name, std::string_view forbidden) {
  return !name.empty() && name == Trim(name) &&
         name.find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

struct IniFile::LineSpan {
  size_t begin;  // first byte of the line's text
  size_t end;    // one past its text, before its line ending
  size_t next;   // where the next line starts: past the line ending
  std::string_view Text(const std::string& all) const {
    return std::string_view(all).substr(begin, end - begin);
  }
};

// visit(span) for each line in order; returning false stops.
template <typename Visit>
void IniFile::ForEachLine(Visit visit) const {
  size_t pos = start_;
  while (pos < text_.size()) {
    size_t nl = text_.find('\n', pos);
    LineSpan line{pos, nl == std::string::npos ? text_.size() : nl,
                  nl == std::string::npos ? text_.size() : nl + 1};
    // CR LF ends a line as LF does; so does a lone CR at the very end of the file, so that ending
    // that line on a later write cannot change what it reads.
    if (line.end > line.begin && text_[line.end - 1] == '\r') {
      --line.end;
    }
    if (!visit(line)) {
      return;
    }
    pos = line.next;
  }
}

void IniFile::InsertLine(size_t at, std::string_view line, std::string_view eol) {
  std::string inserted;
  // Only the last line can be without its line ending; it gets one before anything follows it.
  // After a lone CR the LF alone is added: the line then reads exactly as it did.
  if (at == text_.size() && text_.size() > start_ && text_.back() != '\n') {
    inserted = text_.back() == '\r' ? "\n" : std::string(eol);
  }
  inserted += line;
  inserted += eol;
  text_.insert(at, inserted);
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path) {
  // Only a regular file is read: a named pipe put where a file belongs cannot hang the game.
  platform::FileText read = platform::ReadRegularFile(path, kMaxIniFileBytes);
  if (read.fault == platform::ReadFault::Missing) {
    return IniFile{};
  }
  if (read.fault == platform::ReadFault::TooLarge) {
    std::fprintf(stderr, "scrollin: %s: larger than %zu bytes, not read\n",
                 game::EscapeControls(platform::Utf8(path)).c_str(), kMaxIniFileBytes);
  }
  if (read.fault != platform::ReadFault::None) {
    return std::nullopt;
  }
  std::string text = std::move(read.text);
  IniFile file;
  file.text_ = std::move(text);
  file.start_ =
      std::string_view(file.text_).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  return file;
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  file.text_ = std::string(text);
  file.start_ = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  return file;
}

std::string IniFile::Read(std::string_view section, std::string_view key) const {
  std::string value;
  bool inSection = false;
  ForEachLine([&](const LineSpan& line) {
    Parsed p = ParseLine(line.Text(text_));
    if (p.kind == Parsed::Section) {
      if (inSection) {
        return false;  // only the first matching section counts
      }
      inSection = SameName(p.name, section);
    } else if (inSection && p.kind == Parsed::Key && SameName(p.name, key)) {
      value = std::string(p.value.substr(0, kMaxValueLength));
      return false;
    }
    return true;
  });
  return value;
}

std::unordered_map<std::string, std::string> IniFile::ReadSection(std::string_view section) const {
  std::unordered_map<std::string, std::string> keys;
  bool inSection = false;
  ForEachLine([&](const LineSpan& line) {
    Parsed p = ParseLine(line.Text(text_));
    if (p.kind == Parsed::Section) {
      if (inSection) {
        return false;
      }
      inSection = SameName(p.name, section);
    } else if (inSection && p.kind == Parsed::Key) {
      std::string name(p.name);
      std::transform(name.begin(), name.end(), name.begin(), LowerAscii);
      keys.try_emplace(std::move(name), p.value.substr(0, kMaxValueLength));
    }
    return true;
  });
  return keys;
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!ValidName(section, "]\r\n") || !ValidName(key, "=\r\n") || key.front() == '[' ||
      key.front() == ';' || value != Trim(value) || value.size() > kMaxValueLength ||
      value.find_first_of("\r\n") != std::string_view::npos) {
    return false;
  }
  // New lines take the ending of the file's first ended line.
  size_t firstLf = text_.find('\n', start_);
  const std::string_view eol =
      firstLf != std::string::npos && firstLf > start_ && text_[firstLf - 1] == '\r' ? "\r\n"
                                                                                     : "\n";
  const std::string keyLine = std::string(key) + "=" + std::string(value);

  bool found = false;     // the section's header
  bool replaced = false;  // the key's line
  size_t after = 0;       // where a new key goes: after the section's last key, or its header
  ForEachLine([&](const LineSpan& line) {
    Parsed p = ParseLine(line.Text(text_));
    if (!found) {
      if (p.kind == Parsed::Section && SameName(p.name, section)) {
        found = true;
        after = line.next;
      }
      return true;
    }
    if (p.kind == Parsed::Section) {
      return false;
    }
    if (p.kind == Parsed::Key) {
      if (SameName(p.name, key)) {
        // The key keeps its spelling; the line's ending stays as it is.
        text_.replace(line.begin, line.end - line.begin,
                      std::string(p.name) + "=" + std::string(value));
        replaced = true;
        return false;
      }
      after = line.next;
    }
    return true;
  });
  if (replaced) {
    return true;
  }
  if (!found) {
    InsertLine(text_.size(), "[" + std::string(section) + "]", eol);
    after = text_.size();
  }
  InsertLine(after, keyLine, eol);
  return true;
}

std::string ReadString(const std::filesystem::path& path, std::string_view section,
                       std::string_view key) {
  std::optional<IniFile> file = IniFile::Load(path);
  return file ? file->Read(section, key) : "";
}

bool WriteStrings(platform::FileWriter& files, const std::filesystem::path& path,
                  std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& keyValues) {
  std::optional<IniFile> file = IniFile::Load(path);
  if (!file) {
    return false;
  }
  for (const auto& [key, value] : keyValues) {
    if (!file->Write(section, key, value)) {
      return false;
    }
  }
  // A file the next run would refuse to read is not written.
  if (file->Text().size() > kMaxIniFileBytes) {
    return false;
  }
  return files.Replace(path, file->Text());
}

bool WriteString(platform::FileWriter& files, const std::filesystem::path& path,
                 std::string_view section, std::string_view key, std::string_view value) {
  return WriteStrings(files, path, section, {{std::string(key), std::string(value)}});
}

int32_t ReadInteger(const IniFile& file, std::string_view section, std::string_view key,
                    int32_t fallback) {
  return ParseInteger(file.Read(section, key)).value_or(fallback);
}

int32_t ReadInteger(const std::filesystem::path& path, std::string_view section,
                    std::string_view key, int32_t fallback) {
  return ParseInteger(ReadString(path, section, key)).value_or(fallback);
}

}  // namespace level
