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

}  // namespace
