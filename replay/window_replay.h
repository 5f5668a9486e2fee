#pragma once

#include <filesystem>
#include <iosfwd>

#include "level/data_paths.h"
#include "replay/command_line.h"

// Window play with a recording or from a replay: the window's session, with the replay driver
// standing in for the window's events and devices, or the recorder watching them.
namespace replay {

// Play in the window with a recording (options.recordPath: --record) or a replay at the normal
// pace (options.replayPath: --replay; the window's own keys, mouse and controllers then do
// nothing, closing the window still ends the program, and the run stops where the file ends).
// Returns the exit status: 2 for a bad replay file, a recording that is not safe to write
// (output_paths.h) or an unwritable one, 1 when the window cannot be opened or the recording could
// not be written completely, else 0.
int PlayInWindowWith(const replay::HeadlessOptions& options, const level::DataPaths& paths,
                     std::ostream& err, const std::filesystem::path& settingsFile = {});

}  // namespace replay
