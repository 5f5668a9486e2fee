#include "platform/input_devices.h"

#include "platform/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using game::InputState;
using game::InputStates;

InputStates Set(std::initializer_list<int> states) {
  InputStates s;
  for (int st : states) {
    s.set(static_cast<size_t>(st));
  }
  return s;
}

InputStates Keys(std::initializer_list<SDL_Scancode> down) {
  std::vector<uint8_t> keys(SDL_NUM_SCANCODES, 0);
  for (SDL_Scancode code : down) {
    keys[code] = 1;
  }
  return platform::KeyboardStates(keys.data(), static_cast<int>(keys.size()));
}

TEST(KeyboardStates, MapsTheKeyTableFromPhysicalKeys) {
  struct Row {
    const char* name;
    std::initializer_list<SDL_Scancode> down;
    InputStates expected;
  };
  const Row rows[] = {
      {"nothing", {}, {}},
      {"K", {SDL_SCANCODE_K}, Set({game::StateUp})},
      {"Up arrow", {SDL_SCANCODE_UP}, Set({game::StateUp})},
      {"keypad 8", {SDL_SCANCODE_KP_8}, Set({game::StateUp})},
      {"J, Down, keypad 2",
       {SDL_SCANCODE_J, SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2},
       Set({game::StateDown})},
      {"H", {SDL_SCANCODE_H}, Set({game::StateLeft})},
      {"keypad 4", {SDL_SCANCODE_KP_4}, Set({game::StateLeft})},
      {"L", {SDL_SCANCODE_L}, Set({game::StateRight})},
      {"keypad 6", {SDL_SCANCODE_KP_6}, Set({game::StateRight})},
      {"Right arrow", {SDL_SCANCODE_RIGHT}, Set({game::StateRight})},
      {"Z", {SDL_SCANCODE_Z}, Set({game::StateButton1})},
      {"Space", {SDL_SCANCODE_SPACE}, Set({game::StateButton1})},
      {"X", {SDL_SCANCODE_X}, Set({game::StateButton2})},
      {"main Enter", {SDL_SCANCODE_RETURN}, Set({game::StateButton2})},
      {"keypad Enter", {SDL_SCANCODE_KP_ENTER}, Set({game::StateButton2})},
      {"F2", {SDL_SCANCODE_F2}, Set({game::StateButton9})},
      {"keys of no state",
       {SDL_SCANCODE_A, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_KP_5, SDL_SCANCODE_F1},
       {}},
      {"left and right together",
       {SDL_SCANCODE_LEFT, SDL_SCANCODE_L},
       Set({game::StateLeft, game::StateRight})},
      {"down, left and fire",
       {SDL_SCANCODE_DOWN, SDL_SCANCODE_H, SDL_SCANCODE_Z},
       Set({game::StateDown, game::StateLeft, game::StateButton1})},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Keys(row.down), row.expected) << row.name;
  }
}

TEST(KeyboardStates, IgnoresScancodesBeyondTheSnapshot) {
  std::vector<uint8_t> keys(SDL_SCANCODE_K, 1);  // K itself lies just past the end
  EXPECT_FALSE(platform::KeyboardStates(keys.data(), static_cast<int>(keys.size()))[game::StateUp]);
  EXPECT_TRUE(
      platform::KeyboardStates(keys.data(), static_cast<int>(keys.size()))[game::StateUp + 1]);
}

TEST(VirtualKeyOfScancode, GivesTheKeyHandlersCodes) {
  struct Row {
    SDL_Scancode code;
    uint16_t vk;
  };
  const Row rows[] = {{SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13},
                      {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_SPACE, 32},
                      {SDL_SCANCODE_A, 65},      {SDL_SCANCODE_F2, 113},
                      {SDL_SCANCODE_KP_8, 104},  {SDL_SCANCODE_LCTRL, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(platform::VirtualKeyOfScancode(row.code), row.vk) << SDL_GetScancodeName(row.code);
  }
}

TEST(AxisValue, ZeroInsideTheDeadZoneThenScaledAndRounded) {
  struct Row {
    int32_t position, minimum, maximum, deadZone, range, expected;
  };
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
    EXPECT_EQ(platform::AxisValue(r.position, r.minimum, r.maximum, r.deadZone, r.range),
              r.expected)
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
  auto reading = [](int32_t x, int32_t y, uint32_t buttons) {
    platform::ControllerReading r;
    r.x = x;
    r.y = y;
    r.buttons = buttons;
    return r;
  };
  auto pad = [](bool left, bool right, bool up, bool down, int32_t x) {
    platform::ControllerReading r;
    r.x = x;
    r.padLeft = left;
    r.padRight = right;
    r.padUp = up;
    r.padDown = down;
    return r;
  };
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
    EXPECT_EQ(platform::ControllerStates(row.reading), row.expected) << row.name;
  }
}

