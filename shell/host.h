#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "game/services.h"
#include "game/types.h"
#include "shell/input_rule.h"
#include "shell/settings.h"

// What the main window's logic needs from whoever hosts it: a clock, a stream of window events,
// the raw input devices and a few window controls. The SDL window provides them for play; a
// headless run provides them from a replay file on a virtual clock. Nothing here knows SDL.
namespace shell {

// Milliseconds on a monotonic clock with an arbitrary origin. Timers, pacing and the frame-rate
// figure read only this clock, so a virtual clock makes a run independent of the machine.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
};

// No timer is running: wait for an event with no deadline.
constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();

// Windows virtual-key codes of the keys the key handler tests.
constexpr uint16_t kKeyEnter = 13;
constexpr uint16_t kKeyEsc = 27;
constexpr uint16_t kKeySpace = 32;
constexpr uint16_t kKeyM = 77;
constexpr uint16_t kKeyTab = 9;
constexpr uint16_t kKeyLeft = 37;
constexpr uint16_t kKeyUp = 38;
constexpr uint16_t kKeyRight = 39;
constexpr uint16_t kKeyDown = 40;

enum class EventKind : uint8_t {
  KeyDown,      // key: virtual-key code (13 Enter, 27 Esc, 32 Space, others as they come); alt: Alt
                // held
  MouseDown,    // any button, at (x, y) in surface pixels
  MouseUp,      // a button let go at (x, y); the game itself has no use for it
  MouseMove,    // pointer now at (x, y) in surface pixels
  Wheel,        // the mouse wheel turned by `wheel` notches, the pointer at (x, y); the game
                // itself has no use for it
  Close,        // the window's close box or the system's close command: the program ends
  Activated,    // the window became the foreground window
  Deactivated,  // another window is in front
  CloseBox,     // the open message box is closed with OK (a replay's `close` line); a
                // question box takes it as No
  Answer,       // the open question box is answered: key 1 yes, 0 no (a replay's `answer` line)
  Stop,         // the host ends the run (a replay's end, a tick limit); not a quit of the game
};

struct HostEvent {
  EventKind kind = EventKind::Stop;
  uint16_t key = 0;
  bool alt = false;
  int32_t x = 0;
  int32_t y = 0;
  bool secondary = false;  // MouseDown, MouseUp: the right button
  bool ctrl = false;       // KeyDown: Ctrl held
  int32_t wheel = 0;       // Wheel: notches, positive away from the player
};

// The window's events in the order they happened.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next event, waiting for one until `deadlineMs` on the loop's clock at most (kNoDeadline:
  // no limit). nullopt once the deadline has come with no event. A virtual clock moves to the
  // deadline instead of waiting. A source that will never deliver anything more returns Stop.
  virtual std::optional<HostEvent> NextEvent(int64_t deadlineMs) = 0;
};

// The raw devices: what the keyboard and the first controller hold now, before the foreground
// rule (the main window applies that). Both sets arrive cleared.
class InputDevices {
 public:
  virtual ~InputDevices() = default;
  virtual void Sample(game::InputStates& keyboard, game::InputStates& joystick) = 0;
  // The key table the keyboard is read by from now on (the player's keys).
  virtual void SetKeyAssignments(const KeyAssignments& /*assigns*/) {}
};

enum class BoxKind : uint8_t {
  Message,      // ShowMessage: OK box titled with the program's name
  Information,  // ShowInformation: titled "Information"
  Error,        // an error raised in a handler: runs no frame ticks behind it
  Question,     // Loop::Ask: Yes and No instead of OK
};

// The window as the main window's logic sees it.
class WindowControl {
 public:
  virtual ~WindowControl() = default;
  // Switches between the window and full screen; the presentation restarts its surface.
  virtual void ToggleFullScreen() = 0;
  // Draws a modal box (title, text, an OK button) over the last presented frame until HideBox.
  virtual void ShowBox(BoxKind kind, std::string_view title, std::string_view text) = 0;
  virtual void HideBox() = 0;
  // Whether a press at surface pixel (x, y) lies on the open box's OK button.
  virtual bool HitsBoxButton(int32_t x, int32_t y) const = 0;
  // A box with two answers instead of OK; `yesFocused` marks the one Enter takes. Shown again
  // whenever the focus moves. A window that draws nothing shows it as a plain box.
  virtual void ShowQuestion(std::string_view title, std::string_view text, std::string_view /*yes*/,
                            std::string_view /*no*/, bool /*yesFocused*/) {
    ShowBox(BoxKind::Question, title, text);
  }
  // The answer a press at surface pixel (x, y) gives in the open question box: 1 yes, 0 no, -1
  // neither.
  virtual int AnswerAt(int32_t /*x*/, int32_t /*y*/) const { return -1; }
  // The largest window, as a multiple of the picture, that fits the desktop; a host without one
  // offers every size the settings allow.
  virtual int32_t LargestWindowScale() const { return kMaxWindowScale; }
  // Shows or takes away the sign over the frozen game while another window is in front; an open
  // box covers it. A window that draws nothing ignores it.
  virtual void ShowPaused(bool /*paused*/) {}
  // Whether the mouse pointer shows in full screen (the level editor's, not the game's).
  virtual void ShowPointerInFullScreen(bool /*shown*/) {}
};

// Hooks for a host that watches the loop (the headless runner, a recorder). Every method has an
// empty default, so a host overrides only what it needs.
class LoopObserver {
 public:
  virtual ~LoopObserver() = default;
  // Around every tick of the three timers; `tick` counts ticks before this one (0 the first).
  virtual void BeforeTick(game::TimerId /*timer*/, uint64_t /*tick*/) {}
  virtual void AfterTick(game::TimerId /*timer*/, uint64_t /*tick*/) {}
  // A host event about to be handled (not CloseBox or Stop).
  virtual void OnEvent(const HostEvent& /*event*/) {}
  virtual void OnBoxOpened(BoxKind /*kind*/, std::string_view /*text*/) {}
  // The box was closed with OK (click, key or CloseBox); not when the program quit under it.
  virtual void OnBoxClosed(BoxKind /*kind*/) {}
  // The question box was answered (instead of OnBoxClosed).
  virtual void OnBoxAnswered(bool /*yes*/) {}
  // The input sets the main window sampled, after the foreground rule.
  virtual void OnSample(const game::InputStates& /*keyboard*/,
                        const game::InputStates& /*joystick*/) {}
  // The program ends by itself (the menu's quit or the window's close).
  virtual void OnQuit() {}
};

}  // namespace shell
