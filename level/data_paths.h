#pragma once

#include <filesystem>

// Where the game reads its data and writes the player's files. The shell finds
// both at start-up and hands them down; nothing below it looks at the working
// directory.
namespace level {

struct DataPaths {
  // The data folder: pictures, sounds (sounds/), the level folders (level0 ..
  // level5) and the shipped layouts (souradnice0.ini, souradnice1.ini). Only
  // read, unless portable.
  std::filesystem::path data;
  // The player's folder: the saved game (tirulena.ini) and the level records
  // (souradnice<n>.ini holding only their record section). Made on first write.
  std::filesystem::path user;
  // The data folder is also the player's folder (a "files" folder in the
  // working directory, the way the game has always run): records go into the
  // shipped layout files themselves.
  bool portable = false;

  // Both in one folder, as a portable run has them.
  static DataPaths Portable(const std::filesystem::path& folder) { return {folder, folder, true}; }
};

// Makes the player's folder (MakeFolder) before a write, outside portable
// mode; a portable data folder is never made, as the game has never made it.
// False when it is not there after.
bool MakeUserFolder(const DataPaths& paths);

// Makes a folder the game writes the player's files in, and any parents it
// lacks, each readable by the player alone (0700, as the XDG base directory
// rules ask of the folders they name); folders already there keep their mode.
// The saves folder and the settings folder are both made here, when the game
// first writes to them. False when the folder is not there after.
bool MakeFolder(const std::filesystem::path& folder);

}  // namespace level
