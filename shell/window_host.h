#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events.h"
#include "platform/input_devices.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "shell/host.h"
#include "shell/message_box.h"

namespace platform {
class Font;
}

// The host of a session in the real window: SDL's clock, the window's events (waiting asleep
// until the next tick is due), the keyboard and the first controller, full screen, and the
// program's boxes drawn over the last picture shown.
namespace shell {

// The window's caption: a one-line credit of the game.
inline constexpr std::string_view kCaption = "scrollin - a winter jump-and-shoot game, made with SDL2";

class WindowHost final : public Clock,
                         public EventSource,
                         public InputDevices,
                         public WindowControl {
 public:
  // Starts SDL's video and opens the window hidden. Throws std::runtime_error without a display.
  WindowHost();
  ~WindowHost() override;

  void Show() { window_.Show(); }

  // Every picture the presentation presents comes here and is shown at once.
  void ShowFrame(const platform::Surface& picture);
  // The font of the boxes' texts (null: boxes without text).
  void SetFont(platform::Font* font) { font_ = font; }
  // Called right after each switch with the picture depth of the new mode (16 full screen,
  // 32 in the window), so that the presentation restarts its surface.
  std::function<void(int bits)> onScreenMode;

  // Clock
  int64_t NowMs() const override;
  // EventSource
  std::optional<HostEvent> NextEvent(int64_t deadlineMs) override;
  // InputDevices
  void Sample(game::InputStates& keyboard, game::InputStates& joystick) override;
  // WindowControl
  void ToggleFullScreen() override;
  void ShowBox(BoxKind kind, std::string_view title, std::string_view text) override;
  void HideBox() override;
  bool HitsBoxButton(int32_t x, int32_t y) const override;

  bool FullScreen() const { return window_.FullScreen(); }

 private:
  void Redraw();

  platform::VideoSystem video_;
  platform::Window window_;
  platform::InputDevices devices_;
  platform::EventPump pump_{window_, devices_};
  platform::Surface frame_;     // the last picture presented
  platform::Surface composed_;  // that picture with the open box on it
  std::optional<BoxLayout> box_;
  platform::Font* font_ = nullptr;
};

}  // namespace shell
