#pragma once

#include <array>
#include <cstdint>

#include "game/types.h"

// The menu reads one device's sampled sets as presses and holds: a choice acts once per press,
// a direction moves at its press and repeats only after it has been held a while.
namespace shell {

class PressEdges {
 public:
  // The device's set of this sample, after the foreground rule.
  void Sample(const game::InputStates& now);
  // The device could not be read (a box is open, another window is in front): whatever is held
  // when reading resumes acts only after it has been released, so the key that closed a box or
  // was still down when the window came back never counts as a new press.
  void Suppress();
  // As Suppress, but only for what is `held` now: anything up is free, and goes down as a press.
  void SuppressHeld(const game::InputStates& held);
  // The states went down again (a key-down event): those held back are free, and count as
  // pressed at the next sample.
  void Release(const game::InputStates& states);
  // The present hold of `state` never acts (the Enter of Alt+Enter).
  void Latch(game::InputState state);

  // Down in this sample and not in the one before, and not latched.
  bool Pressed(game::InputState state) const;
  // Samples since the press while `state` stays down unlatched (0 in the sample of the press);
  // -1 when it is up or latched.
  int32_t HeldFor(game::InputState state) const;

 private:
  game::InputStates down_;
  game::InputStates pressed_;
  game::InputStates latched_;
  std::array<int32_t, game::kInputStateCount> held_{};
};

}  // namespace shell
