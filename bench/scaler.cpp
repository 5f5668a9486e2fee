// The window's scaler against SDL's general stretch, for the sizes the window shows the picture
// at; and a plain copy of the same number of target bytes, the least any scaler can cost.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/scaler.h"
#include "platform/surface.h"

namespace {

using platform::Surface;

struct Size {
  int w, h;
  uint32_t format;  // the picture's
};

// 2x, 3x, full screen fit on 1080p and 1600p, and the 16-bit full-screen picture at 2x.
constexpr Size kSizes[] = {{1280, 960, SDL_PIXELFORMAT_RGB888},
                           {1920, 1440, SDL_PIXELFORMAT_RGB888},
                           {1440, 1080, SDL_PIXELFORMAT_RGB888},
                           {2133, 1600, SDL_PIXELFORMAT_RGB888},
                           {1280, 960, SDL_PIXELFORMAT_RGB565}};

struct Setup {
  Surface picture;
  Surface target;
};

// The target is 32-bit whatever the picture's format, so the RGB565 case also pays for the pixel
// conversion. The argument is an index into kSizes.
Setup Make(const benchmark::State& state) {
  const Size& size = kSizes[state.range(0)];
  Setup s{Surface(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, SDL_BITSPERPIXEL(size.format),
                                                 size.format)),
          Surface(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGB888))};
  SDL_Surface* p = s.picture.Sdl();
  for (int y = 0; y < p->h; ++y) {
    // Each row gets one byte value, cut to 8 bits: row 37 gets 259 - 256 = 3. Rows are stepped by
    // pitch, since a row may be longer than its pixels.
    std::memset(static_cast<uint8_t*>(p->pixels) + y * p->pitch, y * 7,
                static_cast<size_t>(p->pitch));
  }
  return s;
}

void Label(benchmark::State& state) {
  const Size& size = kSizes[state.range(0)];
  state.SetLabel(std::to_string(size.w) + "x" + std::to_string(size.h) +
                 (SDL_BITSPERPIXEL(size.format) == 16 ? " from 16 bits" : ""));
  // The iteration count is complete only after the timing loop, so Label is called last. The rate
  // counts target bytes even for a 16-bit picture: 1280 x 960 x 4 = 4,915,200 an iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size.w * size.h * 4);
}

void BM_Scaler(benchmark::State& state) {
  Setup s = Make(state);
  platform::Scaler scaler;
  for (auto _ : state) {
    scaler.Draw(s.picture.Sdl(), s.target.Sdl(), 0, 0, s.target.Width(), s.target.Height());
    // Makes the compiler treat the written pixels as read, so the work of an iteration cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  Label(state);
}

void BM_SdlBlitScaled(benchmark::State& state) {
  Setup s = Make(state);
  for (auto _ : state) {
    // SDL writes the clipped rectangle back into its argument, so each iteration starts from a new
    // one.
    SDL_Rect at{0, 0, s.target.Width(), s.target.Height()};
    SDL_BlitScaled(s.picture.Sdl(), nullptr, s.target.Sdl(), &at);
    benchmark::ClobberMemory();
  }
  Label(state);
}

void BM_PlainCopy(benchmark::State& state) {
  Setup s = Make(state);
  // Same size and format as the target, so one memcpy of pitch times height covers every row,
  // padding included.
  Surface whole(SDL_CreateRGBSurfaceWithFormat(0, s.target.Width(), s.target.Height(), 32,
                                               SDL_PIXELFORMAT_RGB888));
  for (auto _ : state) {
    std::memcpy(s.target.Sdl()->pixels, whole.Sdl()->pixels,
                static_cast<size_t>(whole.Sdl()->pitch) * static_cast<size_t>(whole.Height()));
    benchmark::ClobberMemory();
  }
  Label(state);
}

BENCHMARK(BM_Scaler)->DenseRange(0, 4);
BENCHMARK(BM_SdlBlitScaled)->DenseRange(0, 4);
// Stops at 3 because entry 4 has the target size of entry 0 and would measure the same copy again.
BENCHMARK(BM_PlainCopy)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
