// A bare SDL2 program: a 640 x 480 window whose picture (a streaming texture, changed a little
// every time, like a game's back surface) is presented every 25 ms through a vsync renderer,
// sleeping in SDL_WaitEventTimeout in between. With SCROLLIN_FIRST_FRAME_REPORT set it prints
// the wall-clock time of its first presented frame, as the game does.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void ReportFirstFrame() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::fprintf(stderr, "first frame %lld\n", static_cast<long long>(ms));
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        640, 480, 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 640, 480);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STREAMING, 640, 480);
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
      SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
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
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
