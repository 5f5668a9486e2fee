#include <SDL.h>

#include <cstddef>
#include <cstring>

#include "platform/window.h"

// At 1x the picture and the window surface are the same size and, in a window on a 24-bit
// desktop, the same format: showing the picture is a plain copy of it into the window surface.
// Instead, the picture's own SDL_Surface is pointed at the window surface's pixels, so the game
// draws each frame where it is shown and only the update is left. The picture cannot tell: its
// pixels hold the same values as they would in its own memory, and the window surface shows
// exactly the picture, as a copy would leave it. The frame after the lending is the first one
// drawn in place; the frame that lent was copied as usual.
//
// The pixels go back into the picture's own memory (the window surface's pixels copied there)
// before anything else writes into the window surface or it may go away: a change of size (seen
// as it happens, through an event watch, while the old surface is still there; SDL replaces it
// only at the next SDL_GetWindowSurface), new borders, an overlay, another picture, the end of
// the window. The window holds a share of the picture meanwhile, so that the picture's last
// holder, letting go of it, always finds its own pixels in it.
namespace platform {

namespace {

bool Unscaled(const SDL_Surface* picture, const SDL_Surface* target) {
  return picture->w == target->w && picture->h == target->h &&
         picture->format->format == target->format->format && picture->pitch == target->pitch &&
         !SDL_MUSTLOCK(picture) && !SDL_MUSTLOCK(target);
}

}  // namespace

void Window::LendIfUnscaled(const Surface& shown, SDL_Surface* target) {
  SDL_Surface* picture = shown.Sdl();
  if (!lent_.Empty() || !overlayPicture_.Empty() || area_.x != 0 || area_.y != 0 ||
      area_.width != picture->w || area_.height != picture->h || !Unscaled(picture, target)) {
    return;
  }
  lent_ = shown.Share();
  lentHome_ = picture->pixels;
  picture->pixels = target->pixels;
}

bool Window::Lent(const SDL_Surface* picture, const SDL_Surface* target) const {
  return lent_.Sdl() == picture && picture->pixels == target->pixels;
}

void Window::TakeBack() {
  SDL_Surface* picture = lent_.Sdl();
  if (picture == nullptr) {
    return;
  }
  std::memcpy(lentHome_, picture->pixels,
              static_cast<size_t>(picture->pitch) * static_cast<size_t>(picture->h));
  ForgetLent();
}

void Window::ForgetLent() {
  if (SDL_Surface* picture = lent_.Sdl()) {
    picture->pixels = lentHome_;
    lentHome_ = nullptr;
    lent_ = Surface();
  }
}

int Window::WatchEvent(void* window, SDL_Event* event) {
  auto* self = static_cast<Window*>(window);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      event->window.windowID == self->Id()) {
    self->TakeBack();
  }
  return 0;
}

}  // namespace platform
