#include "platform/window.h"

#include <SDL.h>

#include <stdexcept>

namespace platform {

namespace {

constexpr uint32_t kSubsystems = SDL_INIT_VIDEO;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

VideoSystem::VideoSystem() {
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    Fail("cannot start the video system");
  }
}

VideoSystem::~VideoSystem() {
  SDL_QuitSubSystem(kSubsystems);
  SDL_Quit();
}

void EndSdlThread() { SDL_TLSCleanup(); }

Window::Window(const std::string& caption) {
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth, kHeight, SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    Fail("cannot open the window");
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    Fail("cannot draw into the window");
  }
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  FitPicture();
}

Window::~Window() {
  if (overlay_ != nullptr) {
    SDL_DestroyTexture(overlay_);
  }
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
  }
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void Window::Raise() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

void Window::SetIcon(const uint8_t* rgba, int size) {
  // SDL only reads the pixels while it copies them for the window system.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), size, size, 32,
                                                         size * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon != nullptr) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

uint32_t Window::Id() const { return SDL_GetWindowID(window_); }

void Window::Display(const Surface& picture) {
  SDL_Surface* s = picture.Sdl();
  if (s == nullptr) {
    return;
  }
  if (texture_ == nullptr || textureFormat_ != s->format->format) {
    if (texture_ != nullptr) {
      SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, s->format->format, SDL_TEXTUREACCESS_STREAMING, s->w,
                                 s->h);
    textureFormat_ = s->format->format;
    if (texture_ == nullptr) {
      return;  // nothing to show this time; the next frame tries again
    }
  }
  SDL_UpdateTexture(texture_, nullptr, s->pixels, s->pitch);
  Render();
}

void Window::SetOverlay(const Surface* overlay, int32_t x, int32_t y) {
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
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  if (overlay_ != nullptr) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(overlay_, nullptr, nullptr, &w, &h);
    const SDL_Rect at{overlayX_, overlayY_, w, h};
    SDL_RenderCopy(renderer_, overlay_, nullptr, &at);
  }
  SDL_RenderPresent(renderer_);
}

void Window::SetFullScreen(bool on) {
  if (on == fullScreen_) {
    return;
  }
  if (on) {
    SDL_GetWindowPosition(window_, &savedX_, &savedY_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(SDL_DISABLE);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, kWidth, kHeight);
    SDL_SetWindowPosition(window_, savedX_, savedY_);
    SDL_ShowCursor(SDL_ENABLE);
  }
  fullScreen_ = on;
  FitPicture();
}

void Window::FitPicture() {
  // Whole-number steps where the output holds at least one picture; otherwise shrink to fit.
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_RenderSetIntegerScale(renderer_, (w >= kWidth && h >= kHeight) ? SDL_TRUE : SDL_FALSE);
}

}  // namespace platform
