#pragma once

#include "game/services.h"

// The one saved game, "files/tirulena.ini" relative to the working directory: section
// "Souradnice" with Level, LevelCounter, Ammo, BirdCount, Score and Health.
namespace level {

inline constexpr const char* kSavedGamePath = "files/tirulena.ini";

// Writes the six numbers (all in one atomic replacement; other sections and keys of the file are
// kept). At level 0 only shows the refusal. A failed write shows its message and changes nothing.
// Every attempt at level 1 or higher then plays "vranaHigh" to its end, sound switch or not.
// True when the numbers were written.
bool SaveGame(game::Context& ctx);

// Reads the six numbers back (missing or unreadable ones take their defaults, no message), plays
// "vranaHigh" to its end and builds the loaded level from its start. True when there was a saved
// game file to read.
bool LoadGame(game::Context& ctx);

}  // namespace level
