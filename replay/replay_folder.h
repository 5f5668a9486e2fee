#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "level/data_paths.h"
#include "replay/command_line.h"
#include "shell/scratch_folder.h"

// A replay plays in a folder of its own: the saves, records and settings it writes go there and
// the saved game it loads comes from there, never from the player's folders. So a replay never
// costs the player a save, a record or a setting, and plays the same on every machine.
namespace replay {

class ReplayFolder {
 public:
  // Makes a fresh, empty folder in the system's temporary folder, then copies into it the game's
  // files of `userDir` (--user-dir: the saved game, the records, settings.ini) and the file
  // `settingsFile` (--settings) as settings.ini; either that is missing is left out. Throws
  // std::runtime_error, naming the path, when the folder cannot be made or a file not copied.
  ReplayFolder(const std::optional<std::filesystem::path>& userDir,
               const std::optional<std::filesystem::path>& settingsFile);
  // The folder goes with all the run wrote.
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::filesystem::path SettingsFile() const;
  // The data folder of `found`, read only, with this folder as the player's.
  level::DataPaths PathsFor(const level::DataPaths& found) const;

 private:
  shell::ScratchFolder folder_;
};

// A replay run, headless or in the window (--replay): its outputs are checked against the
// player's real folders of `found` (output_paths.h), then it plays in a ReplayFolder seeded from
// the command line's --user-dir and --settings. The exit status of RunHeadless or
// PlayInWindowWith; 1 when the folder cannot be made.
int RunReplay(const replay::CommandLine& line, const level::DataPaths& found, std::ostream& out,
              std::ostream& err);

}  // namespace replay
