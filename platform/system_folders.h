#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Folders the system knows for a program, and the one box that needs no window.
namespace platform {

// The folder of the running program's file (symbolic links resolved); nullopt when the system
// cannot tell.
std::optional<std::filesystem::path> ProgramFolder();

// SDL's pref path for the application `app`: $XDG_DATA_HOME/app, else ~/.local/share/app. SDL
// makes the folder when it is missing; nullopt when it cannot.
std::optional<std::filesystem::path> PlayerFolder(const std::string& app);

// The player's configuration folder for `app`: $XDG_CONFIG_HOME/app when that is an absolute
// path, else ~/.config/app; nullopt without a home folder. Not made here.
std::optional<std::filesystem::path> ConfigFolder(const std::string& app);

// Whether the game may write its player's files into the data folder found as "files" in the
// working folder (portable mode). Always on Linux; on Windows only when a file named
// "portable.txt" sits beside that folder, as in the zip, so that an installed copy started in its
// own folder never writes into Program Files.
bool PortableAllowed(const std::filesystem::path& dataFolder);

// A plain error box with an OK button, for a failure before any window exists. Shown only where a
// display is reachable (an X11 or Wayland display, and a video driver that draws on it); returns
// false, showing nothing, elsewhere. Callable before SDL is started.
bool ShowStartupErrorBox(const std::string& title, const std::string& text);

}  // namespace platform
