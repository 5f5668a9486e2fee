#pragma once

#include <string>
#include <utility>
#include <vector>

#include "level/level.h"
#include "platform/atomic_file.h"
#include "support/recording_services.h"
#include "tests/level/temp_dir.h"

namespace level_test {

// A headless world whose frame-closing sequences are the real ones of the level subsystem.
struct LevelWorld {
  explicit LevelWorld(level::DataPaths folders) : paths(std::move(folders)) {}

  level::DataPaths paths;
  platform::AtomicFileWriter files;
  game::HeadlessWorld w;
  level::LevelSequences sequences{paths, files};
  game::Context ctx{w.state,    w.controls, w.random,   w.services, w.services,
                    w.services, w.services, w.services, w.services, sequences};

  game::GameState& s() { return w.state; }
  std::vector<std::string>& log() { return w.services.log; }
  bool On(game::TimerId timer) const { return w.services.Enabled(timer); }
  // The timers as a game over or a level summary leaves them.
  void InPause() {
    w.services.SetEnabled(game::TimerId::DXTimer1, false);
    w.services.SetEnabled(game::TimerId::MenuTimer, false);
    w.services.SetEnabled(game::TimerId::timer1, true);
    log().clear();
  }
  // The timers while a level is played.
  void InPlay() {
    w.services.SetEnabled(game::TimerId::MenuTimer, false);
    w.services.SetEnabled(game::TimerId::timer1, false);
    w.services.SetEnabled(game::TimerId::DXTimer1, true);
    log().clear();
  }
};

// Log lines that a level build writes after a game over, in order: the catalogue, the backdrop for
// levels 1 to 5, the switch from the restart timer to the game tick.
inline std::vector<std::string> BuildLog(int level) {
  std::vector<std::string> lines{"reload " + std::to_string(level)};
  if (level > 0) {
    lines.push_back("backdrop");
  }
  lines.insert(lines.end(), {"timer DXTimer1 on", "timer timer1 off"});
  return lines;
}

}  // namespace level_test
