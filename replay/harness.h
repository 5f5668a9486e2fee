#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "replay/command_line.h"
#include "replay/headless_output.h"
#include "replay/recorder.h"
#include "replay/replay.h"
#include "replay/replay_driver.h"
#include "shell/host.h"

namespace shell {
class Program;
}

// A replay file and a recording as they fit onto the program, in the window or headless: the
// replay's driver stands in for the host's events and devices, the recorder watches the loop, and
// a `bind` line reaches both the main window and the recording. Both hosts fit them here, so a
// replay records the same lines in either.
namespace replay {

class Harness {
 public:
  Harness() = default;
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Reads options.replayPath when given. False after a complaint to `err` when the file is bad.
  bool Load(const replay::HeadlessOptions& options, uint32_t seedWithoutReplay, std::ostream& err);
  // Creates options.recordPath when given, starting with Seed(). False after a complaint to `err`
  // when it cannot be written.
  bool Record(const replay::HeadlessOptions& options, std::ostream& err);

  // The seed the run starts with: the replay's, else the one Load was given.
  uint32_t Seed() const { return seed_; }

  // With a replay: its lines drive the run from now on, time passing by `wait` while no line is
  // due, and the run stops after `tickLimit` ticks when given. Without one nothing changes.
  void Drive(std::optional<uint64_t> tickLimit, ReplayDriver::Waiter wait);

  // What the program reads its events and devices from: the replay when it drives, else `own`.
  shell::EventSource& Events(shell::EventSource& own);
  shell::InputDevices& Devices(shell::InputDevices& own);
  // What watches the loop: `first` (may be null), then the recorder. Asked once.
  shell::LoopObserver* Observer(shell::LoopObserver* first = nullptr);

  // Ties the replay and the recording to the program built on the above; before its start-up.
  void Attach(shell::Program& program);

  // Ends the recording. False after a complaint to `err` when it was not written completely.
  bool Finish(std::ostream& err);

 private:
  std::optional<Replay> replay_;
  std::optional<ReplayDriver> driver_;  // refers to replay_
  std::optional<Recorder> recorder_;
  std::string recordPath_;
  uint32_t seed_ = 0;
  ObserverFan observers_;
};

}  // namespace replay
