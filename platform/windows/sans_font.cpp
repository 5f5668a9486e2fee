#include "platform/sans_font.h"

#include "platform/files.h"
#include "platform/os/files.h"
#include "platform/system_folders.h"

namespace platform {

// Windows has no fontconfig and no DejaVu: the installer and the zip put the font beside the
// program, where the build also copies it, so every machine draws the same letters.
std::filesystem::path SansSerifFontFile() {
  constexpr const char* kName = "DejaVuSans.ttf";
  const std::optional<std::filesystem::path> folder = ProgramFolder();
  if (!folder) {
    throw LoadError("font: the program's folder is unknown");
  }
  std::filesystem::path file = *folder / kName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    throw LoadError("font: no " + Utf8(file));
  }
  return file;
}

}  // namespace platform
