#include "level/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>

namespace level {

namespace {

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
  return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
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

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool ReadAll(int fd, std::string& out) {
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (n == 0) {
      return true;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter.fetch_add(1));
  return target.parent_path() / name;
}

// Best effort: makes the rename itself survive a power cut. The content is already safe.
void SyncFolder(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path) {
  // Non-blocking, so that a named pipe put where a file belongs cannot hang the game; only a
  // regular file is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      return IniFile{};
    }
    return std::nullopt;
  }
  struct stat st {};
  std::string text;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAll(fd, text);
  ::close(fd);
  if (!ok) {
    return std::nullopt;
  }
  return Parse(text);
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    Line line;
    if (nl == std::string_view::npos) {
      line.text = std::string(text);
      text = {};
    } else {
      std::string_view body = text.substr(0, nl);
      line.eol = "\n";
      if (!body.empty() && body.back() == '\r') {
        body.remove_suffix(1);
        line.eol = "\r\n";
      }
      line.text = std::string(body);
      text.remove_prefix(nl + 1);
    }
    file.lines_.push_back(std::move(line));
  }
  return file;
}

std::string IniFile::Read(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const Line& line : lines_) {
    Parsed p = ParseLine(line.text);
    if (p.kind == Parsed::Section) {
      if (inSection) {
        return "";  // only the first matching section counts
      }
      inSection = SameName(p.name, section);
    } else if (inSection && p.kind == Parsed::Key && SameName(p.name, key)) {
      return std::string(p.value.substr(0, kMaxValueLength));
    }
  }
  return "";
}

std::unordered_map<std::string, std::string> IniFile::ReadSection(std::string_view section) const {
  std::unordered_map<std::string, std::string> keys;
  bool inSection = false;
  for (const Line& line : lines_) {
    Parsed p = ParseLine(line.text);
    if (p.kind == Parsed::Section) {
      if (inSection) {
        break;
      }
      inSection = SameName(p.name, section);
    } else if (inSection && p.kind == Parsed::Key) {
      std::string name(p.name);
      std::ranges::transform(name, name.begin(), LowerAscii);
      keys.try_emplace(std::move(name), p.value.substr(0, kMaxValueLength));
    }
  }
  return keys;
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!ValidName(section, "]\r\n") || !ValidName(key, "=\r\n") || key.front() == '[' ||
      key.front() == ';' || value != Trim(value) ||
      value.find_first_of("\r\n") != std::string_view::npos) {
    return false;
  }
  std::string eol = "\n";
  for (const Line& line : lines_) {
    if (!line.eol.empty()) {
      eol = line.eol;
      break;
    }
  }
  auto insertAt = [&](size_t at, std::string text) {
    if (at > 0 && lines_[at - 1].eol.empty()) {
      lines_[at - 1].eol = eol;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), eol});
  };

  size_t header = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i) {
    Parsed p = ParseLine(lines_[i].text);
    if (p.kind == Parsed::Section && SameName(p.name, section)) {
      header = i;
      break;
    }
  }
  if (header == lines_.size()) {
    insertAt(lines_.size(), "[" + std::string(section) + "]");
    insertAt(lines_.size(), std::string(key) + "=" + std::string(value));
    return true;
  }
  size_t after = header + 1;  // where a new key goes: after the section's last key
  for (size_t i = header + 1; i < lines_.size(); ++i) {
    Parsed p = ParseLine(lines_[i].text);
    if (p.kind == Parsed::Section) {
      break;
    }
    if (p.kind == Parsed::Key) {
      if (SameName(p.name, key)) {
        lines_[i].text = std::string(p.name) + "=" + std::string(value);
        return true;
      }
      after = i + 1;
    }
  }
  insertAt(after, std::string(key) + "=" + std::string(value));
  return true;
}

std::string IniFile::Text() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.text;
    out += line.eol;
  }
  return out;
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view contents,
                           const BeforeRename& beforeRename) {
  // Linux would happily rename over a read-only file (and root may write anything); a file
  // without write permission is refused here as it is on the game's home platform.
  mode_t mode = 0666;  // narrowed by the umask for a new file
  bool exists = false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
      return false;
    }
    mode = st.st_mode & 07777;
    exists = true;
  } else if (errno != ENOENT) {
    return false;
  }

  std::filesystem::path temp = TempPathBeside(path);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    return false;
  }
  bool ok = WriteAll(fd, contents) && (!exists || ::fchmod(fd, mode) == 0) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && (!beforeRename || beforeRename(temp));
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

std::string ReadString(const std::filesystem::path& path, std::string_view section,
                       std::string_view key) {
  std::optional<IniFile> file = IniFile::Load(path);
  return file ? file->Read(section, key) : "";
}

bool WriteStrings(const std::filesystem::path& path, std::string_view section,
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
  return ReplaceFileAtomically(path, file->Text());
}

bool WriteString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                 std::string_view value) {
  return WriteStrings(path, section, {{std::string(key), std::string(value)}});
}

std::optional<int32_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  auto digitValue = [](char c) -> int {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    char l = LowerAscii(c);
    return (l >= 'a' && l <= 'f') ? l - 'a' + 10 : -1;
  };

  size_t prefix = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    prefix = 2;
  } else if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    prefix = 1;
  }
  if (prefix > 0) {
    std::string_view digits = text.substr(prefix);
    if (digits.empty()) {
      return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
      int d = digitValue(c);
      if (d < 0) {
        return std::nullopt;
      }
      value = value * 16 + static_cast<uint64_t>(d);
      if (value > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
      }
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }

  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
    if (value > limit) {
      return std::nullopt;
    }
  }
  return static_cast<int32_t>(negative ? -value : value);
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
