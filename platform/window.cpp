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
    SDL_AddEventWatch(WatchEvent, this);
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

void Window::SetScaling(FullscreenScaling scaling) {
  scaling_ = scaling;
  FitPicture();
}

void Window::SetCaption(const std::string& caption) {
  caption_ = caption;
  SDL_SetWindowTitle(window_, caption_.c_str());
}

Window::~Window() {
  if (renderer_ == nullptr) {
    SDL_DelEventWatch(WatchEvent, this);
    TakeBack();
  }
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

}  // namespace platform
