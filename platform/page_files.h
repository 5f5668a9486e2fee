#pragma once

#include <filesystem>

// What the web page around the game does with its files. In a browser the later levels' pictures
// arrive after the game's first frame, and the player's folder lives in memory until the page
// copies it to the browser's storage. Elsewhere both are nothing.
namespace platform {

// Waits while the page is still bringing a file of this name; returns at once when it is there
// or will not come.
void AwaitLateFile(const std::filesystem::path& path);

// Tells the page that a file of the player's folder was written.
void FilesWritten();

}  // namespace platform
