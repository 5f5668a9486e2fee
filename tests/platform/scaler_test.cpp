// The scaler against SDL's general stretch (SDL_BlitScaled): the same target, pixel for pixel,
// at the sizes the window shows the picture at and at odd ones.
#include "platform/scaler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using platform::Scaler;
using platform::Surface;

// Every pixel different from its neighbours, so that a column or row taken from the wrong place
// shows.
Surface Noise(int32_t w, int32_t h, uint32_t format, uint32_t seed) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
  SDL_Surface* p = s.Sdl();
  for (int32_t y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(p->pixels) + y * p->pitch;
    for (int32_t i = 0; i < w * p->format->BytesPerPixel; ++i) {
      seed = seed * 1664525u + 1013904223u;
      row[i] = static_cast<uint8_t>(seed >> 24);
    }
  }
  return s;
}

// A target of the window's format, grey so that pixels written outside the rectangle show.
Surface Target(int32_t w, int32_t h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
  SDL_FillRect(s.Sdl(), nullptr, SDL_MapRGB(s.Sdl()->format, 77, 77, 77));
  return s;
}

// Empty when the two are the same, else where they first differ.
std::string FirstDifference(const Surface& a, const Surface& b) {
  const SDL_Surface* p = a.Sdl();
  const SDL_Surface* q = b.Sdl();
  for (int32_t y = 0; y < p->h; ++y) {
    const auto* r =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(p->pixels) + y * p->pitch);
    const auto* s =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(q->pixels) + y * q->pitch);
    for (int32_t x = 0; x < p->w; ++x) {
      if (r[x] != s[x]) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(r[x]) + " against SDL's " + std::to_string(s[x]);
      }
    }
  }
  return "";
}

struct Case {
  int32_t pictureW, pictureH;
  uint32_t format;
  int32_t targetW, targetH;  // the window
  SDL_Rect at;               // where the picture goes, wholly on the target
};

TEST(ScalerTest, GivesSdlsStretchPixelForPixel) {
  constexpr uint32_t k32 = SDL_PIXELFORMAT_RGB888;
  constexpr uint32_t k16 = SDL_PIXELFORMAT_RGB565;
  const Case cases[] = {
      {640, 480, k32, 640, 480, {0, 0, 640, 480}},        // 1x
      {640, 480, k32, 1280, 960, {0, 0, 1280, 960}},      // 2x window
      {640, 480, k32, 1920, 1440, {0, 0, 1920, 1440}},    // 3x
      {640, 480, k32, 2560, 1920, {0, 0, 2560, 1920}},    // 4x
      {640, 480, k32, 3200, 2400, {0, 0, 3200, 2400}},    // 5x: no kernel of its own
      {640, 480, k32, 1920, 1080, {320, 60, 1280, 960}},  // full screen, sharp
      {640, 480, k32, 1920, 1080, {240, 0, 1440, 1080}},  // full screen, fit
      {640, 480, k32, 1366, 768, {171, 0, 1024, 768}},    // fit
      {640, 480, k32, 1001, 751, {0, 0, 1001, 750}},      // odd fit sizes
      {640, 480, k32, 853, 641, {0, 0, 853, 639}},
      {640, 480, k32, 641, 481, {0, 0, 641, 480}},        // one column more than the picture
      {640, 480, k32, 700, 400, {83, 0, 533, 400}},       // smaller than the picture
      {640, 480, k16, 1920, 1080, {320, 60, 1280, 960}},  // the 16-bit full-screen picture
      {640, 480, k16, 1920, 1080, {240, 0, 1440, 1080}},
      {640, 480, k16, 640, 480, {0, 0, 640, 480}},
      {200, 37, k32, 1920, 1080, {561, 331, 450, 83}},                   // an overlay at a fit size
      {200, 37, k32, 1280, 960, {400, 300, 400, 74}},                    // and at 2x
      {640, 480, SDL_PIXELFORMAT_BGR888, 1280, 960, {0, 0, 1280, 960}},  // channels swapped
      {640, 480, SDL_PIXELFORMAT_RGB24, 1440, 1080, {0, 0, 1440, 1080}},  // 3 bytes a pixel
      {640, 480, SDL_PIXELFORMAT_RGB555, 1280, 960, {0, 0, 1280, 960}},   // another 16 bits
  };
  // One scaler for all, as the window keeps one: a table of the size before must not stay.
  Scaler scaler;
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const Surface picture = Noise(c.pictureW, c.pictureH, c.format, seed++);
    Surface ours = Target(c.targetW, c.targetH);
    Surface sdl = Target(c.targetW, c.targetH);
    const std::string what = std::to_string(c.pictureW) + "x" + std::to_string(c.pictureH) + " " +
                             SDL_GetPixelFormatName(c.format) + " onto " + std::to_string(c.at.w) +
                             "x" + std::to_string(c.at.h) + " at " + std::to_string(c.at.x) + "," +
                             std::to_string(c.at.y);
    ASSERT_TRUE(scaler.Draw(picture.Sdl(), ours.Sdl(), c.at.x, c.at.y, c.at.w, c.at.h)) << what;
    SDL_Rect at = c.at;
    ASSERT_EQ(SDL_BlitScaled(picture.Sdl(), nullptr, sdl.Sdl(), &at), 0) << what;
    EXPECT_EQ(FirstDifference(ours, sdl), "") << what;
  }
}

