#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>

// The keyboard and the first game controller, read as they are: keys by Windows virtual-key code,
// the controller's axes, d-pad and buttons as SDL gives them. Each virtual-key code stands for the
// physical keys (SDL scancodes) that produce it, so the keypad arrows count whatever Num Lock
// says. What a reading means to the game is the shell's input rule (shell/input_rule.h).
namespace platform {

// The virtual-key codes held in a keyboard snapshot: `keys` is SDL's keyboard state array indexed
// by scancode, `count` its length.
std::bitset<256> KeysHeld(const uint8_t* keys, int count);

// The virtual-key code of a physical key (SDL scancode) for the window's key events; 0 for a
// key the game has no code for.
uint16_t VirtualKeyOfScancode(int scancode);

// What a controller gives in one read: raw SDL axis values (-32768..32767) of the stick, the
// d-pad, and up to 32 buttons in SDL's order (bit k-1 is button k).
struct ControllerReading {
  int32_t x = 0;
  int32_t y = 0;
  bool padLeft = false;
  bool padRight = false;
  bool padUp = false;
  bool padDown = false;
  uint32_t buttons = 0;
  friend bool operator==(const ControllerReading&, const ControllerReading&) = default;
};

// One reading of the devices. A key tapped between two readings, pressed and released, is in
// keysPressed only: the keyboard snapshot alone would never see it.
struct DeviceReading {
  std::bitset<256> keysHeld;                    // virtual-key codes down at the snapshot
  std::bitset<256> keysPressed;                 // went down since the last reading
  std::optional<ControllerReading> controller;  // none without a controller
};

// The first controller the system lists, taken and dropped as devices come and go. A device
// with a game-controller mapping is read through it (south button is button 1, east button 2);
// any other joystick through the raw joystick API, its first two axes as the stick.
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

  // A key went down (not a repeat): it is in the next reading's keysPressed even when released
  // by then.
  void KeyPressed(uint16_t virtualKey) {
    if (virtualKey < 256) {
      pressed_.set(virtualKey);
    }
  }

  // One snapshot of the keyboard with the keys pressed since the last reading, and one read of
  // the controller.
  DeviceReading Read();

 private:
  void OpenFirst();
  void Close();
  struct Device;
  std::unique_ptr<Device> device_;
  bool started_ = false;
  std::bitset<256> pressed_;
};

}  // namespace platform
