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

std::optional<std::filesystem::path> PlayerFolder(const std::string& app) {
  return TakeSdlPath(SDL_GetPrefPath(nullptr, app.c_str()));
}

std::optional<std::filesystem::path> ConfigFolder(const std::string& app) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (HasText(config) && std::filesystem::path(config).is_absolute()) {
    return std::filesystem::path(config) / app;
  }
  const char* home = std::getenv("HOME");
  if (HasText(home)) {
    return std::filesystem::path(home) / ".config" / app;
  }
  return std::nullopt;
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
