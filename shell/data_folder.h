#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/data_paths.h"
#include "present/language.h"

// Finding the data folder and the player's folder at start-up.
namespace shell {

// Everything the search looks at; SystemDataSearch fills it for a real run, tests by hand.
struct DataSearch {
  std::optional<std::filesystem::path> dataOption;     // --data DIR
  std::optional<std::filesystem::path> userOption;     // --user-dir DIR
  std::optional<std::filesystem::path> dataVariable;   // SCROLLIN_DATA, when set and not empty
  std::filesystem::path workingFolder;                 // where the program was started
  std::optional<std::filesystem::path> programFolder;  // the folder of the program's file
  std::filesystem::path installedFromProgram;  // the installed data folder, relative to that one
  std::filesystem::path installedFolder;       // the one the build was configured for
  // The source checkout's own data folder, which is under version control: the game reads it but
  // never writes it, so started there the player's files go to the player's folder instead.
  std::optional<std::filesystem::path> checkoutData;
  // Whether "files" in the working folder may be written (portable mode); unset means it may.
  // Windows allows it only beside a marker file, so an installed copy never writes into
  // Program Files.
  std::function<bool(const std::filesystem::path& dataFolder)> portableAllowed;
  // The player's own folder; asked only when neither portable mode nor --user-dir gives one.
  std::function<std::optional<std::filesystem::path>()> playerFolder;
  // The language of the result's texts.
  present::Language language = present::kGameLanguage;
};

struct DataSearchResult {
  std::optional<level::DataPaths> paths;
  std::string error;  // without paths: one line naming every place looked at and what was wrong
  std::vector<std::string> looked;  // the same places, one "folder (why)" each, for a box
};

// The data folder is the first of: --data, SCROLLIN_DATA, "files" in the working folder
// (portable mode: the game reads and writes there, as it always has), the installed folder next
// to the program, the configured installed folder. --data and SCROLLIN_DATA are taken at their
// word: a folder there that lacks a catalogue file is an error, not a reason to look further.
// The other places count only when they hold every file of the catalogue. The player's folder is
// --user-dir, else the data folder in portable mode, else the player folder of the system. The
// checkout's own data folder found as "files" in the working folder is read like an installed
// one, never written.
// Relative folders are taken from the working folder, so the result never depends on a later
// change of it.
DataSearchResult FindDataPaths(const DataSearch& search);

// A run with --levels FOLDER: the paths that play the layout set in `folder` (relative to
// `workingFolder`) in place of the shipped layouts, its records and saved game in its own folder
// under the player's (level::ForLayoutSet). Without paths, `error` is the one line that says the
// folder holds no layout file.
struct LayoutSetResult {
  std::optional<level::DataPaths> paths;
  std::string error;
};
LayoutSetResult UseLayoutSet(const level::DataPaths& found, const std::filesystem::path& folder,
                             const std::filesystem::path& workingFolder,
                             present::Language language);

// The search of this process: its environment, working folder and program file, the build's
// install layout and the system's player folder.
DataSearch SystemDataSearch(std::optional<std::filesystem::path> dataOption,
                            std::optional<std::filesystem::path> userOption);

// Whether `name` is a file the game writes in the player's folder: the saved game, a level's
// record (souradnice<n>.ini) or the settings.
bool IsPlayersFileName(std::string_view name);

// Start-up's cleanup: the temporary files that a write killed half-way left in the folders the
// game writes, the player's folder and the settings file's (empty: none). The old files are
// whole, the temporary ones of no use. Only the game's own names are touched.
void RemoveStaleTempFiles(const level::DataPaths& paths, const std::filesystem::path& settingsFile);

}  // namespace shell
