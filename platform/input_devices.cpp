/*
 * Translates SDL's keyboard and controller state into readings keyed by virtual-key code. One
 * table, ScancodesOf, serves both directions: KeysHeld walks it to convert a keyboard snapshot,
 * VirtualKeyOfScancode searches it for a single key. InputDevices holds at most one open device,
 * which StartControllers, DeviceAdded and DeviceRemoved change and Read samples. Until
 * StartControllers succeeds, added devices are ignored and Read reports the keyboard alone.
 */
#include "platform/input_devices.h"

#include <SDL.h>

#include <array>

namespace platform {

namespace {

// The physical keys that give virtual-key code `vk`: at most two (both Enter keys give 13).
std::array<SDL_Scancode, 2> ScancodesOf(uint8_t vk) {
  constexpr SDL_Scancode none = SDL_SCANCODE_UNKNOWN;
  // SDL numbers the letter scancodes without gaps, so an offset is enough: 'C' gives
  // SDL_SCANCODE_A + 2.
  if (vk >= 'A' && vk <= 'Z') {
    return {static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A')), none};
  }
  // SDL places 0 after 9, on the digit row and on the keypad alike, so both zeros fall outside
  // these offsets and have cases of their own below.
  if (vk >= '1' && vk <= '9') {
    return {static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1')), none};
  }
  if (vk >= 97 && vk <= 105) {  // keypad 1..9
    return {static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (vk - 97)), none};
  }
  if (vk >= 112 && vk <= 123) {  // F1..F12
    return {static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 112)), none};
  }
  switch (vk) {
    case '0':
      return {SDL_SCANCODE_0, none};
    case 96:
      return {SDL_SCANCODE_KP_0, none};
    case 13:
      return {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER};
    case 27:
      return {SDL_SCANCODE_ESCAPE, none};
    case 32:
      return {SDL_SCANCODE_SPACE, none};
    case 37:
      return {SDL_SCANCODE_LEFT, none};
    case 38:
      return {SDL_SCANCODE_UP, none};
    case 39:
      return {SDL_SCANCODE_RIGHT, none};
    case 40:
      return {SDL_SCANCODE_DOWN, none};
    // Keys only the level editor and the boxes read.
    case 8:
      return {SDL_SCANCODE_BACKSPACE, none};
    case 9:
      return {SDL_SCANCODE_TAB, none};
    case 33:
      return {SDL_SCANCODE_PAGEUP, none};
    case 34:
      return {SDL_SCANCODE_PAGEDOWN, none};
    case 35:
      return {SDL_SCANCODE_END, none};
    case 36:
      return {SDL_SCANCODE_HOME, none};
    case 46:
      return {SDL_SCANCODE_DELETE, none};
    case 107:  // plus: the keypad's, and the key left of Backspace
      return {SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_EQUALS};
    case 109:  // minus: the keypad's, and the key right of 0
      return {SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_MINUS};
    default:
      return {none, none};
  }
}

// The unknown code is 0, a valid index, so it is refused by name; the test against `count` keeps
// the read inside the array.
bool Down(const uint8_t* keys, int count, SDL_Scancode code) {
  return code != SDL_SCANCODE_UNKNOWN && code < count && keys[code] != 0;
}

}  // namespace

// Searches the table from code 1 upwards, so both Enter keys come back as 13. Without the test for
// the unknown code, scancode 0 would match the empty slots of code 1.
uint16_t VirtualKeyOfScancode(int scancode) {
  for (int vk = 1; vk < 256; ++vk) {
    for (SDL_Scancode code : ScancodesOf(static_cast<uint8_t>(vk))) {
      if (code != SDL_SCANCODE_UNKNOWN && code == scancode) {
        return static_cast<uint16_t>(vk);
      }
    }
  }
  return 0;
}

// A code counts as held when either of its keys is down: keypad Enter alone sets bit 13. With a
// `count` of 0 the array is never read.
std::bitset<256> KeysHeld(const uint8_t* keys, int count) {
  std::bitset<256> held;
  for (int vk = 1; vk < 256; ++vk) {
    for (SDL_Scancode code : ScancodesOf(static_cast<uint8_t>(vk))) {
      if (Down(keys, count, code)) {
        held.set(static_cast<size_t>(vk));
      }
    }
  }
  return held;
}

