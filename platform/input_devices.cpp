#include "platform/input_devices.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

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

// The physical keys that give virtual-key code `vk`: at most two (both Enter keys give 13).
std::array<SDL_Scancode, 2> ScancodesOf(uint8_t vk) {
  constexpr SDL_Scancode none = SDL_SCANCODE_UNKNOWN;
  if (vk >= 'A' && vk <= 'Z') {
    return {static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A')), none};
  }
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
    default:
      return {none, none};
  }
}

bool Down(const uint8_t* keys, int count, SDL_Scancode code) {
  return code != SDL_SCANCODE_UNKNOWN && code < count && keys[code] != 0;
}

// Round to nearest, halves to even, of a non-negative quotient.
uint64_t RoundQuotient(uint64_t n, uint64_t d) {
  const uint64_t q = n / d;
  const uint64_t rest = n % d;  // rest < d < 2^63, so twice the rest cannot wrap
  return (2 * rest > d || (2 * rest == d && (q % 2) != 0)) ? q + 1 : q;
}

constexpr int32_t kAxisMin = -32768;
constexpr int32_t kAxisMax = 32767;
constexpr int32_t kDeadZone = 50;
constexpr int32_t kRange = 1000;

}  // namespace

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

game::InputStates KeyboardStates(const uint8_t* keys, int count, const KeyAssignments& assigns) {
  game::InputStates states;
  for (int state = 0; state < game::kInputStateCount; ++state) {
    for (uint8_t vk : assigns[static_cast<size_t>(state)]) {
      if (vk == 0) {
        continue;
      }
      const auto codes = ScancodesOf(vk);
      if (Down(keys, count, codes[0]) || Down(keys, count, codes[1])) {
        states.set(static_cast<size_t>(state));
        break;
      }
    }
  }
  return states;
}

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

int32_t AxisValue(int32_t position, int32_t minimum, int32_t maximum, int32_t deadZone,
                  int32_t range) {
  const int64_t half = (static_cast<int64_t>(maximum) - minimum) / 2;
  const int64_t zone = deadZone < 0 ? 0 : deadZone > 100 ? 100 : deadZone;
  const int64_t dead = half * zone / 100;
  const int64_t centre = (static_cast<int64_t>(minimum) + maximum) / 2;
  const int64_t d = static_cast<int64_t>(position) - centre;
  const int64_t magnitude = d < 0 ? -d : d;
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

game::InputStates ControllerStates(const ControllerReading& r) {
  game::InputStates states;
  for (int k = 1; k <= 32; ++k) {
    if ((r.buttons >> (k - 1)) & 1u) {
      states.set(game::StateButton(k));
    }
  }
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
  Close();
  if (started_) {
    SDL_QuitSubSystem(kControllerSystems);
  }
}

bool InputDevices::HasController() const { return device_ != nullptr; }

void InputDevices::OpenFirst() {
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count && device_ == nullptr; ++i) {
    DeviceAdded(i);
  }
}

void InputDevices::DeviceAdded(int deviceIndex) {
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
  Close();
  OpenFirst();
}

void InputDevices::Close() {
  if (device_ == nullptr) {
    return;
  }
  if (device_->controller != nullptr) {
    SDL_GameControllerClose(device_->controller);
  } else if (device_->joystick != nullptr) {
    SDL_JoystickClose(device_->joystick);
  }
  device_.reset();
}

void InputDevices::Sample(game::InputStates& keyboard, game::InputStates& joystick) {
  joystick.reset();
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
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b) {
        if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0) {
          r.buttons |= 1u << b;
        }
      }
    } else {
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
    joystick = ControllerStates(r);
  }
  int count = 0;
  const uint8_t* keys = SDL_GetKeyboardState(&count);
  keyboard = KeyboardStates(keys, count, assigns_) | taps_.Take(assigns_);
}

}  // namespace platform
