#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Folders the system knows for a program, and the one box that needs no window.
namespace platform {

// The folder of the running program's file (symbolic links resolved); nullopt when the system
// cannot tell.
std::optional<std::filesystem::path> ProgramFolder();

// The player's folders for the application `app`: the saved game and the records (PlayerFolder),
// the settings (ConfigFolder). Only found, never made: the game makes a folder when it first
// writes there (level/data_paths.h). nullopt when the system gives no place for them.
//
// On Windows both are %APPDATA%\app (the Windows build gives them). On Linux and in the
// browser they follow the XDG base directory rules: $XDG_DATA_HOME/app and $XDG_CONFIG_HOME/app
// when the variable holds an absolute path, else ~/.local/share/app and ~/.config/app from an
// absolute $HOME. A variable that is unset, empty or relative counts as
// unset, as the rules say: taken as it stands, an empty one would put the files at the root of
// the file system and a relative one in whatever folder the game happens to start in.
std::optional<std::filesystem::path> PlayerFolder(const std::string& app);
std::optional<std::filesystem::path> ConfigFolder(const std::string& app);

// The XDG rule behind both, on the given values of the variables (null: unset): `variable`/app
// when it is an absolute path, else `home`/`underHome`/app when home is one, else nullopt.
std::optional<std::filesystem::path> XdgFolder(const char* variable, const char* home,
                                               const std::filesystem::path& underHome,
                                               const std::string& app);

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
