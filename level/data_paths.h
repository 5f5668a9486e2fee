#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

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
  // Where the level layouts are read from. Empty: the data folder's shipped layouts. Otherwise a
  // layout set (--levels FOLDER, or the editor's test play): a folder of layout files
  // souradnice<n>.ini, only read, whose level n plays the set's file n or the nearest lower one
  // it has (LayoutFile).
  std::filesystem::path layouts;

  // Both in one folder, as a portable run has them.
  static DataPaths Portable(const std::filesystem::path& folder) {
    return {folder, folder, true, {}};
  }
};

// "souradnice<n>.ini" in `folder`: the shipped layout of level n in the data folder, its record in
// the player's folder.
std::filesystem::path LayoutPath(const std::filesystem::path& folder, uint8_t n);

// The layout file that file number n of the level build reads: "souradnice<n>.ini" of the data
// folder; in a layout set the set's file n, else the nearest lower one the set has, else its
// lowest. A set without layout files gives its file n, which reads as no platforms.
std::filesystem::path LayoutFile(const DataPaths& paths, uint8_t n);

// The numbers n of the files souradnice<n>.ini (0 to 5, the levels there are) that `folder`
// holds as regular files, rising. Empty for a folder that holds none or is not there.
std::vector<uint8_t> LayoutNumbers(const std::filesystem::path& folder);

// The player's files of a layout set: its records and saved game live in a folder of their own,
// "sets/<name>" under the player's folder, never beside the shipped levels' records and never in
// the set's folder itself. <name> is the set folder's own name made safe for a file name (letters,
// digits, "-", "_" and "." kept, anything else "_"), then "-" and 16 hex digits of a hash of its
// whole absolute path, so two sets of the same name stay apart.
std::filesystem::path SetUserFolder(const std::filesystem::path& user,
                                    const std::filesystem::path& set);

// The paths of a run that plays the layout set `set` (an absolute folder) in place of the shipped
// layouts: the same data folder, the set's layouts, and the set's own player's folder (never
// portable: records of a set never go into layout files).
DataPaths ForLayoutSet(const DataPaths& found, const std::filesystem::path& set);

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
