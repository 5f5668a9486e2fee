/*
 * Forwards each operation Form1 asks for to the rules or the level code and adds the stored paths,
 * so that Form1 handles no file locations.
 */
#include "shell/game_operations.h"

#include "game/rules.h"
#include "level/level.h"
#include "level/saved_game.h"

namespace shell {

void GameOperations::DXTimer1Timer(game::Context& ctx) { game::DXTimer1Timer(ctx); }
void GameOperations::NactiSouradnice(game::GameState& state) { game::NactiSouradnice(state); }
void GameOperations::CREATELEVEL(game::Context& ctx, uint8_t level) {
  level::CREATELEVEL(ctx, paths_, level);
}
void GameOperations::LoadLevel(game::Context& ctx, uint8_t level) {
  level::LoadLevel(ctx, paths_, level);
}
void GameOperations::timer1Timer(game::Context& ctx) { level::timer1Timer(ctx, paths_); }
// Form1 shows its saved notice only when this returns true.
bool GameOperations::SaveGame(game::Context& ctx) { return level::SaveGame(ctx, paths_, files_); }
bool GameOperations::LoadGame(game::Context& ctx) { return level::LoadGame(ctx, paths_); }

}  // namespace shell
