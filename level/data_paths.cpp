#include "level/data_paths.h"

#include <system_error>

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

}  // namespace level
