#include "platform/system_folders.h"

#include <SDL.h>
#include <windows.h>

#include <cstdlib>
#include <string_view>

#include "platform/os/files.h"

namespace platform {

// SDL answers in UTF-8, which the path must not take for the ANSI code page.
std::optional<std::filesystem::path> ProgramFolder() {
  char* text = SDL_GetBasePath();
  if (text == nullptr) {
    return std::nullopt;
  }
  std::filesystem::path path = PathFromUtf8(text);
  SDL_free(text);
  if (path.empty()) {
    return std::nullopt;
  }
  return path.parent_path();
}

// Saves and settings share one folder, %APPDATA%\app, as Windows programs keep them; made at the
// first write. The variable is read (wide) rather than the shell's known folder so that tests can
// move it.
std::optional<std::filesystem::path> PlayerFolder(const std::string& app) {
  return ConfigFolder(app);
}

std::optional<std::filesystem::path> ConfigFolder(const std::string& app) {
  const std::optional<std::filesystem::path> roaming = EnvironmentPath("APPDATA");
  if (!roaming || !roaming->is_absolute()) {
    return std::nullopt;
  }
  return *roaming / PathFromUtf8(app);
}

bool ShowStartupErrorBox(const std::string& title, const std::string& text) {
  // The dummy and offscreen drivers stand for "no screen": a box there would wait for a click
  // that never comes.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr) {
    const std::string_view name(driver);
    if (name == "dummy" || name == "offscreen") {
      return false;
    }
  }
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace platform

namespace platform {

bool PortableAllowed(const std::filesystem::path& dataFolder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dataFolder.parent_path() / "portable.txt", ec);
}

}  // namespace platform
