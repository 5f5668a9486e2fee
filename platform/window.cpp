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
// How long the first showing waits for the window manager's frame.
constexpr uint32_t kFrameWaitMs = 100;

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

Window::Window(const std::string& caption, PresentPath path, int32_t scale)
    : caption_(caption), scale_(scale) {
  window_ = OpenSdlWindow();
  if (window_ == nullptr) {
    Fail("cannot open the window");
  }
  if (scale_ <= 0) {
    scale_ = LargestScale();
  }
  FitOnScreen();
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
    window_ = OpenSdlWindow();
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
  return true;
}

SDL_Window* Window::OpenSdlWindow() const {
  const int32_t k = std::max<int32_t>(scale_, 1);
  return SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                          kWidth * k, kHeight * k, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
}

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

void Window::SetScaling(FullscreenScaling scaling) {
  scaling_ = scaling;
  FitPicture();
}

void Window::SetCaption(const std::string& caption) {
  caption_ = caption;
  SDL_SetWindowTitle(window_, caption_.c_str());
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
    DrawScaled(target, s, 0, 0, pictureScaler_);
    DrawOverlay(target);
    if (bordersChanged_) {
      bordersChanged_ = false;
      SDL_UpdateWindowSurface(window_);
      return;
    }
    const SDL_Rect area{area_.x, area_.y, area_.width, area_.height};
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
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
    // A new surface (the first, or after a change of size): black borders, new placement.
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
    SDL_FillRect(readyTarget_, nullptr, SDL_MapRGB(readyTarget_->format, 0, 0, 0));
    under_ = Surface();
    bordersChanged_ = true;
  }
}

void Window::Refresh() {
  if (renderer_ == nullptr && SDL_GetWindowSurface(window_) == readyTarget_ &&
      readyTarget_ != nullptr) {
    SDL_UpdateWindowSurface(window_);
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

void Window::SetFullScreen(bool on) {
  if (on == fullScreen_) {
    return;
  }
  if (on) {
    SDL_GetWindowPosition(window_, &savedX_, &savedY_);
    SDL_GetWindowSize(window_, &savedW_, &savedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(SDL_DISABLE);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, savedW_, savedH_);
    SDL_SetWindowPosition(window_, savedX_, savedY_);
    SDL_ShowCursor(SDL_ENABLE);
  }
  fullScreen_ = on;
  FitPicture();
}

}  // namespace platform
