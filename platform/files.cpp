/*
 * Finds data files whatever the letter case of their names, and reads them whole under a size
 * limit. ReadFileBytes first sends the path through ResolveCaseInsensitive, which tries the exact
 * name before it searches folder by folder. Lookup errors count as "not found", so a failure
 * surfaces as a LoadError when the file is opened.
 */
#include "platform/files.h"
#include "game/printable.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "platform/os/files.h"
#include "platform/page_files.h"

namespace platform {
namespace {

// Bytes outside A to Z pass unchanged, so UTF-8 sequences stay whole.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// Builds the real path from left to right: "Data/a.bmp" becomes "data/A.BMP" if those are the
// names on disk.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    return path;
  }
  AwaitLateFile(path);  // in a browser, a later level's picture may still be on its way
  if (fs::exists(path, ec)) {
    return path;
  }
  fs::path resolved;
  bool first = true;
  for (const fs::path& part : path) {
    fs::path candidate = first ? part : resolved / part;
    first = false;
    // Roots, "." and ".." are taken as they are, because a folder listing does not contain them.
    if (part == "." || part == ".." || part == part.root_name() || part == part.root_directory() ||
        fs::exists(candidate, ec)) {
      resolved = candidate;
      continue;
    }
    fs::path folder = resolved.empty() ? fs::path(".") : resolved;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (EqualsIgnoreCase(name, part.string())) {
        matches.push_back(name);
      }
    }
    if (matches.empty()) {
      // The caller's own path goes back, not the half-resolved one.
      return path;
    }
    // Listing order is unspecified; sorting makes the choice repeatable, with "A.BMP" before
    // "a.bmp".
    std::sort(matches.begin(), matches.end());
    resolved = resolved.empty() ? fs::path(matches.front()) : resolved / matches.front();
  }
  return resolved;
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes) {
  std::filesystem::path actual = ResolveCaseInsensitive(path);
  std::error_code ec;
  // Opening a folder can succeed on some systems, so anything but a regular file is refused first.
  std::FILE* file = std::filesystem::is_regular_file(actual, ec) ? OpenFile(actual, "rb") : nullptr;
  if (file == nullptr) {
    throw LoadError("cannot open '" + game::EscapeControls(Utf8(path)) + "'");
  }
  // Closed on every way out, the throws included.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  const auto tooLarge = [&] {
    return LoadError("'" + game::EscapeControls(Utf8(path)) + "' is larger than " +
                     std::to_string(maxBytes) + " bytes");
  };
  const uintmax_t size = std::filesystem::file_size(actual, ec);
  if (!ec && size > maxBytes) {
    throw tooLarge();
  }
  std::vector<uint8_t> bytes;
  // An unknown size only costs the reservation; the loop below still enforces the limit.
  if (!ec) {
    bytes.reserve(static_cast<size_t>(size));
  }
  uint8_t buffer[65536];
  // The size is checked again while reading: the file may have grown.
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > maxBytes) {
      throw tooLarge();
    }
  }
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
  if (std::ferror(file) != 0) {
    throw LoadError("cannot read '" + game::EscapeControls(Utf8(path)) + "'");
  }
  return bytes;
}

}  // namespace platform