// When `controller` is set it owns `joystick`, and only the controller is closed. `id` is SDL's
// instance id, which stays with the device while device indices shift as others come and go.
struct InputDevices::Device {
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;  // the controller's own, or a raw joystick
  SDL_JoystickID id = -1;
};

namespace {
constexpr uint32_t kControllerSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
}  // namespace

InputDevices::InputDevices() = default;

void InputDevices::StartControllers() {
  // SDL counts subsystem starts, so a second one would need a second quit; the destructor makes
  // just one. After a failed start the flag stays false and a later call tries again.
  if (started_) {
    return;
  }
  // Without the subsystems the controller set just stays empty.
  started_ = SDL_InitSubSystem(kControllerSystems) == 0;
  if (started_) {
    OpenFirst();
  }
}

InputDevices::~InputDevices() {
  // The device has to be closed while its subsystem is still running.
  Close();
  if (started_) {
    SDL_QuitSubSystem(kControllerSystems);
  }
}

bool InputDevices::HasController() const { return device_ != nullptr; }

void InputDevices::OpenFirst() {
  const int count = SDL_NumJoysticks();
  // A device that cannot be opened leaves device_ null, and the loop goes on to the next index.
  // SDL's negative count on an error gives no rounds at all.
  for (int i = 0; i < count && device_ == nullptr; ++i) {
    DeviceAdded(i);
  }
}

void InputDevices::DeviceAdded(int deviceIndex) {
  // SDL also announces devices that were present at the start, so the one OpenFirst took may
  // arrive here again.
  if (!started_ || device_ != nullptr) {
    return;  // the first controller stays the one in use
  }
  auto device = std::make_unique<Device>();
  if (SDL_IsGameController(deviceIndex)) {
    device->controller = SDL_GameControllerOpen(deviceIndex);
    if (device->controller != nullptr) {
      device->joystick = SDL_GameControllerGetJoystick(device->controller);
    }
  }
  // Reached by devices without a mapping, and also by a mapped controller that failed to open as
  // one.
  if (device->joystick == nullptr) {
    device->joystick = SDL_JoystickOpen(deviceIndex);
  }
  if (device->joystick == nullptr) {
    return;  // cannot be opened: as if there were none
  }
  device->id = SDL_JoystickInstanceID(device->joystick);
  device_ = std::move(device);
}

void InputDevices::DeviceRemoved(int32_t instanceId) {
  if (device_ == nullptr || device_->id != instanceId) {
    return;
  }
  // Close comes first because OpenFirst does nothing while a device is held.
  Close();
  OpenFirst();
}

void InputDevices::Close() {
  if (device_ == nullptr) {
    return;
  }
  // Closing the controller closes its joystick too; closing both would release the joystick twice.
  if (device_->controller != nullptr) {
    SDL_GameControllerClose(device_->controller);
  } else if (device_->joystick != nullptr) {
    SDL_JoystickClose(device_->joystick);
  }
  device_.reset();
}

// Does not pump events itself: the keyboard array is only as fresh as the last events SDL
// processed. Emptying pressed_ puts each press in exactly one reading.
DeviceReading InputDevices::Read() {
  DeviceReading reading;
  if (device_ != nullptr) {
    ControllerReading r;
    if (device_->controller != nullptr) {
      SDL_GameController* c = device_->controller;
      r.x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
      r.y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
      r.padLeft = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
      r.padRight = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
      r.padUp = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
      r.padDown = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
      // SDL button b becomes bit b, so button 1 gives mask 2. The limit of 32 keeps the shift
      // inside the 32-bit mask. D-pad presses appear here as well as in the pad flags.
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b) {
        if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0) {
          r.buttons |= 1u << b;
        }
      }
    } else {
      // A missing axis reads as 0, the centre. Hats are not read, so the pad flags stay false for
      // a raw joystick.
      SDL_Joystick* j = device_->joystick;
      r.x = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
      r.y = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
      const int buttons = SDL_JoystickNumButtons(j);
      for (int b = 0; b < buttons && b < 32; ++b) {
        if (SDL_JoystickGetButton(j, b) != 0) {
          r.buttons |= 1u << b;
        }
      }
    }
    reading.controller = r;
  }
  int count = 0;
  // Two statements: the array's call sets `count`, and the order in which a call's arguments are
  // worked out is unspecified.
  const uint8_t* keys = SDL_GetKeyboardState(&count);
  reading.keysHeld = KeysHeld(keys, count);
  reading.keysPressed = pressed_;
  pressed_.reset();
  return reading;
}

}  // namespace platform
