// A bare SDL2 program: a 640 x 480 window whose picture (changed a little every time, like a
// game's back surface) is presented every 25 ms, sleeping in SDL_WaitEventTimeout in between.
// Built twice: `floor` presents through a vsync renderer (a streaming texture), `floor_surface`
// (FLOOR_WINDOW_SURFACE) copies into the window's own surface, SDL's renderer for it turned off.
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

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return Failed();
  }
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (window == nullptr) {
    return Failed();
  }
#ifdef FLOOR_WINDOW_SURFACE
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window) == nullptr) {
    return Failed();
  }
  const auto show = [window](const std::vector<uint32_t>& pixels) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr || SDL_LockSurface(target) != 0) {
      return;
    }
    for (int y = 0; y < 480 && y < target->h; ++y) {
      std::memcpy(static_cast<uint8_t*>(target->pixels) + y * target->pitch,
                  pixels.data() + y * 640, static_cast<size_t>(SDL_min(640, target->w)) * 4);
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