// A rectangle reaching past the target's edges draws the part on it as the whole rectangle would
// show it, and nothing beyond.
TEST(ScalerTest, ARectanglePastTheEdgesIsCutNotSqueezed) {
  const Surface picture = Noise(64, 48, SDL_PIXELFORMAT_RGB888, 7);
  const struct {
    SDL_Rect at;
  } cases[] = {{{-50, -31, 128, 96}}, {{250, 190, 128, 96}}, {{-7, 100, 100, 75}}};
  for (const auto& c : cases) {
    // The whole stretch drawn on a target large enough, then cut where the small one would lie.
    constexpr int32_t kMargin = 200;
    Surface whole = Target(300 + 2 * kMargin, 240 + 2 * kMargin);
    Scaler big;
    ASSERT_TRUE(
        big.Draw(picture.Sdl(), whole.Sdl(), c.at.x + kMargin, c.at.y + kMargin, c.at.w, c.at.h));
    Surface expected = Target(300, 240);
    SDL_Rect window{kMargin, kMargin, 300, 240};
    SDL_BlitSurface(whole.Sdl(), &window, expected.Sdl(), nullptr);

    Surface ours = Target(300, 240);
    Scaler scaler;
    ASSERT_TRUE(scaler.Draw(picture.Sdl(), ours.Sdl(), c.at.x, c.at.y, c.at.w, c.at.h));
    EXPECT_EQ(FirstDifference(ours, expected), "") << c.at.x << "," << c.at.y;
  }
}

// What the fast way cannot draw as SDL would is refused, the target left alone, for the caller
// to hand to SDL.
TEST(ScalerTest, RefusesKeyedBlendedAndNarrowTargetsWithoutDrawing) {
  Surface keyed = Noise(64, 48, SDL_PIXELFORMAT_RGB888, 3);
  SDL_SetColorKey(keyed.Sdl(), SDL_TRUE, 0);
  Surface blended = Noise(64, 48, SDL_PIXELFORMAT_ARGB8888, 4);
  Surface tinted = Noise(64, 48, SDL_PIXELFORMAT_RGB888, 5);
  SDL_SetSurfaceColorMod(tinted.Sdl(), 255, 128, 255);
  const Surface plain = Noise(64, 48, SDL_PIXELFORMAT_RGB888, 6);
  Surface narrow(SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 16, SDL_PIXELFORMAT_RGB565));
  Scaler scaler;
  for (const Surface* picture : {&keyed, &blended, &tinted}) {
    Surface target = Target(128, 96);
    const Surface before = Target(128, 96);
    EXPECT_FALSE(scaler.Draw(picture->Sdl(), target.Sdl(), 0, 0, 128, 96));
    EXPECT_EQ(FirstDifference(target, before), "");
  }
  EXPECT_FALSE(scaler.Draw(plain.Sdl(), narrow.Sdl(), 0, 0, 128, 96));
  Surface target = Target(128, 96);
  EXPECT_FALSE(scaler.Draw(plain.Sdl(), target.Sdl(), 0, 0, 0, 96));
}

}  // namespace
