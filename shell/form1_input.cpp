#include "shell/form1.h"

#include <bitset>

// The main window's input: the foreground rule, the presses held back until a release, and the
// controller as an open box reads it.
namespace shell {

using game::TimerId;

void Form1::SetActive(bool active) {
  active_ = active;
  if (!active) {
    SuppressMenuInput();
  }
}

void Form1::SetBoxOpen(bool open) {
  boxOpen_ = open;
  // Both ways: what is held as the box opens or closes counts after its release; what goes down
  // after the close is a press.
  SuppressMenuInput();
}

void Form1::SuppressMenuInput() {
  if (!active_) {
    // In the background the devices say nothing reliable: all of it waits for a release.
    keyboardEdges_.Suppress();
    joystickEdges_.Suppress();
    boxJoystick_.Suppress();
    return;
  }
  game::InputStates keyboard;
  game::InputStates joystick;
  parts_.devices.Sample(keyboard, joystick);
  keyboardEdges_.SuppressHeld(keyboard);
  joystickEdges_.SuppressHeld(joystick);
  boxJoystick_.SuppressHeld(joystick);
}

void Form1::KeyWentDown(uint16_t key) {
  if (key >= 256) {
    return;
  }
  std::bitset<256> down;
  down.set(key);
  keyboardEdges_.Release(StatesOfKeys(down, AssignmentsOf(settings_.keys)));
}

game::InputStates Form1::BoxControllerPresses() {
  game::InputStates pressed;
  if (!active_) {
    return pressed;
  }
  game::InputStates keyboard;
  game::InputStates joystick;
  parts_.devices.Sample(keyboard, joystick);
  boxJoystick_.Sample(joystick);
  for (const game::InputState state : {game::StateUp, game::StateDown, game::StateLeft,
                                       game::StateRight, game::StateButton1, game::StateButton2}) {
    pressed[state] = boxJoystick_.Pressed(state);
  }
  return pressed;
}

void Form1::UpdateInput(game::InputStates& keyboard, game::InputStates& joystick) {
  joystick.reset();
  keyboard.reset();
  if (active_ && !boxOpen_) {
    parts_.devices.Sample(keyboard, joystick);
    keyboardEdges_.Sample(keyboard);
    joystickEdges_.Sample(joystick);
    if (parts_.timers.Enabled(TimerId::DXTimer1)) {
      // A button held since play started counts once it has been seen up.
      playHeldKeyboard_ &= keyboard;
      playHeldJoystick_ &= joystick;
      keyboard &= ~playHeldKeyboard_;
      joystick &= ~playHeldJoystick_;
    }
  } else {
    SuppressMenuInput();
  }
  // The first move of play takes the controls hint away.
  constexpr game::InputStates kMoves{0b11111};  // up, down, left, right, button 1 (throw)
  if (hintShowing_ && parts_.timers.Enabled(TimerId::DXTimer1) &&
      ((keyboard | joystick) & kMoves).any()) {
    hintShowing_ = false;
    if (onHint) {
      onHint({});
    }
  }
  if (onSample) {
    onSample(keyboard, joystick);
  }
}

}  // namespace shell
