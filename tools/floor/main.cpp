// A bare SDL2 program: a window whose picture (changed a little every time, like a game's back
// surface) is presented every 25 ms, sleeping in SDL_WaitEventTimeout in between.
// Built twice: `floor` presents a 640 x 480 picture through a vsync renderer (a streaming texture)
// stretched over the window, `floor_surface` (FLOOR_WINDOW_SURFACE) writes the whole of the
// window's own surface, at whatever size it has, SDL's renderer for it turned off.
//   floor [WIDTH HEIGHT | fullscreen]      (default 640 x 480)
// With SCROLLIN_FIRST_FRAME_REPORT set it prints the wall-clock time of its first presented
// frame and the CPU time used by then, as the game does.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

void ReportFirstFrame() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::fprintf(stderr, "first frame %lld %.0f\n", static_cast<long long>(ms),
               1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
}

int Failed() {
  std::fprintf(stderr, "floor: %s\n", SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 640;
  int height = 480;
  Uint32 flags = 0;
  if (argc == 2 && std::strcmp(argv[1], "fullscreen") == 0) {
    flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else if (argc == 3) {
    width = std::atoi(argv[1]);
    height = std::atoi(argv[2]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return Failed();
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, flags);
  if (window == nullptr) {
    return Failed();
  }
#ifdef FLOOR_WINDOW_SURFACE
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window) == nullptr) {
    return Failed();
  }
  // The picture at the window's size, as a game that drew at that size would have it.
  std::vector<uint32_t> whole;
  size_t changed = 0;
  const auto show = [window, &whole, &changed](const std::vector<uint32_t>&) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr || SDL_LockSurface(target) != 0) {
      return;
    }
    const size_t size = static_cast<size_t>(target->w) * static_cast<size_t>(target->h);
    if (whole.size() != size) {
      whole.assign(size, 0x102040);
    }
    whole[changed++ % size] = 0xFFFFFF;
    for (int y = 0; y < target->h; ++y) {
      std::memcpy(static_cast<uint8_t*>(target->pixels) + y * target->pitch,
                  whole.data() + static_cast<size_t>(y) * static_cast<size_t>(target->w),
                  static_cast<size_t>(target->w) * 4);
    }
    SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window);
  };
#else
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) {
    return Failed();
  }
  SDL_RenderSetLogicalSize(renderer, 640, 480);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  const auto show = [renderer, texture](const std::vector<uint32_t>& pixels) {
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  };
#endif
  std::vector<uint32_t> pixels(640 * 480, 0x102040);
  const bool report = std::getenv("SCROLLIN_FIRST_FRAME_REPORT") != nullptr;
  bool first = true;
  uint64_t next = SDL_GetTicks64();
  uint32_t frame = 0;
  for (;;) {
    const uint64_t now = SDL_GetTicks64();
    if (now >= next) {
      pixels[frame % pixels.size()] = 0xFFFFFF;
      ++frame;
      show(pixels);
      if (first && report) {
        ReportFirstFrame();
      }
      first = false;
      next = now + 25;
      continue;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(next - now)) != 0 && e.type == SDL_QUIT) {
      break;
    }
  }
#ifndef FLOOR_WINDOW_SURFACE
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
#endif
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
