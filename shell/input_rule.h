#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "game/types.h"
#include "platform/input_devices.h"

// Which key and which controller button or axis means which of the game's input states: the key
// table in Windows virtual-key codes and the controller rule. Plain arithmetic on what the
// devices read (platform/input_devices.h), without SDL.
namespace shell {

// Three virtual-key codes per state, tried in order; 0 is no key.
using KeyAssignments = std::array<std::array<uint8_t, 3>, game::kInputStateCount>;
extern const KeyAssignments kAssigns;

// The states of the keys held, given by virtual-key code.
game::InputStates StatesOfKeys(const std::bitset<256>& down, const KeyAssignments& assigns);

// One axis through the dead-zone rule: position within [minimum, maximum]; deadZone in percent of
// the half travel (taken as 0..100); the result is about -range..range for positions inside the
// travel, 0 inside the dead zone, halves rounded to even. Overflow-free for any 32-bit input.
int32_t AxisValue(int32_t position, int32_t minimum, int32_t maximum, int32_t deadZone,
                  int32_t range);

// Buttons give StateButton1.., the axes (the d-pad pushing them to the end of their travel) give
// the directions by the sign of their value after the 50 % dead zone.
game::InputStates ControllerStates(const platform::ControllerReading& reading);

// The keyboard's states (keys held or pressed since the last reading, by `assigns`) and the
// controller's (empty without one) of one reading.
void StatesOf(const platform::DeviceReading& reading, const KeyAssignments& assigns,
              game::InputStates& keyboard, game::InputStates& joystick);

}  // namespace shell
