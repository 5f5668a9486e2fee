#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

constexpr uint32_t kSubsystems = SDL_INIT_VIDEO;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// Signs, before any OpenGL library is loaded, that OpenGL here would draw on the processor:
// software rendering asked for, a video driver without a display, or (Linux) no graphics device
// at all, the case of virtual machines, containers and Xvfb.
bool GlIsSoftwareHere() {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced != nullptr && *forced != '\0' && std::strcmp(forced, "0") != 0) {
    return true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
      std::strcmp(driver, "offscreen") == 0) {
    return true;
  }
#ifdef __linux__
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) {
      return false;
    }
  }
  return !std::filesystem::exists("/dev/nvidia0", error);
#else
  return false;
#endif
}

// Whether a renderer that started draws on the processor after all: SDL's own software renderer,
// or OpenGL whose implementation names itself a software rasteriser (a GPU without its driver).
bool RendererIsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    return true;
  }
  if (std::string_view(info.name).rfind("opengl", 0) != 0) {
    return false;  // Direct3D, Metal, Vulkan: a GPU's
  }
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) {
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(name));
  for (const char* software :
       {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"}) {
    if (text.find(software) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Floor division, for positions left of or above the picture.
int32_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return static_cast<int32_t>((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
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

Window::Window(const std::string& caption, PresentPath path) : caption_(caption) {
  window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kWidth, kHeight, SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    Fail("cannot open the window");
  }
  if (!OpenRenderer(path)) {
    // The window surface, without SDL's own hidden use of a renderer for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_) == nullptr) {
      SDL_DestroyWindow(window_);
      Fail("cannot draw into the window");
    }
  }
  FitPicture();
}

bool Window::OpenRenderer(PresentPath path) {
  if (path == PresentPath::Surface || (path == PresentPath::Automatic && GlIsSoftwareHere())) {
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ != nullptr && path == PresentPath::Automatic && RendererIsSoftware(renderer_)) {
    // A window that had a renderer is not given a surface: start again with a new one.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
      Fail("cannot open the window");
    }
    return false;
  }
  if (renderer_ == nullptr && path == PresentPath::Automatic) {
    return false;
  }
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    Fail("cannot draw into the window");
  }
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  return true;
}

Window::~Window() {
  if (overlay_ != nullptr) {
    SDL_DestroyTexture(overlay_);
  }
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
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
  if (renderer_ == nullptr) {
    SDL_Surface* target = Target();
    if (target == nullptr) {
      return;  // nothing to show this time; the next frame tries again
    }
    under_ = Surface();  // the picture covers what was under the overlay
    DrawScaled(target, s, 0, 0);
    DrawOverlay(target);
    const SDL_Rect area{areaX_, areaY_, areaW_, areaH_};
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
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
  if (renderer_ == nullptr) {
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

SDL_Surface* Window::Target() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) {
    return nullptr;
  }
  if (target != readyTarget_ || target->w != readyWidth_ || target->h != readyHeight_) {
    // A new surface (the first, or after a change of size): black borders, new placement.
    readyTarget_ = target;
    readyWidth_ = target->w;
    readyHeight_ = target->h;
    under_ = Surface();
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    FitPicture();
  }
  return target;
}

void Window::FitPicture() {
  // Whole-number steps where the output holds at least one picture; otherwise shrink to fit.
  if (renderer_ != nullptr) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_RenderSetIntegerScale(renderer_, (w >= kWidth && h >= kHeight) ? SDL_TRUE : SDL_FALSE);
    return;
  }
  if (readyTarget_ == nullptr) {
    return;  // placed when the first surface is made ready
  }
  const int w = readyWidth_;
  const int h = readyHeight_;
  if (w >= kWidth && h >= kHeight) {
    scale_ = std::min(w / kWidth, h / kHeight);
    areaW_ = kWidth * scale_;
    areaH_ = kHeight * scale_;
  } else {
    scale_ = 0;
    // The larger of the two 4:3 areas that fit, as the renderer's logical size chooses it.
    if (static_cast<int64_t>(w) * kHeight <= static_cast<int64_t>(h) * kWidth) {
      areaW_ = w;
      areaH_ = static_cast<int>(static_cast<int64_t>(w) * kHeight / kWidth);
    } else {
      areaH_ = h;
      areaW_ = static_cast<int>(static_cast<int64_t>(h) * kWidth / kHeight);
    }
  }
  areaX_ = (w - areaW_) / 2;
  areaY_ = (h - areaH_) / 2;
  // The borders change with the placement; the surface was cleared when it was made.
}

void Window::Refresh() {
  if (renderer_ == nullptr && SDL_GetWindowSurface(window_) == readyTarget_ &&
      readyTarget_ != nullptr) {
    SDL_UpdateWindowSurface(window_);
  }
}

void Window::ToPicture(int32_t& x, int32_t& y) const {
  if (renderer_ != nullptr || areaW_ <= 0 || areaH_ <= 0) {
    return;
  }
  x = FloorDiv((static_cast<int64_t>(x) - areaX_) * kWidth, areaW_);
  y = FloorDiv((static_cast<int64_t>(y) - areaY_) * kHeight, areaH_);
}

// Draws `picture` with its top left corner at picture pixel (x, y), scaled like the picture and
// cut to the target.
void Window::DrawScaled(SDL_Surface* target, SDL_Surface* picture, int32_t x, int32_t y) {
  if (scale_ == 1) {
    SDL_Rect at{areaX_ + x, areaY_ + y, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, target, &at);  // a row copy where the formats agree
    return;
  }
  if (scale_ == 0 || target->format->BytesPerPixel != 4) {
    SDL_Rect at{areaX_ + x * areaW_ / kWidth, areaY_ + y * areaH_ / kHeight,
                picture->w * areaW_ / kWidth, picture->h * areaH_ / kHeight};
    SDL_BlitScaled(picture, nullptr, target, &at);
    return;
  }
  // Whole-number steps: each picture row in the target's format once, its pixels repeated
  // across, then the row repeated down.
  Surface row(SDL_CreateRGBSurfaceWithFormat(0, picture->w, 1, 32, target->format->format));
  if (row.Empty()) {
    return;
  }
  const int64_t k = scale_;
  const int64_t left = areaX_ + static_cast<int64_t>(x) * k;
  const int64_t top = areaY_ + static_cast<int64_t>(y) * k;
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t x1 = std::min<int64_t>(left + picture->w * k, target->w);
  for (int64_t sy = 0; sy < picture->h && x0 < x1; ++sy) {
    const int64_t ty0 = std::max<int64_t>(top + sy * k, 0);
    const int64_t ty1 = std::min<int64_t>(top + (sy + 1) * k, target->h);
    if (ty0 >= ty1) {
      continue;
    }
    SDL_Rect line{0, static_cast<int>(sy), picture->w, 1};
    SDL_BlitSurface(picture, &line, row.Sdl(), nullptr);
    const auto* in = static_cast<const uint32_t*>(row.Sdl()->pixels);
    auto* first =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ty0 * target->pitch);
    for (int64_t tx = x0; tx < x1; ++tx) {
      first[tx] = in[(tx - left) / k];
    }
    for (int64_t ty = ty0 + 1; ty < ty1; ++ty) {
      auto* out =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ty * target->pitch);
      std::memcpy(out + x0, first + x0, static_cast<size_t>(x1 - x0) * 4);
    }
  }
}

void Window::DrawOverlay(SDL_Surface* target) {
  SDL_Surface* overlay = overlayPicture_.Sdl();
  if (overlay == nullptr) {
    return;
  }
  // Keep the window pixels the overlay covers, to take it away without a new picture.
  const int k = std::max(scale_, 1);
  SDL_Rect covered{areaX_ + overlayX_ * k, areaY_ + overlayY_ * k, overlay->w * k, overlay->h * k};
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
  DrawScaled(target, overlay, overlayX_, overlayY_);
}

void Window::RestoreUnderOverlay(SDL_Surface* target) {
  if (under_.Empty()) {
    return;
  }
  SDL_Rect at{underX_, underY_, under_.Width(), under_.Height()};
  SDL_BlitSurface(under_.Sdl(), nullptr, target, &at);
  under_ = Surface();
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

}  // namespace platform
