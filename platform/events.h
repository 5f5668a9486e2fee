#pragma once

#include <cstdint>
#include <optional>

#include "platform/input_devices.h"
#include "platform/window.h"

// The window's events as the game sees them, from SDL's queue. Controllers coming and going are
// handed to the input devices on the way; events the game has no use for are passed over.
namespace platform {

struct WindowEvent {
  enum class Kind : uint8_t {
    KeyDown,
    MouseDown,
    MouseUp,
    MouseMove,
    Wheel,
    Close,
    FocusGained,
    FocusLost
  };
  Kind kind = Kind::Close;
  uint16_t key = 0;  // KeyDown: virtual-key code
  bool alt = false;  // KeyDown: Alt held, as the event carried it
  int32_t x = 0;     // mouse: picture pixels (scaled back from the window in both modes)
  int32_t y = 0;
  bool secondary = false;  // MouseDown, MouseUp: the right button
  bool ctrl = false;       // KeyDown: Ctrl held
  int32_t wheel = 0;       // Wheel: notches, positive away from the player (or tilted left)
};

class EventPump {
 public:
  // `window` may be null until the window exists; its size changes are then not followed.
  EventPump(Window* window, InputDevices& devices) : window_(window), devices_(devices) {}
  void SetWindow(Window* window) { window_ = window; }

  // The next event, waiting (asleep) up to `timeoutMs` ms; a negative timeout waits without
  // limit, 0 only looks. nullopt when the time has passed with no event.
  std::optional<WindowEvent> Wait(int64_t timeoutMs);

 private:
  std::optional<WindowEvent> Translate(const void* sdlEvent);
  // A mouse event at window pixel (x, y), in picture pixels.
  WindowEvent Mouse(WindowEvent::Kind kind, int32_t x, int32_t y) const;

  Window* window_;
  InputDevices& devices_;
};

}  // namespace platform
