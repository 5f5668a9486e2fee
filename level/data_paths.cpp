/*
 * Works out which layout file a level reads and where the player's files go, and makes folders on
 * demand. ForLayoutSet derives a set's paths through SetUserFolder, LayoutFile picks a file from
 * such paths with LayoutNumbers, and only MakeFolder changes the disk. The disk checks take an
 * error_code, so a folder that cannot be examined counts as absent instead of throwing.
 */
#include "level/data_paths.h"

#include <string>
#include <system_error>

#include "platform/os/files.h"

namespace level {

bool MakeFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    return true;
  }
  // Parents first, each on its own, so that every folder made here gets the mode, not just the
  // last (create_directories would leave the parents to the umask).
  if (folder.has_parent_path() && folder.parent_path() != folder &&
      !MakeFolder(folder.parent_path())) {
    return false;
  }
  // False without an error when another process made the folder meanwhile; its mode is then left
  // alone, and the last check still reports success.
  if (fs::create_directory(folder, ec)) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  return fs::is_directory(folder, ec);
}

bool MakeUserFolder(const DataPaths& paths) {
  std::error_code ec;
  if (!paths.portable) {
    return MakeFolder(paths.user);
  }
  return std::filesystem::is_directory(paths.user, ec);
}

std::filesystem::path LayoutPath(const std::filesystem::path& folder, uint8_t n) {
  return folder / ("souradnice" + std::to_string(n) + ".ini");
}

std::filesystem::path LayoutFile(const DataPaths& paths, uint8_t n) {
  if (paths.layouts.empty()) {
    return LayoutPath(paths.data, n);
  }
  const std::vector<uint8_t> numbers = LayoutNumbers(paths.layouts);
  if (numbers.empty()) {
    return LayoutPath(paths.layouts, n);
  }
  // The numbers rise, so the last one not above n wins: with files 1 and 3, level 0 gets 1, level
  // 2 gets 1 and level 5 gets 3.
  uint8_t chosen = numbers.front();
  for (uint8_t k : numbers) {
    if (k <= n) {
      chosen = k;
    }
  }
  return LayoutPath(paths.layouts, chosen);
}

std::vector<uint8_t> LayoutNumbers(const std::filesystem::path& folder) {
  std::vector<uint8_t> numbers;
  for (uint8_t n = 0; n <= 5; ++n) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(LayoutPath(folder, n), ec)) {
      numbers.push_back(n);
    }
  }
  return numbers;
}

std::filesystem::path SetUserFolder(const std::filesystem::path& user,
                                    const std::filesystem::path& set) {
  // Name and hash both come from this normal form, so "/a/set", "/a/./set" and "/a/set/" share one
  // folder. Changing any step here would cut a set off from its existing records.
  std::filesystem::path whole = set.lexically_normal();
  // A trailing separator leaves an empty file name: the folder is the one before it.
  if (!whole.has_filename() && whole.has_relative_path()) {
    whole = whole.parent_path();
  }
  std::string name = platform::Utf8(whole.filename());
  // Works byte by byte: a two-byte letter such as "á" becomes "__".
  for (char& c : name) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.';
    c = safe ? c : '_';
  }
  if (name.empty() || name == "." || name == "..") {
    name = "set";
  }
  // FNV-1a over the path's UTF-8 bytes.
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : platform::Utf8(whole)) {
    hash = (hash ^ c) * 1099511628211ull;
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string suffix(16, '0');
  // Filled from the right, lowest four bits last, so leading zeros stay.
  for (int i = 15; i >= 0; --i, hash >>= 4) {
    suffix[static_cast<size_t>(i)] = kHex[hash & 15];
  }
  return user / "sets" / (name + "-" + suffix);
}

DataPaths ForLayoutSet(const DataPaths& found, const std::filesystem::path& set) {
  return {found.data, SetUserFolder(found.user, set), false, set};
}

}  // namespace level
