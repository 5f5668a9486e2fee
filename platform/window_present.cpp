#include "platform/window.h"

#include <SDL.h>

#include <cstdint>

// Putting the picture on the screen by either path, with the overlay laid over it, and mouse
// positions back into picture pixels.
namespace platform {

void Window::Display(const Surface& picture) {
  SDL_Surface* s = picture.Sdl();
  if (s == nullptr) {
    return;
  }
  if (renderer_ == nullptr) {
    if (lent_.Sdl() != s) {
      TakeBack();
    }
    SDL_Surface* target = Target();
    if (target == nullptr) {
      return;  // nothing to show this time; the next frame tries again
    }
    under_ = Surface();  // the picture covers what was under the overlay
    if (!Lent(s, target)) {
      DrawScaled(target, s, 0, 0, pictureScaler_);
    }
    DrawOverlay(target);
    if (bordersChanged_) {
      bordersChanged_ = false;
      SDL_UpdateWindowSurface(window_);
    } else {
      const SDL_Rect area{area_.x, area_.y, area_.width, area_.height};
      SDL_UpdateWindowSurfaceRects(window_, &area, 1);
    }
    LendIfUnscaled(picture, target);
    return;
  }
  if (texture_ == nullptr || textureFormat_ != s->format->format) {
    if (texture_ != nullptr) {
      SDL_DestroyTexture(texture_);
    }
    texture_ =
        SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    textureFormat_ = s->format->format;
    if (texture_ == nullptr) {
      return;  // nothing to show this time; the next frame tries again
    }
  }
  SDL_UpdateTexture(texture_, nullptr, s->pixels, s->pitch);
  Render();
}

void Window::SetOverlay(const Surface* overlay, int32_t x, int32_t y) {
  if (renderer_ == nullptr) {
    TakeBack();  // the overlay is drawn into the window surface, never into the picture
    SDL_Surface* target = Target();
    if (target != nullptr) {
      RestoreUnderOverlay(target);
    }
    overlayPicture_ = overlay != nullptr ? overlay->Share() : Surface();
    overlayX_ = x;
    overlayY_ = y;
    if (target != nullptr) {
      DrawOverlay(target);
      SDL_UpdateWindowSurface(window_);
    }
    return;
  }
  if (overlay_ != nullptr) {
    SDL_DestroyTexture(overlay_);
    overlay_ = nullptr;
  }
  if (overlay != nullptr && overlay->Sdl() != nullptr) {
    overlay_ = SDL_CreateTextureFromSurface(renderer_, overlay->Sdl());
    overlayX_ = x;
    overlayY_ = y;
  }
  Render();
}

void Window::Render() {
  int outW = 0;
  int outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 &&
      (outW != readyWidth_ || outH != readyHeight_)) {
    readyWidth_ = outW;
    readyHeight_ = outH;
    FitPicture();
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    const SDL_Rect at{area_.x, area_.y, area_.width, area_.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &at);
  }
  if (overlay_ != nullptr) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(overlay_, nullptr, nullptr, &w, &h);
    const SDL_Rect at = Covered(overlayX_, overlayY_, w, h);
    SDL_RenderCopy(renderer_, overlay_, nullptr, &at);
  }
  SDL_RenderPresent(renderer_);
}

SDL_Surface* Window::Target() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) {
    return nullptr;
  }
  if (target != readyTarget_ || target->w != readyWidth_ || target->h != readyHeight_) {
    // A new surface (the first, or after a change of size): black borders, new placement. Lent
    // pixels were taken back when the size changed; should the old surface have gone some other
    // way, the picture at least never keeps pointing at it.
    ForgetLent();
    readyTarget_ = target;
    readyWidth_ = target->w;
    readyHeight_ = target->h;
    under_ = Surface();
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    bordersChanged_ = true;
    FitPicture();
  }
  return target;
}

