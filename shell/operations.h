#pragma once

#include <cstdint>

#include "game/services.h"

// The operations of other subsystems that the main window calls: the frame step, the platform
// update and the level builds, the restart timer and the saved game. GameOperations forwards to
// the real ones; tests of the main window put a recording stand-in here.
namespace shell {

class Operations {
 public:
  virtual ~Operations() = default;
  virtual void DXTimer1Timer(game::Context& ctx) = 0;
  virtual void NactiSouradnice(game::GameState& state) = 0;
  virtual void CREATELEVEL(game::Context& ctx, uint8_t level) = 0;
  virtual void LoadLevel(game::Context& ctx, uint8_t level) = 0;
  virtual void timer1Timer(game::Context& ctx) = 0;
  // True when the game was saved, or read from a saved game file.
  virtual bool SaveGame(game::Context& ctx) = 0;
  virtual bool LoadGame(game::Context& ctx) = 0;
};

}  // namespace shell
