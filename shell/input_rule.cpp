/*
 * Turns one raw reading of the devices into two sets of game states, one for the keyboard and one
 * for the controller. StatesOf is the way in: it looks the keys up in the table it is given and
 * puts a controller's buttons and axes through ControllerStates. No state is kept between calls,
 * so equal readings give equal sets.
 */
#include "shell/input_rule.h"

namespace shell {

// A state not listed here keeps the three zeros it starts with, so no key can set it.
const KeyAssignments kAssigns = [] {
  KeyAssignments a{};
  a[game::StateUp] = {75, 38, 104};     // K, Up, keypad 8
  a[game::StateDown] = {74, 40, 98};    // J, Down, keypad 2
  a[game::StateLeft] = {72, 37, 100};   // H, Left, keypad 4
  a[game::StateRight] = {76, 39, 102};  // L, Right, keypad 6
  a[game::StateButton1] = {90, 32, 0};  // Z, Space
  a[game::StateButton2] = {88, 13, 0};  // X, Enter
  a[game::StateButton9] = {113, 0, 0};  // F2
  return a;
}();

namespace {

// Round to nearest, halves to even, of a non-negative quotient.
uint64_t RoundQuotient(uint64_t n, uint64_t d) {
  const uint64_t q = n / d;
  const uint64_t rest = n % d;  // rest < d < 2^63, so twice the rest cannot wrap
  // 5 / 2 leaves an exact half over an even 2 and stays 2; 7 / 2 leaves one over an odd 3 and
  // becomes 4.
  return (2 * rest > d || (2 * rest == d && (q % 2) != 0)) ? q + 1 : q;
}

constexpr int32_t kAxisMin = -32768;
constexpr int32_t kAxisMax = 32767;
constexpr int32_t kDeadZone = 50;
constexpr int32_t kRange = 1000;

}  // namespace

game::InputStates StatesOfKeys(const std::bitset<256>& down, const KeyAssignments& assigns) {
  game::InputStates states;
  for (size_t state = 0; state < assigns.size(); ++state) {
    for (uint8_t vk : assigns[state]) {
      if (vk != 0 && down[vk]) {
        states.set(state);
      }
    }
  }
  return states;
}

// With -32768..32767 and 50 %, half is 32767, dead 16383 and centre 0. Position 32767 gives 16384
// * 1000 / 16384 = 1000, while 16391 gives 8000 / 16384 and rounds to 0, so the first position to
// count is 16392.
int32_t AxisValue(int32_t position, int32_t minimum, int32_t maximum, int32_t deadZone,
                  int32_t range) {
  const int64_t half = (static_cast<int64_t>(maximum) - minimum) / 2;
  const int64_t zone = deadZone < 0 ? 0 : deadZone > 100 ? 100 : deadZone;
  const int64_t dead = half * zone / 100;
  const int64_t centre = (static_cast<int64_t>(minimum) + maximum) / 2;
  const int64_t d = static_cast<int64_t>(position) - centre;
  const int64_t magnitude = d < 0 ? -d : d;
  // A full dead zone makes half equal dead, which would divide by zero below.
  if (half <= 0 || half == dead || magnitude <= dead) {
    return 0;
  }
  // Below 2^33 times below 2^32: fits in 64 unsigned bits.
  const uint64_t r = range < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(range))
                               : static_cast<uint64_t>(range);
  const uint64_t q = RoundQuotient(static_cast<uint64_t>(magnitude - dead) * r,
                                   static_cast<uint64_t>(half - dead));
  const int64_t size = q > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int64_t>(q);
  return static_cast<int32_t>((d < 0) != (range < 0) ? -size : size);
}

game::InputStates ControllerStates(const platform::ControllerReading& r) {
  game::InputStates states;
  for (int k = 1; k <= 32; ++k) {
    if ((r.buttons >> (k - 1)) & 1u) {
      states.set(game::StateButton(k));
    }
  }
  // The d-pad overrides the stick, and left and up win when opposite sides are held together.
  const int32_t xPos = r.padLeft ? kAxisMin : r.padRight ? kAxisMax : r.x;
  const int32_t yPos = r.padUp ? kAxisMin : r.padDown ? kAxisMax : r.y;
  const int32_t x = AxisValue(xPos, kAxisMin, kAxisMax, kDeadZone, kRange);
  const int32_t y = AxisValue(yPos, kAxisMin, kAxisMax, kDeadZone, kRange);
  if (x < 0) {
    states.set(game::StateLeft);
  }
  if (x > 0) {
    states.set(game::StateRight);
  }
  if (y < 0) {
    states.set(game::StateUp);
  }
  if (y > 0) {
    states.set(game::StateDown);
  }
  return states;
}

void StatesOf(const platform::DeviceReading& reading, const KeyAssignments& assigns,
              game::InputStates& keyboard, game::InputStates& joystick) {
  keyboard = StatesOfKeys(reading.keysHeld | reading.keysPressed, assigns);
  joystick = reading.controller ? ControllerStates(*reading.controller) : game::InputStates{};
}

}  // namespace shell
