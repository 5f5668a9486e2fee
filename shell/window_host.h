#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/input_devices.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "present/language.h"
#include "shell/host.h"
#include "shell/input_rule.h"
#include "shell/message_box.h"

namespace platform {
class Font;
}

// The host of a session in the real window: SDL's clock, the window's events (waiting asleep
// until the next tick is due), the keyboard and the first controller, full screen, and the
// program's boxes drawn over the last picture shown.
namespace shell {

class WindowHost final : public Clock,
                         public EventSource,
                         public InputDevices,
                         public WindowControl {
 public:
  WindowHost();
  ~WindowHost() override;

  // How the window is to be opened: presenting by `path`, sized by `setup` (full screen comes
  // with the first Show). SDL's video and the window start only when first needed, normally at
  // Show, after the game's start-up: the menu's first interval then runs out while the desktop
  // makes the window, and the first picture follows the window at once instead of an interval
  // after it.
  void ChooseWindow(platform::PresentPath path, const platform::WindowSetup& setup);
  // Opens the window if need be, shows it and brings it to the front. Throws std::runtime_error
  // when there is no display to open it on.
  void Show();

  // What the player's settings change while the game runs; each takes effect at once.
  void SetLanguage(present::Language language);  // the caption and the paused sign
  void SetFullScreen(bool on);
  void SetWindowScale(int32_t scale);  // in pictures, at least 1; full screen: on leaving it
  void SetScaling(platform::FullscreenScaling scaling);
  // The largest window scale the desktop has room for (1 before the window is open).
  int32_t LargestWindowScale() const override;

  // Every picture the presentation presents comes here and is shown at once.
  void ShowFrame(const platform::Surface& picture);
  // Where the font of the boxes' texts comes from, asked when a box or sign is drawn, so that
  // the font need not be open before the first picture (a null font: boxes without text).
  void SetFontSource(std::function<platform::Font*()> source) { fontSource_ = std::move(source); }
  // Called right after each switch with the picture depth of the new mode (16 full screen,
  // 32 in the window), so that the presentation restarts its surface.
  std::function<void(int bits)> onScreenMode;

  // Clock
  int64_t NowMs() const override;
  // EventSource
  std::optional<HostEvent> NextEvent(int64_t deadlineMs) override;
  // InputDevices
  void Sample(game::InputStates& keyboard, game::InputStates& joystick) override;
  void SetKeyAssignments(const KeyAssignments& assigns) override { assigns_ = assigns; }
  // WindowControl
  void ToggleFullScreen() override;
  void ShowBox(BoxKind kind, std::string_view title, std::string_view text) override;
  void HideBox() override;
  bool HitsBoxButton(int32_t x, int32_t y) const override;
  void ShowQuestion(std::string_view title, std::string_view text, std::string_view yes,
                    std::string_view no, bool yesFocused) override;
  int AnswerAt(int32_t x, int32_t y) const override;
  void ShowPaused(bool paused) override;
  void ShowPointerInFullScreen(bool shown) override;

  bool FullScreen() const { return window_ != nullptr && window_->FullScreen(); }
  bool WindowOpen() const { return window_ != nullptr; }

 private:
  // Starts SDL's video and opens the window as chosen, hidden, unless it is open.
  void OpenWindow();
  // Lays out, draws and lays over the picture a box with these buttons.
  void PutBox(std::string_view title, std::string_view text,
              const std::vector<std::string_view>& buttons, int focused);

  std::optional<platform::VideoSystem> video_;  // outlives every other SDL object of the host
  platform::PresentPath path_ = platform::PresentPath::Automatic;
  platform::WindowSetup setup_{1, false, {}};
  std::unique_ptr<platform::Window> window_;
  platform::InputDevices devices_;
  KeyAssignments assigns_ = kAssigns;  // what the keyboard is read by
  platform::EventPump pump_{nullptr, devices_};
  platform::Surface boxPicture_;  // the open box, laid over the picture
  std::optional<BoxLayout> box_;
  std::function<platform::Font*()> fontSource_;
  platform::Surface pausedPicture_;  // the paused sign while it shows, else empty
  present::Language language_ = present::Language::Czech;
  bool fullScreenAtShow_ = false;
  bool pointerInFullScreen_ = false;
  bool shown_ = false;
  // SCROLLIN_FIRST_FRAME_REPORT set: the wall-clock time of the first picture shown, the CPU
  // time the process had used by then (ms) and the way it was presented go to standard error (the
  // start-up figures of scripts/measure_shell.sh).
  bool reportFirstFrame_ = false;
};

}  // namespace shell
