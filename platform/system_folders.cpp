#include "platform/system_folders.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

std::optional<std::filesystem::path> TakeSdlPath(char* text) {
  if (text == nullptr) {
    return std::nullopt;
  }
  std::filesystem::path path(text);
  SDL_free(text);
  if (path.empty()) {
    return std::nullopt;
  }
  // SDL ends its folders with a separator; without it the path compares like any other.
  return path.parent_path();
}

bool HasText(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<std::filesystem::path> ProgramFolder() { return TakeSdlPath(SDL_GetBasePath()); }

std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* home,
                                               const std::filesystem::path& underHome,
                                               const std::string& app) {
  if (HasText(variable) && std::filesystem::path(variable).is_absolute()) {
    return std::filesystem::path(variable) / app;
  }
  if (HasText(home) && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / underHome / app;
  }
  return std::nullopt;
}

// Linux and the browser (platform/windows/ replaces this file). SDL's own pref path is not asked:
// it takes XDG_DATA_HOME as it stands and makes the folder at once, at every start.
std::optional<std::filesystem::path> PlayerFolder(const std::string& app) {
  return XdgFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                   std::filesystem::path(".local") / "share", app);
}

std::optional<std::filesystem::path> ConfigFolder(const std::string& app) {
  return XdgFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config", app);
}

bool ShowStartupErrorBox(const std::string& title, const std::string& text) {
  // The dummy and offscreen drivers stand for "no screen": a box there would wait for a click
  // that never comes.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (HasText(driver)) {
    const std::string_view name(driver);
    if (name == "dummy" || name == "offscreen" || name == "evdev") {
      return false;
    }
  }
  if (!HasText(std::getenv("DISPLAY")) && !HasText(std::getenv("WAYLAND_DISPLAY"))) {
    return false;
  }
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace platform
