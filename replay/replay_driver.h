#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include "replay/replay.h"
#include "shell/host.h"
#include "shell/input_rule.h"
#include "shell/loop.h"
#include "shell/settings.h"

// What stands in for the window's clock, events and devices when a replay drives the program.
namespace replay {

// Milliseconds that pass only when the run says so.
class VirtualClock final : public shell::Clock {
 public:
  int64_t NowMs() const override { return now_; }
  // Never goes back.
  void AdvanceTo(int64_t ms) {
    if (ms > now_) {
      now_ = ms;
    }
  }

 private:
  int64_t now_ = 0;
};

// Feeds a loop from a replay: each line's event before the tick it names, the sampled sets of
// the K and J lines, and the closing of message boxes. A box closes at the `close` line that is
// the next unread line when the box is open (the frame timer that is on ticks behind it until
// then); when the next unread line is anything else, or there is none, it closes at once (a
// question: No). An `answer` line answers the question its tick asks, and waits for it.
class ReplayDriver final : public shell::EventSource, public shell::InputDevices {
 public:
  // How time passes until `deadlineMs` when no line is due: a virtual clock moves there, the
  // window waits and may hand back an event of its own (its close box). nullopt: deadline reached.
  using Waiter = std::function<std::optional<shell::HostEvent>(int64_t deadlineMs)>;

  // `tickLimit`: stop after that many ticks; without it the run also stops when the file has no
  // more lines. The replay must outlive the driver.
  ReplayDriver(const Replay& replay, std::optional<uint64_t> tickLimit, Waiter wait);

  // The loop whose ticks are counted and whose boxes are closed; before any event is asked for.
  void Attach(const shell::Loop& loop) { loop_ = &loop; }

  std::optional<shell::HostEvent> NextEvent(int64_t deadlineMs) override;
  void Sample(game::InputStates& keyboard, game::InputStates& joystick) override;
  // `P` lines are read by the player's keys as the main window sets them.
  void SetKeyAssignments(const shell::KeyAssignments& assigns) override { assigns_ = assigns; }

  // Told the keys of each `bind` line as its tick comes.
  std::function<void(const shell::KeyBindings&)> onBind;

 private:
  std::optional<shell::HostEvent> Stop();

  const Replay& replay_;
  std::optional<uint64_t> tickLimit_;
  Waiter wait_;
  const shell::Loop* loop_ = nullptr;
  size_t next_ = 0;
  bool stopped_ = false;
  game::InputStates keyboard_;
  game::InputStates joystick_;
  bool keysHeld_ = false;  // the last keyboard line was a `P` line: keyboard from heldKeys_
  std::bitset<256> heldKeys_;
  shell::KeyAssignments assigns_ = shell::kAssigns;
};

}  // namespace replay
