#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "game/services.h"
#include "level/data_paths.h"
#include "platform/os/file_writer.h"

// Building, finishing and restarting levels, and the level layout files.
namespace level {

// Levels 0 to 5 exist; the last one repeats for ever.
constexpr uint8_t kLastLevel = 5;

// The platforms of a layout, slot by slot, as a layout file gives them.
using Layout = std::array<game::PlatformSpan, game::kPlatformSlots>;

// Reads a layout file: sections X, Y and X2, keys x<i>, y<i>, x<i> of slot i; every missing or
// unreadable value is 0, and an unreadable or missing file gives no platforms at all.
Layout ReadLayout(const std::filesystem::path& path);

// Reads layout file n (LayoutFile) into Platforms, marks every gift present and places the birds
// in play.
void LoadLevel(game::Context& ctx, const DataPaths& paths, uint8_t n);

// Builds level n from its start: reloads the catalogue (from the folder of Level), reads the
// layout (shipped: file 0 for level 0, file 1 for all others; a layout set: file n), resets the
// player and view, sets the bird count and stock of the level. Unless MenuStart is set, switches to
// the game tick; always clears MenuStart. Numbers above 5 build level 5 and set Level to 5.
void CREATELEVEL(game::Context& ctx, const DataPaths& paths, uint8_t n);

// The end of level n: draws the summary, writes the record "Darky" = Trunc(Score / 50) into
// file n of the player's folder through `files` (made when missing; a failed write is ignored),
// then hands over to the restart timer. Outside portable mode that file holds only the record:
// layouts are always read from the data folder, so a record can never hide or empty a shipped
// layout.
void KonecLevelu(game::Context& ctx, const DataPaths& paths, platform::FileWriter& files,
                 uint8_t n);

// The restart timer's tick: the third one rebuilds the current level.
void timer1Timer(game::Context& ctx, const DataPaths& paths);

// The Enter key: rebuilds the current level at once while a level summary is shown.
void EnterPressed(game::Context& ctx, const DataPaths& paths);

// The two sequences that close a game frame: the level finish (advance the level, KonecLevelu)
// and the game over (stock reset, game-over picture, death sound once, restart timer).
class LevelSequences final : public game::Sequences {
 public:
  // `files` outlives the sequences.
  LevelSequences(DataPaths paths, platform::FileWriter& files)
      : paths_(std::move(paths)), files_(files) {}

  void LevelFinishSequence(game::Context& ctx) override;
  void GameOverSequence(game::Context& ctx) override;

 private:
  DataPaths paths_;
  platform::FileWriter& files_;
};

}  // namespace level
