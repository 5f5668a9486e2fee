#include "platform/files.h"
#include "game/printable.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Whether the page is still bringing a file of this name (web/scrollin_page.js).
EM_JS(int, PageBringsFile, (const char* path), {
  const brings = Module["scrollinLateFile"];
  return brings && brings(UTF8ToString(path)) ? 1 : 0;
});
#endif

namespace platform {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// In the browser the page brings the later levels' pictures after the game's first frame: a file
// that may come with them, asked for before they are there, waits while they are on their way.
// Elsewhere every file is there or not.
void AwaitLateFile([[maybe_unused]] const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
  std::error_code ec;
  while (!std::filesystem::exists(path, ec) && PageBringsFile(path.string().c_str()) != 0) {
    emscripten_sleep(20);
  }
#endif
}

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

std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    return path;
  }
  AwaitLateFile(path);
  if (fs::exists(path, ec)) {
    return path;
  }
  fs::path resolved;
  bool first = true;
  for (const fs::path& part : path) {
    fs::path candidate = first ? part : resolved / part;
    first = false;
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
      return path;
    }
    std::sort(matches.begin(), matches.end());
    resolved = resolved.empty() ? fs::path(matches.front()) : resolved / matches.front();
  }
  return resolved;
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes) {
  std::filesystem::path actual = ResolveCaseInsensitive(path);
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(actual, ec)) {
    in.open(actual, std::ios::binary);
  }
  if (!in.is_open()) {
    throw LoadError("cannot open '" + game::EscapeBytes(path.string()) + "'");
  }
  const auto tooLarge = [&] {
    return LoadError("'" + game::EscapeBytes(path.string()) + "' is larger than " +
                     std::to_string(maxBytes) + " bytes");
  };
  const uintmax_t size = std::filesystem::file_size(actual, ec);
  if (!ec && size > maxBytes) {
    throw tooLarge();
  }
  std::vector<uint8_t> bytes;
  if (!ec) {
    bytes.reserve(static_cast<size_t>(size));
  }
  char buffer[65536];
  // The size is checked again while reading: the file may have grown.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > maxBytes) {
      throw tooLarge();
    }
  }
  if (in.bad()) {
    throw LoadError("cannot read '" + game::EscapeBytes(path.string()) + "'");
  }
  return bytes;
}

}  // namespace platform