TEST(InputDevices, WithoutAControllerTheControllerSetStaysEmpty) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    platform::InputDevices devices;
    devices.StartControllers();
    // Removing a device that is not the one in use changes nothing.
    devices.DeviceRemoved(12345);
    game::InputStates keyboard;
    game::InputStates joystick;
    joystick.set();
    keyboard.set();
    devices.Sample(keyboard, joystick);
    if (!devices.HasController()) {
      EXPECT_TRUE(joystick.none());
    }
    EXPECT_TRUE(keyboard.none()) << "no key is down on the dummy video driver";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(InputDevices, AKeyTappedBetweenTwoSamplesCountsInTheNextSampleOnly) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    platform::InputDevices devices;
    platform::EventPump pump(nullptr, devices);
    // Press and release both come before the sample, as with a quick tap between two ticks: the
    // keyboard snapshot has long forgotten the key.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_K;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    e.type = SDL_KEYDOWN;  // a held key's repeat is no new press
    e.key.state = SDL_PRESSED;
    e.key.repeat = 1;
    e.key.keysym.scancode = SDL_SCANCODE_L;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    while (pump.Wait(0)) {
    }
    std::bitset<256> k;
    k.set(platform::VirtualKeyOfScancode(SDL_SCANCODE_K));
    const game::InputStates tapped = platform::StatesOfKeys(k, platform::kAssigns);
    ASSERT_TRUE(tapped.any());
    game::InputStates keyboard;
    game::InputStates joystick;
    devices.Sample(keyboard, joystick);
    EXPECT_EQ(keyboard, tapped);
    devices.Sample(keyboard, joystick);
    EXPECT_TRUE(keyboard.none()) << "a tap counts once";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Controllers plugged in and out while the game runs, made with SDL's virtual joysticks.
class VirtualControllers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    devices_.emplace();
    devices_->StartControllers();
    ASSERT_FALSE(devices_->HasController()) << "a real controller is attached; cannot test";
  }
  void TearDown() override {
    for (SDL_Joystick* handle : handles_) {
      SDL_JoystickClose(handle);
    }
    while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) {
      SDL_JoystickDetachVirtual(0);
    }
    devices_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Plugs in a virtual device and tells the devices, as the event pump does; gives its handle.
  SDL_Joystick* Plug(SDL_JoystickType type, int axes, int buttons) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    devices_->DeviceAdded(index);
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    handles_.push_back(handle);
    return handle;
  }
  void Unplug(SDL_Joystick* handle) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    devices_->DeviceRemoved(id);
  }
  InputStates Controller() {
    SDL_JoystickUpdate();
    InputStates keyboard;
    InputStates joystick;
    devices_->Sample(keyboard, joystick);
    return joystick;
  }

  std::optional<platform::InputDevices> devices_;
  std::vector<SDL_Joystick*> handles_;
};

TEST_F(VirtualControllers, AGameControllerGivesSouthEastAndTheLeftStickAndPad) {
  SDL_Joystick* pad =
      Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
  ASSERT_TRUE(devices_->HasController());
  EXPECT_EQ(Controller(), InputStates{});
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  EXPECT_EQ(Controller(), Set({game::StateButton1, game::StateButton2}));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 16384);  // just past the dead zone
  EXPECT_EQ(Controller(), Set({game::StateLeft}));
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  EXPECT_EQ(Controller(),
            Set({game::StateDown}) | Set({game::StateButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN + 1)}));
}

TEST_F(VirtualControllers, AJoystickWithoutMappingIsReadRaw) {
  SDL_Joystick* stick = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4);
  ASSERT_TRUE(devices_->HasController());
  SDL_JoystickSetVirtualAxis(stick, 0, 32767);
  SDL_JoystickSetVirtualAxis(stick, 1, -20000);
  SDL_JoystickSetVirtualButton(stick, 3, 1);
  EXPECT_EQ(Controller(), Set({game::StateRight, game::StateUp, game::StateButton(4)}));
}

TEST_F(VirtualControllers, TheFirstStaysInUseAndTheNextIsTakenWhenItGoes) {
  SDL_Joystick* first = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2);
  SDL_Joystick* second = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2);
  SDL_JoystickSetVirtualButton(second, 1, 1);
  EXPECT_EQ(Controller(), InputStates{}) << "the second is not read while the first is there";
  Unplug(first);
  ASSERT_TRUE(devices_->HasController());
  EXPECT_EQ(Controller(), Set({game::StateButton2})) << "the second took over";
  Unplug(second);
  EXPECT_FALSE(devices_->HasController());
  EXPECT_EQ(Controller(), InputStates{});
}

}  // namespace
