#pragma once

#include <utility>

#include "level/data_paths.h"
#include "platform/os/file_writer.h"
#include "shell/operations.h"

namespace shell {

// The real operations: the frame step and platform update of the rules, the level builds, the
// restart timer and the saved game of the level subsystem.
class GameOperations final : public Operations {
 public:
  // `files` outlives the operations.
  GameOperations(level::DataPaths paths, platform::FileWriter& files)
      : paths_(std::move(paths)), files_(files) {}

  void DXTimer1Timer(game::Context& ctx) override;
  void NactiSouradnice(game::GameState& state) override;
  void CREATELEVEL(game::Context& ctx, uint8_t level) override;
  void LoadLevel(game::Context& ctx, uint8_t level) override;
  void timer1Timer(game::Context& ctx) override;
  bool SaveGame(game::Context& ctx) override;
  bool LoadGame(game::Context& ctx) override;

 private:
  level::DataPaths paths_;
  platform::FileWriter& files_;
};

}  // namespace shell
