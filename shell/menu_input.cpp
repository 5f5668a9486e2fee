/*
 * Turns successive samples of one device into press edges and hold counts, with a latch on each
 * state that keeps an old hold from acting until that state is seen up.
 */
#include "shell/menu_input.h"

#include <limits>

namespace shell {

void PressEdges::Sample(const game::InputStates& now) {
  // A latch lasts until its state is seen up.
  latched_ &= now;
  pressed_ = now & ~down_ & ~latched_;
  down_ = now;
  for (size_t s = 0; s < held_.size(); ++s) {
    if (!now[s] || latched_[s]) {
      held_[s] = -1;
    } else if (pressed_[s]) {
      held_[s] = 0;
    } else if (held_[s] < std::numeric_limits<int32_t>::max()) {
      ++held_[s];
    }
  }
}

void PressEdges::Suppress() {
  latched_.set();
  pressed_.reset();
  held_.fill(-1);
}

void PressEdges::SuppressHeld(const game::InputStates& held) {
  latched_ = held;
  down_ = held;
  pressed_.reset();
  held_.fill(-1);
}

void PressEdges::Release(const game::InputStates& states) {
  const game::InputStates freed = latched_ & states;
  latched_ &= ~freed;
  // With only the latch gone, a state still down would show no edge at the next sample. States
  // that were not latched are left alone, so a repeated key-down event makes no second press.
  down_ &= ~freed;
}

void PressEdges::Latch(game::InputState state) {
  latched_.set(state);
  pressed_.reset(state);
  held_[state] = -1;
}

bool PressEdges::Pressed(game::InputState state) const { return pressed_[state]; }

int32_t PressEdges::HeldFor(game::InputState state) const { return held_[state]; }

}  // namespace shell
