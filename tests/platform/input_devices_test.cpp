/*
 * Checks how key and controller state turn into the readings the game takes. The first tests call
 * the scancode mapping directly with snapshots made by hand, so they need no SDL subsystem. The
 * later ones build InputDevices on SDL's video subsystem and feed it through pushed events or
 * virtual joysticks, then compare what Read returns. In these, the devices must be gone before the
 * subsystem is quit, which fixes the order of scopes and teardown.
 */
#include "platform/input_devices.h"

#include "platform/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each code must lie in 0 to 255, since bitset::set throws std::out_of_range beyond that. A code
// given twice sets the same bit once.
std::bitset<256> Codes(std::initializer_list<int> codes) {
  std::bitset<256> set;
  for (int code : codes) {
    set.set(static_cast<size_t>(code));
  }
  return set;
}

// The snapshot has one byte for each scancode, like the array SDL_GetKeyboardState returns, so any
// scancode can be an index.
std::bitset<256> Held(std::initializer_list<SDL_Scancode> down) {
  std::vector<uint8_t> keys(SDL_NUM_SCANCODES, 0);
  for (SDL_Scancode code : down) {
    keys[code] = 1;
  }
  return platform::KeysHeld(keys.data(), static_cast<int>(keys.size()));
}

TEST(KeysHeld, GivesTheVirtualKeysOfThePhysicalKeysDown) {
  struct Row {
    const char* name;
    // The list only points at its elements. They live as long as the rows array because the rows
    // are initialized in place; a copied Row would not keep them alive.
    std::initializer_list<SDL_Scancode> down;
    std::bitset<256> expected;
  };
  const Row rows[] = {
      {"nothing", {}, {}},
      {"K", {SDL_SCANCODE_K}, Codes({'K'})},
      {"the arrows", {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT}, Codes({38, 37})},
      {"keypad 8 whatever Num Lock says", {SDL_SCANCODE_KP_8}, Codes({104})},
      {"J, Down, keypad 2",
       {SDL_SCANCODE_J, SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2},
       Codes({'J', 40, 98})},
      {"main Enter", {SDL_SCANCODE_RETURN}, Codes({13})},
      {"keypad Enter", {SDL_SCANCODE_KP_ENTER}, Codes({13})},
      {"both Enter keys are one code", {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}, Codes({13})},
      {"Space, Esc, F2, 0, keypad 0",
       {SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F2, SDL_SCANCODE_0,
        SDL_SCANCODE_KP_0},
       Codes({32, 27, 113, '0', 96})},
      {"a key without a code", {SDL_SCANCODE_LCTRL}, {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Held(row.down), row.expected) << row.name;
  }
}

TEST(KeysHeld, IgnoresScancodesBeyondTheSnapshot) {
  // SDL_SCANCODE_K is 14, so the vector covers scancodes 0 to 13 and J is the last one inside it.
  // Every entry is down, so a K in the result could only come from reading past the length.
  std::vector<uint8_t> keys(SDL_SCANCODE_K, 1);  // K itself lies just past the end
  const std::bitset<256> held = platform::KeysHeld(keys.data(), static_cast<int>(keys.size()));
  EXPECT_FALSE(held['K']);
  EXPECT_TRUE(held['J']);
}

TEST(VirtualKeyOfScancode, GivesTheKeyHandlersCodes) {
  struct Row {
    SDL_Scancode code;
    uint16_t vk;
  };
  // Several keys may share a code, as both Enter keys give 13 and both keypad plus and equals give
  // 107. A key without a code gives 0.
  const Row rows[] = {
      {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27},
      {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_A, 65},        {SDL_SCANCODE_F2, 113},
      {SDL_SCANCODE_KP_8, 104},  {SDL_SCANCODE_LCTRL, 0},     {SDL_SCANCODE_DELETE, 46},
      {SDL_SCANCODE_TAB, 9},     {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_EQUALS, 107},
      {SDL_SCANCODE_MINUS, 109}, {SDL_SCANCODE_HOME, 36}};
  for (const Row& row : rows) {
    EXPECT_EQ(platform::VirtualKeyOfScancode(row.code), row.vk) << SDL_GetScancodeName(row.code);
  }
}

TEST(InputDevices, WithoutAControllerTheControllerSetStaysEmpty) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    // The inner block destroys the devices before SDL_QuitSubSystem below it.
    platform::InputDevices devices;
    devices.StartControllers();
    // Removing a device that is not the one in use changes nothing.
    devices.DeviceRemoved(12345);
    const platform::DeviceReading reading = devices.Read();
    // A machine running the tests may have a real controller attached, so the empty reading is
    // only required when none was found.
    if (!devices.HasController()) {
      EXPECT_FALSE(reading.controller.has_value());
    }
    EXPECT_TRUE(reading.keysHeld.none()) << "no key is down on the dummy video driver";
    EXPECT_TRUE(reading.keysPressed.none());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(InputDevices, AKeyTappedBetweenTwoReadingsIsInTheNextReadingOnly) {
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
    // SDL copies a pushed event, so the same struct serves again; the scancode is still K, which
    // makes this K's release.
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
    platform::DeviceReading reading = devices.Read();
    EXPECT_EQ(reading.keysPressed, Codes({'K'}));
    // Pushing an event does not change SDL's own keyboard state, so K shows up as pressed without
    // ever being held.
    EXPECT_TRUE(reading.keysHeld.none());
    reading = devices.Read();
    EXPECT_TRUE(reading.keysPressed.none()) << "a tap counts once";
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
  // Runs even when an ASSERT in SetUp failed, so it must cope with no handles and an empty
  // devices_.
  void TearDown() override {
    for (SDL_Joystick* handle : handles_) {
      SDL_JoystickClose(handle);
    }
    // Detaching index 0 moves the next device down to it, so the loop goes on at 0 until no
    // virtual device is left there.
    while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) {
      SDL_JoystickDetachVirtual(0);
    }
    devices_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Plugs in a virtual device and tells the devices, as the event pump does; gives its handle.
  SDL_Joystick* Plug(SDL_JoystickType type, int axes, int buttons) {
    // SDL uses two numbers for a device: the index, which shifts as others go and which
    // DeviceAdded takes, and the instance id, which stays and which DeviceRemoved takes.
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    devices_->DeviceAdded(index);
    // The test's own handle is what the SDL_JoystickSetVirtual calls need; TearDown closes it,
    // even after an Unplug.
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    handles_.push_back(handle);
    return handle;
  }
  void Unplug(SDL_Joystick* handle) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    // The index from plugging in may be stale by now, so the device is found again by its instance
    // id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    devices_->DeviceRemoved(id);
  }
  std::optional<platform::ControllerReading> Controller() {
    // Values set on a virtual joystick reach its state only at an update, and no event pump runs
    // here to cause one.
    SDL_JoystickUpdate();
    return devices_->Read().controller;
  }
  // Bit n of buttons stands for button n; fields not set here, such as padDown, keep their
  // defaults.
  static platform::ControllerReading Reading(int32_t x, int32_t y, uint32_t buttons) {
    platform::ControllerReading r;
    r.x = x;
    r.y = y;
    r.buttons = buttons;
    return r;
  }

  // Optional, so that it can be built after SDL's video starts and destroyed before it quits.
  std::optional<platform::InputDevices> devices_;
  std::vector<SDL_Joystick*> handles_;
};

