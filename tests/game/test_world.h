#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "game/rules.h"
#include "support/recording_services.h"

// Helpers shared by the rule tests: a world at the player's start position and a way to step
// frames with given input.
namespace game::testing {

inline InputStates States(std::initializer_list<InputState> on) {
  InputStates states;
  for (InputState s : on) {
    states.set(s);
  }
  return states;
}

// The values a level build leaves before its first frame, with one bird parked far to the left
// and below the world, where it takes no part unless a test moves it.
inline void StartPosition(GameState& s) {
  PutOnStartPad(s);
  s.JumpLength = 10;
  s.JumpSpeed = 2.85;
  s.VerticalSpeed = 2.85;
  s.Ammo = 7;
  s.BirdCount = 0;
  s.Birds[0] = {-1000000, 100000};
}

// A floor along the whole world at the height of the start pad (slot 1 does not swing).
inline void AddFloor(GameState& s) { s.Platforms[1] = {0, 460, kWorldWidth}; }

inline void Frame(HeadlessWorld& w, const InputStates& keyboard = {},
                  const InputStates& joystick = {}) {
  w.services.nextKeyboard = keyboard;
  w.services.nextJoystick = joystick;
  DXTimer1Timer(w.ctx);
}

// Index of the first log line equal to `line` at or after `from`; -1 when there is none.
inline int Find(const std::vector<std::string>& log, const std::string& line, int from = 0) {
  for (int i = from; i < static_cast<int>(log.size()); ++i) {
    if (log[i] == line) {
      return i;
    }
  }
  return -1;
}

}  // namespace game::testing
