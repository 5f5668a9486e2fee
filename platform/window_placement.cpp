#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

// Where the window stands and how large it is: its size in pictures on the usable area of its
// display, centred with its frame, and full screen.
namespace platform {

namespace {

// How long the first showing waits for the window manager's frame.
constexpr uint32_t kFrameWaitMs = 100;

}  // namespace

bool Window::RoomHere(Room& room) const {
  SDL_Rect usable{0, 0, kWidth, kHeight};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) {
    return false;
  }
  room = Room{usable.x, usable.y, usable.w, usable.h};
  // The window's frame takes its share of the usable area too.
  if (window_ == nullptr ||
      SDL_GetWindowBordersSize(window_, &room.top, &room.left, &room.bottom, &room.right) != 0) {
    room.top = room.left = room.bottom = room.right = 0;
  }
  return true;
}

int32_t Window::LargestScale() const {
  Room room;
  if (!RoomHere(room)) {
    return 1;
  }
  return LargestWindowScale(room.width - room.left - room.right,
                            room.height - room.top - room.bottom);
}

void Window::FitOnScreen() {
  if (fullScreen_) {
    return;
  }
  scale_ = std::clamp<int32_t>(scale_, 1, LargestScale());
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w != kWidth * scale_ || h != kHeight * scale_) {
    SDL_SetWindowSize(window_, kWidth * scale_, kHeight * scale_);
    w = kWidth * scale_;
    h = kHeight * scale_;
    FitPicture();
  }
  Room room;
  if (!RoomHere(room)) {
    return;
  }
  int x = 0;
  int y = 0;
  Centred(room, w, h, x, y);
  SDL_SetWindowPosition(window_, x, y);
}

void Window::Centred(const Room& room, int w, int h, int& x, int& y) {
  // SDL places the drawing area; the frame lies round it.
  x = room.x + std::max(0, (room.width - w - room.left - room.right) / 2) + room.left;
  y = room.y + std::max(0, (room.height - h - room.top - room.bottom) / 2) + room.top;
}

void Window::SetScale(int32_t scale) {
  scale_ = std::max<int32_t>(scale, 1);
  if (fullScreen_) {
    scale_ = std::min(scale_, LargestScale());
    savedW_ = kWidth * scale_;  // the size to come back to, in the middle
    savedH_ = kHeight * scale_;
    Room room;
    if (RoomHere(room)) {
      Centred(room, savedW_, savedH_, savedX_, savedY_);
    }
    return;
  }
  FitOnScreen();
}

void Window::Raise() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  if (!shown_) {
    shown_ = true;
    // Only once the window is mapped does the window manager tell how thick its frame is, a
    // moment later; a desktop without one never does. The events pumped meanwhile stay queued.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    const uint32_t start = SDL_GetTicks();
    while (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
           top + left + bottom + right == 0 && SDL_GetTicks() - start < kFrameWaitMs) {
      SDL_PumpEvents();
      SDL_Delay(2);
    }
    FitOnScreen();
  }
}

void Window::SetFullScreen(bool on) {
  if (on == fullScreen_) {
    return;
  }
  if (on) {
    SDL_GetWindowPosition(window_, &savedX_, &savedY_);
    SDL_GetWindowSize(window_, &savedW_, &savedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(pointerInFullScreen_ ? SDL_ENABLE : SDL_DISABLE);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, savedW_, savedH_);
    SDL_SetWindowPosition(window_, savedX_, savedY_);
    SDL_ShowCursor(SDL_ENABLE);
  }
  fullScreen_ = on;
  FitPicture();
}

void Window::SetPointerInFullScreen(bool shown) {
  pointerInFullScreen_ = shown;
  if (fullScreen_) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  }
}

}  // namespace platform