TEST_F(VirtualControllers, AGameControllerGivesSouthEastAndTheLeftStickAndPad) {
  SDL_Joystick* pad =
      Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX);
  ASSERT_TRUE(devices_->HasController());
  EXPECT_EQ(Controller(), Reading(0, 0, 0));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  EXPECT_EQ(Controller(), Reading(0, 0, 0b11)) << "south is button 1, east button 2";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 16384);
  EXPECT_EQ(Controller(), Reading(-32768, 16384, 0));
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  // The pad's down shows twice, as its button bit (12, so 4096) and as padDown, while the stick's
  // y stays 0.
  platform::ControllerReading down = Reading(0, 0, 1u << SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  down.padDown = true;
  EXPECT_EQ(Controller(), down);
}

TEST_F(VirtualControllers, AJoystickWithoutMappingIsReadRaw) {
  SDL_Joystick* stick = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4);
  ASSERT_TRUE(devices_->HasController());
  SDL_JoystickSetVirtualAxis(stick, 0, 32767);
  SDL_JoystickSetVirtualAxis(stick, 1, -20000);
  SDL_JoystickSetVirtualButton(stick, 3, 1);
  // Axes 0 and 1 become x and y unscaled, and button 3 becomes bit 3, the value 8.
  EXPECT_EQ(Controller(), Reading(32767, -20000, 1u << 3));
}

TEST_F(VirtualControllers, TheFirstStaysInUseAndTheNextIsTakenWhenItGoes) {
  SDL_Joystick* first = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2);
  SDL_Joystick* second = Plug(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2);
  // Held from before the switch, so the takeover must read the button's present state and not wait
  // for a new press.
  SDL_JoystickSetVirtualButton(second, 1, 1);
  EXPECT_EQ(Controller(), Reading(0, 0, 0)) << "the second is not read while the first is there";
  Unplug(first);
  ASSERT_TRUE(devices_->HasController());
  EXPECT_EQ(Controller(), Reading(0, 0, 1u << 1)) << "the second took over";
  Unplug(second);
  EXPECT_FALSE(devices_->HasController());
  EXPECT_EQ(Controller(), std::nullopt);
}

}  // namespace
