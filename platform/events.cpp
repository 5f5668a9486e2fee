/*
 * Turns SDL's event queue into the few window events the game acts on. Wait pulls one SDL event at
 * a time and passes it to Translate, which either builds a WindowEvent or deals with the event
 * itself and returns nullopt. Resizes, repaints and controller changes end there, as calls on the
 * window or the input devices, and Wait goes on with the time left.
 */
#include "platform/events.h"

#include <SDL.h>

#include <algorithm>

#include "platform/clock.h"

namespace platform {

// The deadline is fixed once, so events that Translate swallows use up the timeout instead of
// restarting it.
std::optional<WindowEvent> EventPump::Wait(int64_t timeoutMs) {
  const int64_t deadline = timeoutMs < 0 ? -1 : MonotonicMs() + timeoutMs;
  for (;;) {
    int wait = -1;
    if (deadline >= 0) {
      // The cap of 1 << 30 ms, about 12 days, keeps the value within an int. A longer timeout is
      // served in several rounds.
      wait = static_cast<int>(std::clamp<int64_t>(deadline - MonotonicMs(), 0, 1 << 30));
    }
    SDL_Event e;
    const int got = wait < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, wait);
    if (got == 0) {
      // With no deadline, 0 from SDL_WaitEvent means an error, so waiting again would not help.
      if (wait < 0 || MonotonicMs() >= deadline) {
        return std::nullopt;
      }
      continue;
    }
    if (std::optional<WindowEvent> event = Translate(&e)) {
      return event;
    }
    if (deadline >= 0 && MonotonicMs() >= deadline) {
      return std::nullopt;
    }
  }
}

// Without a window the coordinates stay in window pixels.
WindowEvent EventPump::Mouse(WindowEvent::Kind kind, int32_t x, int32_t y) const {
  if (window_ != nullptr) {
    window_->ToPicture(x, y);
  }
  return WindowEvent{kind, 0, false, x, y};
}

std::optional<WindowEvent> EventPump::Translate(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  using Kind = WindowEvent::Kind;
  switch (e.type) {
    case SDL_QUIT:
      return WindowEvent{Kind::Close};
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // By default SDL follows the closing of its last window with SDL_QUIT, so Close can arrive
        // twice.
        case SDL_WINDOWEVENT_CLOSE:
          return WindowEvent{Kind::Close};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return WindowEvent{Kind::FocusGained};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return WindowEvent{Kind::FocusLost};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (window_ != nullptr) {
            window_->FitPicture();
          }
          return std::nullopt;
        case SDL_WINDOWEVENT_EXPOSED:
          if (window_ != nullptr) {
            window_->Refresh();
          }
          return std::nullopt;
        default:
          return std::nullopt;
      }
    case SDL_KEYDOWN: {
      // One event per press: the keyboard's own repeat would switch a held M or Alt+Enter back
      // and forth many times a second. What repeats while held (the menu cursor) counts samples.
      if (e.key.repeat != 0) {
        return std::nullopt;
      }
      WindowEvent event{Kind::KeyDown};
      // The scancode is the key's place on the keyboard, so the player's layout does not change
      // it.
      event.key = VirtualKeyOfScancode(e.key.keysym.scancode);
      event.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      event.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      devices_.KeyPressed(event.key);
      return event;
    }
    case SDL_MOUSEBUTTONDOWN: {
      WindowEvent event = Mouse(Kind::MouseDown, e.button.x, e.button.y);
      event.secondary = e.button.button == SDL_BUTTON_RIGHT;
      return event;
    }
    case SDL_MOUSEBUTTONUP: {
      WindowEvent event = Mouse(Kind::MouseUp, e.button.x, e.button.y);
      event.secondary = e.button.button == SDL_BUTTON_RIGHT;
      return event;
    }
    case SDL_MOUSEWHEEL: {
      // The wheel carries no position: the pointer's last one goes with it.
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      WindowEvent event = Mouse(Kind::Wheel, x, y);
      const int32_t sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      // A horizontal wheel (or tilt) to the right scrolls the same way as a notch towards the
      // player.
      event.wheel = sign * (e.wheel.y != 0 ? e.wheel.y : -e.wheel.x);
      return event;
    }
    case SDL_MOUSEMOTION:
      return Mouse(Kind::MouseMove, e.motion.x, e.motion.y);
    case SDL_JOYDEVICEADDED:
      // SDL gives a device index here, but an instance id on removal; the two numbers are not
      // interchangeable.
      devices_.DeviceAdded(e.jdevice.which);
      return std::nullopt;
    case SDL_JOYDEVICEREMOVED:
      devices_.DeviceRemoved(e.jdevice.which);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace platform
