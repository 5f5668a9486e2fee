#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "shell/host.h"
#include "shell/settings.h"

namespace shell {
class Form1;
class Loop;
}  // namespace shell

// Writes a replay file of the run it watches: the seed and every input the game took, line by
// line as it happens, so that the file is complete up to the last input however the run ends.
namespace replay {

class Recorder final : public shell::LoopObserver {
 public:
  // Creates (or replaces) the file and writes its head. Throws std::runtime_error naming the
  // path when it cannot be written.
  Recorder(const std::string& path, uint32_t seed);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The loop whose ticks number the lines and the window whose pointer a box hides; before the
  // first tick or event.
  void Attach(const shell::Loop& loop, const shell::Form1& form);

  void BeforeTick(game::TimerId timer, uint64_t tick) override;
  void AfterTick(game::TimerId timer, uint64_t tick) override;
  void OnEvent(const shell::HostEvent& event) override;
  void OnBoxOpened(shell::BoxKind kind, std::string_view text) override;
  void OnBoxClosed(shell::BoxKind kind) override;
  void OnBoxAnswered(bool yes) override;
  void OnSample(const game::InputStates& keyboard, const game::InputStates& joystick) override;

  // The player's keys changed other than by a key the recording holds (a replay's `bind` line):
  // written as a `bind` line.
  void KeysChanged(const shell::KeyBindings& keys);

  // Writes the closing `end` line and closes the file; later calls do nothing. False when any
  // line could not be written. The destructor finishes a recording that was not finished.
  bool Finish();

 private:
  uint64_t Now() const;
  void Write(const std::string& line);
  // Writes the line that closed a box, then where the pointer went meanwhile.
  void WriteBoxEnd(const ReplayItem& item);
  // Writes the pointer move not written yet, as a line of `tick`.
  void FlushPointer(uint64_t tick);

  std::FILE* file_ = nullptr;
  bool ok_ = true;
  const shell::Loop* loop_ = nullptr;
  const shell::Form1* form_ = nullptr;
  std::vector<uint64_t> running_;  // ticks under way, innermost last
  game::InputStates keyboard_;     // the sets as the file last gave them
  game::InputStates joystick_;
  game::TPoint pointer_;         // where the file last put the pointer
  bool pointerPending_ = false;  // a move not written yet
  game::TPoint pendingPointer_;
};

}  // namespace replay
