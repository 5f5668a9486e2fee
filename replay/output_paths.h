#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "level/data_paths.h"
#include "replay/command_line.h"

// The files a run writes (--record, --screenshot) must never cost the player a file: each may only
// replace a file of its own kind, none may lie in a folder of the game's own data or the player's
// files, and no two may be the same file.
namespace replay {

// Checks every output of `options` against those rules, following symbolic links and whatever
// spelling the paths use. `protectedFolders` are the folders no output may lie in (relative ones
// count from the working directory). The message for the user, naming the path, for the first
// output that breaks a rule; nullopt when all are safe.
std::optional<std::string> UnsafeOutput(const replay::HeadlessOptions& options,
                                        const std::vector<std::filesystem::path>& protectedFolders);

// Says on `err` which output of `options` must not be written: none may land in the data folder
// or the player's folder of `paths`, nor in a layout set it plays. True when all are safe.
bool OutputsSafe(const replay::HeadlessOptions& options, const level::DataPaths& paths,
                 std::ostream& err);

}  // namespace replay
