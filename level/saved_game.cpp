/*
 * Stores six numbers of the running game as text keys in one ini file and reads them back. Saving
 * and loading share the path, the section and the key names, so a key renamed on one side only
 * would load as its default without any message. Loading ends by building the level from the
 * number just read.
 */
#include "level/saved_game.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "level/ini.h"
#include "level/level.h"

namespace level {

namespace {

constexpr const char* kSection = "Souradnice";

}  // namespace

std::filesystem::path SavedGamePath(const DataPaths& paths) { return paths.user / "tirulena.ini"; }

bool SaveGame(game::Context& ctx, const DataPaths& paths, platform::FileWriter& files) {
  const game::GameState& s = ctx.state;
  if (s.Level == 0) {
    ctx.dialogs.ShowMessage(game::Message::NothingToSave);
    return false;
  }
  // One replacement for all six keys: a failure or a crash leaves the earlier save whole rather
  // than a mix of two games.
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"Hasla", std::to_string(s.Level)},    {"HaslaActual", std::to_string(s.LevelCounter)},
      {"Strelnice", std::to_string(s.Ammo)}, {"MegaHu", std::to_string(s.BirdCount)},
      {"Pts", std::to_string(s.Score)},      {"Hlt", std::to_string(s.Health)},
  };
  // The folder comes first: when it cannot be made, the write is not tried and the result counts
  // as a failed save.
  const bool written =
      MakeUserFolder(paths) && WriteStrings(files, SavedGamePath(paths), kSection, keys);
  if (!written) {
    ctx.dialogs.ShowMessage(game::Message::SaveFailed);
  }
  ctx.audio.Play("vranaHigh", true);
  return written;
}

bool LoadGame(game::Context& ctx, const DataPaths& paths) {
  game::GameState& s = ctx.state;
  const std::filesystem::path saved = SavedGamePath(paths);
  const std::optional<IniFile> loaded = IniFile::Load(saved);
  // A file that could not be loaded is treated as an empty one, so the reads below need no
  // separate failure path.
  const IniFile file = loaded.value_or(IniFile{});
  // Only the low 8 bits of the stored level count: 256 is level 0, 261 is level 5.
  s.Level = static_cast<uint8_t>(ReadInteger(file, kSection, "Hasla", 0));
  s.LevelCounter = ReadInteger(file, kSection, "HaslaActual", 0);
  s.Ammo = ReadInteger(file, kSection, "Strelnice", 7);
  s.BirdCount = ReadInteger(file, kSection, "MegaHu", 15);
  // Score and health fall back to what the running game already has, unlike the fixed defaults
  // above.
  s.Score = ReadInteger(file, kSection, "Pts", s.Score);
  s.Health = ReadInteger(file, kSection, "Hlt", s.Health);
  ctx.audio.Play("vranaHigh", true);
  CREATELEVEL(ctx, paths, s.Level);
  // With an error code, a failed look at the path gives false instead of throwing.
  std::error_code error;
  return loaded.has_value() && std::filesystem::is_regular_file(saved, error);
}

}  // namespace level
