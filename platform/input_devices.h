#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "game/types.h"

// The keyboard and the first game controller as the game's two input-state sets. The key table
// is in Windows virtual-key codes; each code stands for the physical keys (SDL scancodes) that
// produce it, so the keypad arrows count whatever Num Lock says.
namespace platform {

// Three virtual-key codes per state, tried in order; 0 is no key.
using KeyAssignments = std::array<std::array<uint8_t, 3>, game::kInputStateCount>;
extern const KeyAssignments kAssigns;

// The states of a keyboard snapshot: `keys` is SDL's keyboard state array indexed by scancode,
// `count` its length.
game::InputStates KeyboardStates(const uint8_t* keys, int count,
                                 const KeyAssignments& assigns = kAssigns);

// The states of the keys held, given by virtual-key code.
game::InputStates StatesOfKeys(const std::bitset<256>& down, const KeyAssignments& assigns);

// Keys pressed since the last sample, so that a tap whose press and release both come between two
// samples still counts once: the keyboard snapshot alone would never see it, and a quick tap in
// the menu would do nothing.
class KeyTaps {
 public:
  void Pressed(uint16_t virtualKey) {
    if (virtualKey < 256) {
      pressed_.set(virtualKey);
    }
  }
  // The states of the keys pressed since the last call; forgets them.
  game::InputStates Take(const KeyAssignments& assigns) {
    const game::InputStates states = StatesOfKeys(pressed_, assigns);
    pressed_.reset();
    return states;
  }

 private:
  std::bitset<256> pressed_;
};

// The virtual-key code of a physical key (SDL scancode) for the window's key events; 0 for a
// key the game has no code for.
uint16_t VirtualKeyOfScancode(int scancode);

// One axis through the dead-zone rule: position within [minimum, maximum]; deadZone in percent of
// the half travel (taken as 0..100); the result is about -range..range for positions inside the
// travel, 0 inside the dead zone, halves rounded to even. Overflow-free for any 32-bit input.
int32_t AxisValue(int32_t position, int32_t minimum, int32_t maximum, int32_t deadZone,
                  int32_t range);

// What the controller rule needs of one read: raw SDL axis values (-32768..32767), the d-pad,
// and up to 32 buttons in SDL's order (bit k-1 is button k).
struct ControllerReading {
  int32_t x = 0;
  int32_t y = 0;
  bool padLeft = false;
  bool padRight = false;
  bool padUp = false;
  bool padDown = false;
  uint32_t buttons = 0;
};

// Buttons give StateButton1.., the axes (the d-pad pushing them to the end of their travel) give
// the directions by the sign of their value after the 50 % dead zone.
game::InputStates ControllerStates(const ControllerReading& reading);

// The first controller the system lists, taken and dropped as devices come and go. A device
// with a game-controller mapping is read through it (south button is button 1, east button 2);
// any other joystick through the raw joystick API by the same rules.
class InputDevices {
 public:
  // The keyboard alone; controllers come with StartControllers.
  InputDevices();
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  // Starts SDL's joystick and game-controller subsystems and takes the first device present.
  // Done once the first picture is up: scanning the devices costs start-up time.
  void StartControllers();

  // Hot-plug: a device was added (SDL device index) or removed (SDL instance id).
  void DeviceAdded(int deviceIndex);
  void DeviceRemoved(int32_t instanceId);
  bool HasController() const;

  // A key went down (not a repeat): it counts in the next sample even when released by then.
  void KeyPressed(uint16_t virtualKey) { taps_.Pressed(virtualKey); }

  // One snapshot of the keyboard with the keys pressed since the last sample, and one read of the
  // controller (empty without one).
  void Sample(game::InputStates& keyboard, game::InputStates& joystick);

  // The key table the keyboard is read by from the next sample on; kAssigns until set.
  void SetKeyAssignments(const KeyAssignments& assigns) { assigns_ = assigns; }

 private:
  void OpenFirst();
  void Close();
  struct Device;
  std::unique_ptr<Device> device_;
  bool started_ = false;
  KeyAssignments assigns_ = kAssigns;
  KeyTaps taps_;
};

}  // namespace platform
