#pragma once

#include "shell/operations.h"

namespace shell {

// The real operations: the frame step and platform update of the rules, the level builds, the
// restart timer and the saved game of the level subsystem.
class GameOperations final : public Operations {
 public:
  void DXTimer1Timer(game::Context& ctx) override;
  void NactiSouradnice(game::GameState& state) override;
  void CREATELEVEL(game::Context& ctx, uint8_t level) override;
  void LoadLevel(game::Context& ctx, uint8_t level) override;
  void timer1Timer(game::Context& ctx) override;
  bool SaveGame(game::Context& ctx) override;
  bool LoadGame(game::Context& ctx) override;
};

}  // namespace shell
