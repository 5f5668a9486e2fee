/*
 * Key codes and controller readings go in, and the set of game states they stand for is compared
 * with the expected one. The tests build up from the parts: the key table first, then a whole
 * device reading, then the arithmetic for one axis, and last the controller rule, which takes a
 * direction from the sign of an axis value. The functions are called directly with values, so the
 * rows don't depend on each other.
 */
#include "shell/input_rule.h"

#include <gtest/gtest.h>

#include <bitset>
#include <climits>
#include <initializer_list>

// The key table and the controller rule, on readings made by hand: no device and no SDL.
namespace shell {
namespace {

using game::InputStates;

// Naming a state twice changes nothing, and an empty list gives the empty set.
InputStates Set(std::initializer_list<int> states) {
  InputStates s;
  for (int st : states) {
    s.set(static_cast<size_t>(st));
  }
  return s;
}

// Codes run from 0 to 255; std::bitset throws std::out_of_range for others, including a negative
// one, which the cast makes huge. A letter stands for its upper-case character code, so 'K' sets
// bit 75.
std::bitset<256> Codes(std::initializer_list<int> codes) {
  std::bitset<256> set;
  for (int code : codes) {
    set.set(static_cast<size_t>(code));
  }
  return set;
}

TEST(KeyTable, GivesTheStatesOfTheKeysHeld) {
  struct Row {
    const char* name;
    std::bitset<256> held;
    InputStates expected;
  };
  // Several keys may share a state, and holding them together sets it once: J, Down and keypad 2
  // give StateDown alone. Opposite directions don't cancel out; left and right held together give
  // both states.
  const Row rows[] = {
      {"nothing", {}, {}},
      {"K", Codes({'K'}), Set({game::StateUp})},
      {"Up arrow", Codes({38}), Set({game::StateUp})},
      {"keypad 8", Codes({104}), Set({game::StateUp})},
      {"J, Down, keypad 2", Codes({'J', 40, 98}), Set({game::StateDown})},
      {"H", Codes({'H'}), Set({game::StateLeft})},
      {"keypad 4", Codes({100}), Set({game::StateLeft})},
      {"L", Codes({'L'}), Set({game::StateRight})},
      {"keypad 6", Codes({102}), Set({game::StateRight})},
      {"Right arrow", Codes({39}), Set({game::StateRight})},
      {"Z", Codes({'Z'}), Set({game::StateButton1})},
      {"Space", Codes({32}), Set({game::StateButton1})},
      {"X", Codes({'X'}), Set({game::StateButton2})},
      {"Enter", Codes({13}), Set({game::StateButton2})},
      {"F2", Codes({113}), Set({game::StateButton9})},
      {"keys of no state: A, Esc, keypad 5, F1", Codes({'A', 27, 101, 112}), {}},
      {"left and right together", Codes({37, 'L'}), Set({game::StateLeft, game::StateRight})},
      {"down, left and fire", Codes({40, 'H', 'Z'}),
       Set({game::StateDown, game::StateLeft, game::StateButton1})},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StatesOfKeys(row.held, kAssigns), row.expected) << row.name;
  }
}

// A key pressed and let go between two readings is no longer held at the second one, so without
// keysPressed the tap would be lost.
TEST(KeyTable, AReadingsKeysPressedCountAsHeldAndTheControllerIsOptional) {
  platform::DeviceReading reading;
  reading.keysHeld = Codes({'H'});
  reading.keysPressed = Codes({'K'});  // tapped between two readings
  InputStates keyboard;
  // Starts with a button set to show that StatesOf clears the old states when there is no
  // controller, instead of leaving them as they were.
  InputStates joystick = Set({game::StateButton1});
  StatesOf(reading, kAssigns, keyboard, joystick);
  EXPECT_EQ(keyboard, Set({game::StateLeft, game::StateUp}));
  EXPECT_EQ(joystick, InputStates{}) << "no controller";
  reading.controller = platform::ControllerReading{};
  // Bit 0 is button 1.
  reading.controller->buttons = 1u;
  StatesOf(reading, kAssigns, keyboard, joystick);
  EXPECT_EQ(joystick, Set({game::StateButton1}));
}

// Past the dead zone the value is (distance from the centre - dead) * range / (half - dead), with
// the sign of the side. For 16392 that is 9 * 1000 / 16384 = 0.549, which rounds to 1. Counting
// from the edge of the dead zone lets the value start near 0 there instead of jumping.
TEST(AxisValue, ZeroInsideTheDeadZoneThenScaledAndRounded) {
  struct Row {
    int32_t position, minimum, maximum, deadZone, range, expected;
  };
  // The results stay within the range: -32768 is one step farther out than 32767 and works out at
  // 1000.06, yet gives -1000. In the extreme rows the travel is 4294967295 wide, too much for 32
  // bits. The last row has its maximum below its minimum and gives 0.
  const Row rows[] = {
      // SDL's travel with the game's 50 % and 1000: half 32767, dead 16383, centre 0.
      {0, -32768, 32767, 50, 1000, 0},
      {16383, -32768, 32767, 50, 1000, 0},  // at the dead zone
      {-16383, -32768, 32767, 50, 1000, 0},
      {16384, -32768, 32767, 50, 1000, 0},  // just past it, rounds to 0
      {-16384, -32768, 32767, 50, 1000, 0},
      {16391, -32768, 32767, 50, 1000, 0},  // 0.488
      {16392, -32768, 32767, 50, 1000, 1},  // 0.549
      {-16392, -32768, 32767, 50, 1000, -1},
      {32767, -32768, 32767, 50, 1000, 1000},
      {-32768, -32768, 32767, 50, 1000, -1000},
      // Halves go to the even neighbour: half 20, dead 10, value (d - 10) / 2.
      {31, 0, 40, 50, 5, 0},  // 0.5
      {33, 0, 40, 50, 5, 2},  // 1.5
      {35, 0, 40, 50, 5, 2},  // 2.5
      {5, 0, 40, 50, 5, -2},  // -2.5
      {40, 0, 40, 50, 5, 5},
      // A dead zone of all the travel, or no travel, gives 0 everywhere.
      {40, 0, 40, 100, 5, 0},
      {7, 7, 7, 50, 1000, 0},
      // Extreme values stay defined.
      {INT32_MIN, INT32_MIN, INT32_MAX, 50, INT32_MAX, INT32_MIN + 1},
      {INT32_MAX, INT32_MIN, INT32_MAX, 0, INT32_MAX, INT32_MAX},
      {INT32_MAX, INT32_MAX, INT32_MIN, 50, 1000, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(AxisValue(r.position, r.minimum, r.maximum, r.deadZone, r.range), r.expected)
        << "position " << r.position << " in " << r.minimum << ".." << r.maximum << " dead "
        << r.deadZone << "% range " << r.range;
  }
}

TEST(ControllerStates, ButtonsAndTheSignsOfTheAxes) {
  struct Row {
    const char* name;
    platform::ControllerReading reading;
    InputStates expected;
  };
  // Sets the stick and the buttons only, so a row built with it tests them without the d-pad.
  auto reading = [](int32_t x, int32_t y, uint32_t buttons) {
    platform::ControllerReading r;
    r.x = x;
    r.y = y;
    r.buttons = buttons;
    return r;
  };
  // Takes x as well, so that a row can push the stick against the d-pad.
  auto pad = [](bool left, bool right, bool up, bool down, int32_t x) {
    platform::ControllerReading r;
    r.x = x;
    r.padLeft = left;
    r.padRight = right;
    r.padUp = up;
    r.padDown = down;
    return r;
  };
  // Button n is bit n - 1, so 1u << 31 is button 32. Negative y is up and positive y is down. A
  // direction needs an axis value other than 0 after rounding: 16384 is past the dead zone but
  // rounds to 0 and sets nothing, while 17000 gives 38 and sets StateDown. With d-pad left held,
  // the stick fully to the right adds no StateRight.
  const Row rows[] = {
      {"centred, nothing pressed", reading(0, 0, 0), {}},
      {"south button is button 1", reading(0, 0, 1u), Set({game::StateButton1})},
      {"east button is button 2", reading(0, 0, 2u), Set({game::StateButton2})},
      {"button 32", reading(0, 0, 1u << 31), Set({game::StateButton32})},
      {"stick inside the dead zone", reading(-16000, 16383, 0), {}},
      {"stick just past it rounds to nothing", reading(16384, -16384, 0), {}},
      {"stick left and up", reading(-20000, -32768, 0), Set({game::StateLeft, game::StateUp})},
      {"stick right and down", reading(32767, 17000, 0), Set({game::StateRight, game::StateDown})},
      {"d-pad left beats the stick", pad(true, false, false, false, 32767), Set({game::StateLeft})},
      {"d-pad right", pad(false, true, false, false, 0), Set({game::StateRight})},
      {"d-pad up", pad(false, false, true, false, 0), Set({game::StateUp})},
      {"d-pad down", pad(false, false, false, true, 0), Set({game::StateDown})},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ControllerStates(row.reading), row.expected) << row.name;
  }
}

}  // namespace
}  // namespace shell
