#pragma once

#include <filesystem>
#include <string_view>

// A fresh folder of the program's own in the system's temporary folder, for files that must
// never reach the player's folders (a replay's saves, a test play's records), removed with all
// it holds when the object goes.
namespace shell {

class ScratchFolder {
 public:
  // Makes `<temp>/<prefix><random number>` readable by the player alone; `temp` empty: the
  // system's temporary folder ($TMPDIR, else /tmp). Throws std::runtime_error naming `purpose`
  // ("the replay's files") when it cannot be made.
  ScratchFolder(std::string_view prefix, std::string_view purpose,
                const std::filesystem::path& temp = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace shell
