/*
 * Runs a session in one real window: it opens the window lazily, turns its events into the
 * program's own, passes pictures to it and lays boxes or a paused sign over them. OpenWindow is
 * the single place that builds the window, and the calls that cannot do without one go through it
 * first; the rest check for null. Settings that arrive earlier are kept in members and applied at
 * opening, except full screen, which waits for the first Show. The window has one overlay, shared
 * by the box and the paused sign, and the box takes precedence.
 */
#include "shell/window_host.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "platform/font.h"
#include "present/text_catalogue.h"

namespace shell {

namespace {

// The application icon, as the desktop shows it, made by tools/icons.
constexpr int kWindowIconSize = 32;
// Four bytes a pixel, 32 * 32 * 4 = 4096 in all; an include with more values fails to compile,
// while one with fewer leaves the rest zero.
constexpr uint8_t kWindowIcon[kWindowIconSize * kWindowIconSize * 4] = {
#include "shell/window_icon.inc"
};

}  // namespace

// The variable only has to exist; even an empty value turns the report on.
WindowHost::WindowHost()
    : reportFirstFrame_(std::getenv("SCROLLIN_FIRST_FRAME_REPORT") != nullptr) {}

// Only stores the choice for OpenWindow to read, so it has to come before the first call that
// opens the window; path and scale are not applied to a window already open.
void WindowHost::ChooseWindow(platform::PresentPath path, const platform::WindowSetup& setup) {
  path_ = path;
  setup_ = setup;
}

void WindowHost::OpenWindow() {
  if (window_ != nullptr) {
    return;
  }
  // Tested apart from the window: if making the window throws, the video stays up and the next
  // attempt reuses it.
  if (!video_) {
    video_.emplace();
  }
  window_ = std::make_unique<platform::Window>(
      std::string(present::Say(language_, present::Text::Caption)), path_, setup_.scale);
  window_->SetIcon(kWindowIcon, kWindowIconSize);
  window_->SetScaling(setup_.scaling);
  pump_.SetWindow(window_.get());
  window_->SetPointerInFullScreen(pointerInFullScreen_);
  fullScreenAtShow_ = setup_.fullScreen;
}

void WindowHost::Show() {
  OpenWindow();
  const bool first = !shown_;
  shown_ = true;
  window_->Raise();
  // Said on the first Show only, when the window came out smaller than the scale asked for.
  if (first && setup_.sayIfLowered && setup_.scale > window_->Scale()) {
    std::fprintf(stderr,
                 "scrollin: a window %d times the picture does not fit the screen; it is %d "
                 "times\n",
                 setup_.scale, window_->Scale());
  }
  // The flag is cleared before the switch, so later calls, such as the one each box makes, do not
  // force full screen again.
  if (fullScreenAtShow_) {
    fullScreenAtShow_ = false;
    SetFullScreen(true);
  }
}

void WindowHost::SetLanguage(present::Language language) {
  language_ = language;
  if (window_ != nullptr) {
    window_->SetCaption(std::string(present::Say(language, present::Text::Caption)));
  }
  // The sign's text is already drawn into its picture, so a new language means drawing it anew.
  if (!pausedPicture_.Empty()) {
    ShowPaused(true);
  }
}

void WindowHost::SetFullScreen(bool on) {
  OpenWindow();
  if (window_->FullScreen() != on) {
    ToggleFullScreen();
  }
}

void WindowHost::SetWindowScale(int32_t scale) {
  OpenWindow();
  window_->SetScale(scale);
}

void WindowHost::SetScaling(platform::FullscreenScaling scaling) {
  OpenWindow();
  window_->SetScaling(scaling);
}

int32_t WindowHost::LargestWindowScale() const {
  return window_ != nullptr ? window_->LargestScale() : 1;
}

WindowHost::~WindowHost() = default;

int64_t WindowHost::NowMs() const { return platform::MonotonicMs(); }

std::optional<HostEvent> WindowHost::NextEvent(int64_t deadlineMs) {
  // A deadline of 1025 at time 1000 waits 25 ms, and one already past waits 0 instead of a
  // negative time. No deadline is passed on as -1, which the clamp to 0 would otherwise swallow.
  const int64_t timeout =
      deadlineMs == kNoDeadline ? -1 : std::max<int64_t>(0, deadlineMs - NowMs());
  const std::optional<platform::WindowEvent> e = pump_.Wait(timeout);
  if (!e) {
    return std::nullopt;
  }
  using Kind = platform::WindowEvent::Kind;
  // The HostEvent fields are filled by position: kind, key, alt, x, y, secondary, ctrl, wheel.
  // Reordering them in the struct would break these lines.
  switch (e->kind) {
    case Kind::KeyDown:
      return HostEvent{EventKind::KeyDown, e->key, e->alt, 0, 0, false, e->ctrl};
    case Kind::MouseDown:
      return HostEvent{EventKind::MouseDown, 0, false, e->x, e->y, e->secondary};
    case Kind::MouseUp:
      return HostEvent{EventKind::MouseUp, 0, false, e->x, e->y, e->secondary};
    case Kind::MouseMove:
      return HostEvent{EventKind::MouseMove, 0, false, e->x, e->y};
    case Kind::Wheel:
      return HostEvent{EventKind::Wheel, 0, false, e->x, e->y, false, false, e->wheel};
    case Kind::Close:
      return HostEvent{EventKind::Close};
    case Kind::FocusGained:
      return HostEvent{EventKind::Activated};
    case Kind::FocusLost:
      return HostEvent{EventKind::Deactivated};
  }
  return std::nullopt;
}

void WindowHost::Sample(game::InputStates& keyboard, game::InputStates& joystick) {
  StatesOf(devices_.Read(), assigns_, keyboard, joystick);
}

void WindowHost::ToggleFullScreen() {
  OpenWindow();
  window_->SetFullScreen(!window_->FullScreen());
  // The window is asked again after the switch, so the depth reported follows the mode it is
  // really in.
  if (onScreenMode) {
    onScreenMode(window_->FullScreen() ? 16 : 32);
  }
}

void WindowHost::ShowFrame(const platform::Surface& picture) {
  OpenWindow();
  window_->Display(picture);
  if (reportFirstFrame_) {
    reportFirstFrame_ = false;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::fprintf(stderr, "first frame %lld %.0f %s\n", static_cast<long long>(ms),
                 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC,
                 window_->UsesSurface() ? "window-surface" : "renderer");
  }
  // After the picture: looking for controllers reads the device folders, and nothing needs
  // them before the first tick that reads input.
  devices_.StartControllers();
}

void WindowHost::ShowBox(BoxKind, std::string_view title, std::string_view text) {
  PutBox(title, text, {"OK"}, 0);
}

void WindowHost::ShowQuestion(std::string_view title, std::string_view text, std::string_view yes,
                              std::string_view no, bool yesFocused) {
  PutBox(title, text, {yes, no}, yesFocused ? 0 : 1);
}

// PutBox gets yes as button 0 and no as button 1, which become 1 and 0 here; -1 means no question
// is open or the point is on neither button.
int WindowHost::AnswerAt(int32_t x, int32_t y) const {
  if (!box_ || box_->buttons.size() != 2) {
    return -1;
  }
  const int button = ButtonAt(*box_, x, y);
  return button < 0 ? -1 : button == 0 ? 1 : 0;
}

void WindowHost::PutBox(std::string_view title, std::string_view text,
                        const std::vector<std::string_view>& buttons, int focused) {
  platform::Font* font = fontSource_ ? fontSource_() : nullptr;
  // Without a font each byte counts as 6 pixels, so "OK" is 12 wide, and a line is 13 high; the
  // box still gets a size and buttons that can be clicked.
  MeasureText measure = [font](std::string_view s) {
    return font != nullptr ? font->Measure(s).width : static_cast<int32_t>(s.size()) * 6;
  };
  box_ =
      LayoutBox(title, text, measure, font != nullptr ? font->LineHeight() : 13, buttons, focused);
  const game::TRect& b = box_->box;
  boxPicture_ = platform::Surface::Create(b.right - b.left, b.bottom - b.top, 32);
  DrawBox(boxPicture_, {b.left, b.top}, *box_, font);
  // Opens the window if a box comes before any picture; the overlay call below relies on that. The
  // overlay is given a pointer to the member picture, not to a local one.
  Show();
  window_->SetOverlay(&boxPicture_, b.left, b.top);
}

void WindowHost::HideBox() {
  box_.reset();
  if (window_ != nullptr) {
    window_->SetOverlay(nullptr, 0, 0);
  }
  // The box took the overlay from the paused sign, so a sign still in force is put back.
  if (!pausedPicture_.Empty()) {
    ShowPaused(true);
  }
}

// A non-empty pausedPicture_ is what records that the sign is in force. With a box open the sign
// is still made or dropped, but the overlay is left alone, and HideBox shows the sign later if it
// remains.
void WindowHost::ShowPaused(bool paused) {
  if (!paused) {
    const bool showing = !pausedPicture_.Empty();
    pausedPicture_ = platform::Surface();
    if (showing && !box_ && window_ != nullptr) {
      window_->SetOverlay(nullptr, 0, 0);
    }
    return;
  }
  // The game's own text style: black on white in a box with a one-pixel black border.
  constexpr int32_t kPad = 8;
  const std::string_view text = present::Say(language_, present::Text::Paused);
  platform::Font* font = fontSource_ ? fontSource_() : nullptr;
  const platform::TextExtent size =
      font != nullptr ? font->Measure(text) : platform::TextExtent{60, 13};
  pausedPicture_ = platform::Surface::Create(size.width + 2 * kPad, size.height + 2 * kPad, 32);
  pausedPicture_.Fill({0, 0, 0});
  pausedPicture_.FillRect({1, 1, pausedPicture_.Width() - 1, pausedPicture_.Height() - 1},
                          {255, 255, 255});
  if (font != nullptr) {
    font->Draw(pausedPicture_, kPad, kPad, text);
  }
  if (!box_ && window_ != nullptr) {
    window_->SetOverlay(&pausedPicture_, (game::kScreenWidth - pausedPicture_.Width()) / 2,
                        (game::kScreenHeight - pausedPicture_.Height()) / 2);
  }
}

void WindowHost::ShowPointerInFullScreen(bool shown) {
  pointerInFullScreen_ = shown;
  if (window_ != nullptr) {
    window_->SetPointerInFullScreen(shown);
  }
}

// Only for boxes with a single button; questions have two and are answered through AnswerAt.
bool WindowHost::HitsBoxButton(int32_t x, int32_t y) const {
  return box_ && box_->buttons.size() == 1 && ButtonAt(*box_, x, y) == 0;
}

}  // namespace shell
