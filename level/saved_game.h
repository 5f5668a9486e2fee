#pragma once

#include <filesystem>

#include "game/services.h"
#include "level/data_paths.h"
#include "platform/os/file_writer.h"

// The one saved game, "tirulena.ini" in the player's folder: section "Souradnice" with Level,
// LevelCounter, Ammo, BirdCount, Score and Health.
namespace level {

std::filesystem::path SavedGamePath(const DataPaths& paths);

// Writes the six numbers (all in one replacement by `files`; other sections and keys of the file
// are kept). At level 0 only shows the refusal. A failed write shows its message and changes
// nothing. Every attempt at level 1 or higher then plays "vranaHigh" to its end, sound switch or
// not. True when the numbers were written.
bool SaveGame(game::Context& ctx, const DataPaths& paths, platform::FileWriter& files);

// Reads the six numbers back (missing or unreadable ones take their defaults, no message), plays
// "vranaHigh" to its end and builds the loaded level from its start. True when there was a saved
// game file to read.
bool LoadGame(game::Context& ctx, const DataPaths& paths);

}  // namespace level
