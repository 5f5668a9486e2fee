/*
 * Makes a folder with a random name in the constructor and deletes it with its contents in the
 * destructor, so files put there last as long as the object. The constructor either leaves path_
 * naming a folder it created itself or throws, so no object exists without its folder having been
 * made.
 */
#include "shell/scratch_folder.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "game/printable.h"
#include "platform/os/files.h"

namespace shell {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view prefix, std::string_view purpose,
                             const fs::path& temp) {
  std::error_code ec;
  const fs::path root = temp.empty() ? fs::temp_directory_path(ec) : temp;
  if (ec) {
    throw std::runtime_error("no temporary folder for " + std::string(purpose));
  }
  std::random_device entropy;
  // create_directory fails on a name already there, so a folder made here is never another's.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = root / (std::string(prefix) + std::to_string(entropy()));
    if (fs::create_directory(folder, ec)) {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
      path_ = folder;
      return;
    }
  }
  throw std::runtime_error("cannot make a folder for " + std::string(purpose) + " in " +
                           game::EscapeControls(platform::Utf8(root)));
}

ScratchFolder::~ScratchFolder() {
  // With an error_code a failed removal is ignored; an exception leaving a destructor would end
  // the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace shell
