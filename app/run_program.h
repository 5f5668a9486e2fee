#pragma once

#include <filesystem>

#include "level/data_paths.h"
#include "replay/command_line.h"

// What every entry of the program does with its command line. The replays' runs (headless, or
// recorded or replayed in the window) are handed in: the native program and the one for node have
// them, the browser page does not, so that the page carries neither their code nor the stream
// library they write with.
namespace app {

struct ReplayRuns {
  // A replay run headless or in the window; it never sees the player's folders.
  int (*replay)(const replay::CommandLine& line, const level::DataPaths& found) = nullptr;
  // Play in the window, every input recorded.
  int (*record)(const replay::HeadlessOptions& options, const level::DataPaths& found,
                const std::filesystem::path& settingsFile) = nullptr;
};

// main(): the arguments as UTF-8, then window play, a replay's run, the help or the version. Bad
// arguments end the program with status 2 before anything runs, a replay asked of a program
// without `runs` too; a missing data folder with status 1, after one line on stderr (and a box,
// when playing in the window). Whatever escapes the run ends it with one line and status 1.
int RunProgram(int argc, char** argv, const ReplayRuns& runs);

}  // namespace app
