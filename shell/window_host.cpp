#include "shell/window_host.h"

#include "platform/clock.h"
#include "platform/font.h"

namespace shell {

namespace {

void CopyPicture(platform::Surface& to, const platform::Surface& from) {
  if (to.Empty() || !to.SameFormat(from) || to.Width() != from.Width() ||
      to.Height() != from.Height()) {
    to = platform::Surface::Create(from.Width(), from.Height(), from.BitsPerPixel());
  }
  platform::CopyKeyed(to, 0, 0, from, {0, 0, from.Width(), from.Height()}, std::nullopt);
}

}  // namespace

WindowHost::WindowHost() : window_(std::string(kCaption)) {}

WindowHost::~WindowHost() = default;

int64_t WindowHost::NowMs() const { return platform::MonotonicMs(); }

std::optional<HostEvent> WindowHost::NextEvent(int64_t deadlineMs) {
  const int64_t timeout =
      deadlineMs == kNoDeadline ? -1 : std::max<int64_t>(0, deadlineMs - NowMs());
  const std::optional<platform::WindowEvent> e = pump_.Wait(timeout);
  if (!e) {
    return std::nullopt;
  }
  using Kind = platform::WindowEvent::Kind;
  switch (e->kind) {
    case Kind::KeyDown:
      return HostEvent{EventKind::KeyDown, e->key, e->alt, 0, 0};
    case Kind::MouseDown:
      return HostEvent{EventKind::MouseDown, 0, false, e->x, e->y};
    case Kind::MouseMove:
      return HostEvent{EventKind::MouseMove, 0, false, e->x, e->y};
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
  devices_.Sample(keyboard, joystick);
}

void WindowHost::ToggleFullScreen() {
  window_.SetFullScreen(!window_.FullScreen());
  if (onScreenMode) {
    onScreenMode(window_.FullScreen() ? 16 : 32);
  }
}

void WindowHost::ShowFrame(const platform::Surface& picture) {
  CopyPicture(frame_, picture);
  Redraw();
}

void WindowHost::ShowBox(BoxKind, std::string_view title, std::string_view text) {
  MeasureText measure = [this](std::string_view s) {
    return font_ != nullptr ? font_->Measure(s).width : static_cast<int32_t>(s.size()) * 6;
  };
  box_ = LayoutBox(title, text, measure, font_ != nullptr ? font_->LineHeight() : 13);
  window_.Show();
  Redraw();
}

void WindowHost::HideBox() {
  box_.reset();
  Redraw();
}

bool WindowHost::HitsBoxButton(int32_t x, int32_t y) const {
  return box_ && game::PtInRect(box_->ok, {x, y});
}

void WindowHost::Redraw() {
  if (frame_.Empty()) {
    // Nothing presented yet (a box at start-up): a black picture under the box.
    frame_ = platform::Surface::Create(platform::Window::kWidth, platform::Window::kHeight, 32);
  }
  if (!box_) {
    window_.Display(frame_);
    return;
  }
  CopyPicture(composed_, frame_);
  DrawBox(composed_, *box_, font_);
  window_.Display(composed_);
}

}  // namespace shell
