// The window's key events, from SDL's queue under the dummy video driver.
#include "platform/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

void PushKeyDown(SDL_Scancode code, bool repeat) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.keysym.mod = code == SDL_SCANCODE_RETURN ? KMOD_LALT : KMOD_NONE;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A held key sends the keyboard's repeats after its first key-down; each would switch the sound
// or the screen again. Only the first one is an event, and only it is a press for the devices.
TEST(EventPump, AHeldKeyIsOneKeyDownWhateverTheKeyboardRepeats) {
  platform::VideoSystem video;
  platform::InputDevices devices;
  platform::EventPump pump(nullptr, devices);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  PushKeyDown(SDL_SCANCODE_M, false);
  for (int i = 0; i < 5; ++i) {
    PushKeyDown(SDL_SCANCODE_M, true);
  }
  PushKeyDown(SDL_SCANCODE_RETURN, false);  // Alt+Enter
  PushKeyDown(SDL_SCANCODE_RETURN, true);
  PushKeyDown(SDL_SCANCODE_RETURN, true);

  // Each look takes at most one event from the queue.
  std::vector<platform::WindowEvent> events;
  for (int i = 0; i < 20; ++i) {
    if (std::optional<platform::WindowEvent> e = pump.Wait(0)) {
      events.push_back(*e);
    }
  }
  ASSERT_EQ(events.size(), 2u) << "a repeat came through as a key-down";
  EXPECT_EQ(events[0].kind, platform::WindowEvent::Kind::KeyDown);
  EXPECT_EQ(events[0].key, 77);
  EXPECT_EQ(events[1].key, 13);
  EXPECT_TRUE(events[1].alt);
  // The press went to the devices once, and so into the next reading.
  EXPECT_TRUE(devices.Read().keysPressed.test(77));
}

// What the level editor reads besides the game: Ctrl with a key, a button's release, and the
// wheel in the sign the editor scrolls by (away from the player positive, a flipped wheel turned
// back, a tilt to the right the same as a notch towards the player).
TEST(EventPump, GivesCtrlTheButtonsReleaseAndTheWheel) {
  platform::VideoSystem video;
  platform::InputDevices devices;
  platform::EventPump pump(nullptr, devices);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  using Kind = platform::WindowEvent::Kind;
  struct Row {
    const char* name;
    SDL_Event sdl;
    Kind kind;
    bool ctrl;
    bool secondary;
    int32_t wheel;
  };
  const auto key = [](SDL_Scancode code, uint16_t mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
  };
  const auto button = [](uint8_t which) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = 30;
    e.button.y = 40;
    return e;
  };
  const auto wheel = [](int32_t x, int32_t y, uint32_t direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
  };
  const Row rows[] = {
      {"Ctrl+Z", key(SDL_SCANCODE_Z, KMOD_LCTRL), Kind::KeyDown, true, false, 0},
      {"right Ctrl+S", key(SDL_SCANCODE_S, KMOD_RCTRL), Kind::KeyDown, true, false, 0},
      {"Z alone", key(SDL_SCANCODE_Z, KMOD_NONE), Kind::KeyDown, false, false, 0},
      {"left button up", button(SDL_BUTTON_LEFT), Kind::MouseUp, false, false, 0},
      {"right button up", button(SDL_BUTTON_RIGHT), Kind::MouseUp, false, true, 0},
      {"wheel away", wheel(0, 2, SDL_MOUSEWHEEL_NORMAL), Kind::Wheel, false, false, 2},
      {"wheel towards", wheel(0, -1, SDL_MOUSEWHEEL_NORMAL), Kind::Wheel, false, false, -1},
      {"flipped wheel", wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED), Kind::Wheel, false, false, -1},
      {"tilt right", wheel(1, 0, SDL_MOUSEWHEEL_NORMAL), Kind::Wheel, false, false, -1},
  };
  for (const Row& row : rows) {
    SDL_Event e = row.sdl;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // A look takes one event at most; one of SDL's own that is no window event leaves it empty.
    std::optional<platform::WindowEvent> got;
    for (int look = 0; look < 20 && !got; ++look) {
      got = pump.Wait(0);
    }
    ASSERT_TRUE(got.has_value()) << row.name;
    EXPECT_EQ(got->kind, row.kind) << row.name;
    EXPECT_EQ(got->ctrl, row.ctrl) << row.name;
    EXPECT_EQ(got->secondary, row.secondary) << row.name;
    EXPECT_EQ(got->wheel, row.wheel) << row.name;
    if (row.kind == Kind::MouseUp) {
      EXPECT_EQ(got->x, 30) << row.name;
      EXPECT_EQ(got->y, 40) << row.name;
    }
  }
}

}  // namespace