void Window::FitPicture() {
  if (renderer_ != nullptr) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
      readyWidth_ = w;
      readyHeight_ = h;
    }
  } else if (readyTarget_ == nullptr) {
    return;  // placed when the first surface is made ready
  }
  area_ = PlacePicture(readyWidth_, readyHeight_, scaling_);
  // The borders change with the placement; a surface is cleared when it is made ready, a
  // renderer at every present.
  if (renderer_ == nullptr && readyTarget_ != nullptr) {
    TakeBack();
    SDL_FillRect(readyTarget_, nullptr, SDL_MapRGB(readyTarget_->format, 0, 0, 0));
    under_ = Surface();
    bordersChanged_ = true;
  }
}

void Window::Refresh() {
  if (renderer_ == nullptr && readyTarget_ != nullptr) {
    if (SDL_GetWindowSurface(window_) == readyTarget_) {
      SDL_UpdateWindowSurface(window_);
    } else {
      ForgetLent();  // the next picture makes the new surface ready
    }
  }
}

void Window::ToPicture(int32_t& x, int32_t& y) const {
  int windowW = 0;
  int windowH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  if (windowW > 0 && windowH > 0 && (windowW != readyWidth_ || windowH != readyHeight_) &&
      readyWidth_ > 0 && readyHeight_ > 0) {
    // A high-density display: drawing-area pixels are finer than the window's.
    x = static_cast<int32_t>(static_cast<int64_t>(x) * readyWidth_ / windowW);
    y = static_cast<int32_t>(static_cast<int64_t>(y) * readyHeight_ / windowH);
  }
  AreaToPicture(area_, x, y);
}

SDL_Rect Window::Covered(int32_t x, int32_t y, int32_t w, int32_t h) const {
  auto at = [](int64_t v, int64_t size, int64_t extent) { return v * size / extent; };
  const int64_t left = area_.x + at(x, area_.width, kWidth);
  const int64_t top = area_.y + at(y, area_.height, kHeight);
  const int64_t right = area_.x + at(static_cast<int64_t>(x) + w, area_.width, kWidth);
  const int64_t bottom = area_.y + at(static_cast<int64_t>(y) + h, area_.height, kHeight);
  return SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
}

// Draws `picture` with its top left corner at picture pixel (x, y), scaled like the picture and
// cut to the target.
void Window::DrawScaled(SDL_Surface* target, SDL_Surface* picture, int32_t x, int32_t y,
                        Scaler& scaler) {
  SDL_Rect at = Covered(x, y, picture->w, picture->h);
  if (!scaler.Draw(picture, target, at.x, at.y, at.w, at.h)) {
    SDL_BlitScaled(picture, nullptr, target, &at);
  }
}

void Window::DrawOverlay(SDL_Surface* target) {
  SDL_Surface* overlay = overlayPicture_.Sdl();
  if (overlay == nullptr) {
    return;
  }
  // Keep the window pixels the overlay covers, to take it away without a new picture.
  SDL_Rect covered = Covered(overlayX_, overlayY_, overlay->w, overlay->h);
  const SDL_Rect whole{0, 0, target->w, target->h};
  SDL_Rect kept;
  if (SDL_IntersectRect(&covered, &whole, &kept) == SDL_TRUE) {
    under_ = Surface(SDL_CreateRGBSurfaceWithFormat(0, kept.w, kept.h, target->format->BitsPerPixel,
                                                    target->format->format));
    if (!under_.Empty()) {
      SDL_Rect from = kept;
      SDL_BlitSurface(target, &from, under_.Sdl(), nullptr);
      underX_ = kept.x;
      underY_ = kept.y;
    }
  }
  DrawScaled(target, overlay, overlayX_, overlayY_, overlayScaler_);
}

void Window::RestoreUnderOverlay(SDL_Surface* target) {
  if (under_.Empty()) {
    return;
  }
  SDL_Rect at{underX_, underY_, under_.Width(), under_.Height()};
  SDL_BlitSurface(under_.Sdl(), nullptr, target, &at);
  under_ = Surface();
}

}  // namespace platform
