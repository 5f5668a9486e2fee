#include "platform/surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using platform::PixelRect;
using platform::Rgb;
using platform::Surface;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{200, 0, 0};
constexpr Rgb kGreen{0, 200, 0};

std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A w x h source (w, h below 30) whose pixel (x, y) has red 10 + 8x and green 10 + 8y, so every
// drawn pixel tells which source pixel it came from, at 16 bits as well.
Surface Gradient(int32_t w, int32_t h, const Surface& like) {
  Surface s = Surface::Create(w, h, like.BitsPerPixel());
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      s.WritePixel(
          x, y, s.MapRgb({static_cast<uint8_t>(10 + 8 * x), static_cast<uint8_t>(10 + 8 * y), 50}));
    }
  }
  return s;
}

// Number of pixels of `dst` that are not black.
int CountDrawn(const Surface& dst) {
  int n = 0;
  for (int32_t y = 0; y < dst.Height(); ++y) {
    for (int32_t x = 0; x < dst.Width(); ++x) {
      n += dst.ReadPixel(x, y) != 0 ? 1 : 0;
    }
  }
  return n;
}

TEST(SurfaceTest, PlainCopyIsClippedAtEveryEdgeAndKeepsSourceOffsets) {
  struct Row {
    const char* what;
    int32_t x, y;
    int drawn;               // pixels that land on the 640 x 480 target
    int32_t probeX, probeY;  // a target pixel that must come from source (srcX, srcY)
    int32_t srcX, srcY;
  };
  const Row rows[] = {
      {"inside", 100, 100, 16, 101, 102, 1, 2},
      {"past the left edge", -2, 50, 8, 0, 50, 2, 0},
      {"past the right edge", 638, 50, 8, 639, 51, 1, 1},
      {"past the top edge", 50, -3, 4, 50, 0, 0, 3},
      {"past the bottom edge", 50, 478, 8, 53, 479, 3, 1},
      {"top left corner", -3, -3, 1, 0, 0, 3, 3},
      {"bottom right corner", 639, 479, 1, 639, 479, 0, 0},
      {"wholly left", -4, 10, 0, 0, 0, 0, 0},
      {"wholly below", 10, 480, 0, 0, 0, 0, 0},
      {"far negative", INT_MIN, INT_MIN, 0, 0, 0, 0, 0},
      {"far positive", INT_MAX, INT_MAX, 0, 0, 0, 0, 0},
  };
  for (int bits : {32, 16}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(bits) + " bits");
      Surface dst = Surface::Create(640, 480, bits);
      Surface src = Gradient(4, 4, dst);
      platform::CopyKeyed(dst, row.x, row.y, src, {0, 0, 4, 4}, std::nullopt);
      EXPECT_EQ(CountDrawn(dst), row.drawn);
      if (row.drawn > 0) {
        EXPECT_EQ(dst.ReadPixel(row.probeX, row.probeY), src.ReadPixel(row.srcX, row.srcY));
      }
    }
  }
}

TEST(SurfaceTest, FrameIsCutToItsSourceAndKeyedPixelsAreLeftOut) {
  Surface dst = Surface::Create(640, 480, 32);
  Surface src = Gradient(4, 4, dst);
  // A frame reaching past the source draws only the source's part.
  platform::CopyKeyed(dst, 10, 10, src, {2, 2, 40, 40}, std::nullopt);
  EXPECT_EQ(CountDrawn(dst), 4);
  EXPECT_EQ(dst.ReadPixel(10, 10), src.ReadPixel(2, 2));

  // Rows are copied several pixels at a time with a pixel-wise tail; the key is left out in both.
  for (int bits : {32, 16}) {
    for (int32_t keyX : {1, 9, 17}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, key at x " + std::to_string(keyX));
      Surface keyed = Surface::Create(640, 480, bits);
      Surface wide = Gradient(19, 4, keyed);
      platform::CopyKeyed(keyed, 0, 0, wide, {0, 0, 19, 4}, wide.ReadPixel(keyX, 2));
      EXPECT_EQ(CountDrawn(keyed), 19 * 4 - 1);
      EXPECT_EQ(keyed.ReadPixel(keyX, 2), 0u);
      EXPECT_EQ(keyed.ReadPixel(18, 3), wide.ReadPixel(18, 3));
    }
  }
}

TEST(SurfaceTest, StretchFillsTheTargetByNearestPixel) {
  Surface dst = Surface::Create(640, 480, 32);
  Surface src = Surface::Create(2, 1, 32);
  src.WritePixel(0, 0, src.MapRgb(kRed));
  src.WritePixel(1, 0, src.MapRgb(kGreen));
  platform::StretchKeyed(dst, {10, 20, 16, 23}, src, {0, 0, 2, 1}, std::nullopt);
  EXPECT_EQ(CountDrawn(dst), 18);
  for (int32_t y = 20; y < 23; ++y) {
    for (int32_t x = 10; x < 16; ++x) {
      EXPECT_EQ(dst.ReadRgb(x, y), x < 13 ? kRed : kGreen) << "pixel " << x << "," << y;
    }
  }
  // Shrinking takes every other column.
  Surface small = Surface::Create(640, 480, 32);
  Surface wide = Gradient(8, 2, small);
  platform::StretchKeyed(small, {0, 0, 4, 1}, wide, {0, 0, 8, 2}, std::nullopt);
  for (int32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(small.ReadPixel(x, 0), wide.ReadPixel(2 * x, 0)) << "column " << x;
  }
}

TEST(SurfaceTest, StretchAtTheFramesOwnWidthTakesEveryColumnOnceAndKeepsTheKey) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    Surface dst = Surface::Create(640, 480, bits);
    Surface src = Gradient(12, 3, dst);
    const uint32_t key = src.ReadPixel(6, 1);
    // Frame columns 2..11 at their own width, rows doubled, cut at the left edge.
    platform::StretchKeyed(dst, {-3, 10, 7, 16}, src, {2, 0, 12, 3}, key);
    EXPECT_EQ(CountDrawn(dst), 7 * 6 - 2) << "the key pixel, drawn twice, is left out";
    for (int32_t y = 10; y < 16; ++y) {
      for (int32_t x = 0; x < 7; ++x) {
        const uint32_t expected = src.ReadPixel(x + 5, (y - 10) / 2);
        EXPECT_EQ(dst.ReadPixel(x, y), expected == key ? 0u : expected) << x << "," << y;
      }
    }
  }
}

TEST(SurfaceTest, StretchIntoEmptyInvertedOrFarRectanglesDrawsOnlyWhatIsOnTheTarget) {
  struct Row {
    const char* what;
    PixelRect target;
    int drawn;
  };
  const Row rows[] = {
      {"empty", {0, 0, 0, 0}, 0},
      {"zero width", {5, 5, 5, 50}, 0},
      {"inverted horizontally", {50, 5, 10, 50}, 0},
      {"inverted vertically", {5, 50, 50, 10}, 0},
      {"left of the target", {-100, 0, -1, 10}, 0},
      {"hanging over the right edge", {630, 0, 650, 10}, 100},
      {"hanging over the bottom edge", {0, 475, 10, 490}, 50},
      {"the whole 32-bit plane", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 640 * 480},
  };
  for (int bits : {32, 16}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(bits) + " bits");
      Surface dst = Surface::Create(640, 480, bits);
      Surface src = Gradient(3, 3, dst);
      platform::StretchKeyed(dst, row.target, src, {0, 0, 3, 3}, std::nullopt);
      EXPECT_EQ(CountDrawn(dst), row.drawn);
    }
  }
}

TEST(SurfaceTest, AdditiveDrawAddsAWeightedShareOfEachChannelCappedAt255) {
  struct Row {
    Rgb below;
    Rgb source;
    int32_t weight;
    Rgb expected;
  };
  const Row rows[] = {
      {{0, 0, 0}, {200, 100, 1}, 250, {195, 97, 0}},  // floor(s * 250 / 256)
      {{10, 20, 30}, {100, 100, 100}, 128, {60, 70, 80}},
      {{100, 200, 250}, {200, 200, 200}, 250, {255, 255, 255}},  // capped
      {{255, 255, 255}, {200, 200, 200}, 250, {255, 255, 255}},  // white stays white
      {{50, 50, 50}, {100, 10, 1}, 255, {150, 60, 51}},          // 255 and above add the source
      {{50, 50, 50}, {100, 10, 1}, 1000, {150, 60, 51}},
      {{50, 60, 70}, {100, 100, 100}, 0, {50, 60, 70}},  // nothing for weight <= 0
      {{50, 60, 70}, {100, 100, 100}, -7, {50, 60, 70}},
  };
  for (const Row& row : rows) {
    Surface dst = Surface::Create(640, 480, 32);
    dst.Fill(row.below);
    Surface src = Surface::Create(1, 1, 32);
    src.Fill(row.source);
    platform::StretchAdditive(dst, {3, 3, 5, 5}, src, {0, 0, 1, 1}, row.weight, std::nullopt);
    EXPECT_EQ(Show(dst.ReadRgb(4, 4)), Show(row.expected))
        << "below " << Show(row.below) << " source " << Show(row.source) << " weight "
        << row.weight;
    EXPECT_EQ(Show(dst.ReadRgb(5, 5)), Show(row.below)) << "outside the rectangle";
  }
}

TEST(SurfaceTest, AdditiveDrawCapsEveryPairOfChannelValues) {
  // Every below value meets every source value in the red channel (and in reverse in green and
  // blue), where a packed add would carry from one channel into the next.
  Surface dst = Surface::Create(256, 256, 32);
  for (int32_t x = 0; x < 256; ++x) {
    for (int32_t y = 0; y < 256; ++y) {
      const auto v = static_cast<uint8_t>(x);
      dst.WritePixel(x, y, dst.MapRgb({v, static_cast<uint8_t>(255 - v), v}));
    }
  }
  Surface src = Surface::Create(1, 256, 32);
  for (int32_t y = 0; y < 256; ++y) {
    const auto v = static_cast<uint8_t>(y);
    src.WritePixel(0, y, src.MapRgb({v, v, static_cast<uint8_t>(255 - v)}));
  }
  platform::StretchAdditive(dst, {0, 0, 256, 256}, src, {0, 0, 1, 256}, 255, std::nullopt);
  const auto capped = [](int32_t a, int32_t b) {
    return static_cast<uint8_t>(std::min(a + b, 255));
  };
  int32_t wrong = 0;
  for (int32_t x = 0; x < 256; ++x) {
    for (int32_t y = 0; y < 256; ++y) {
      const Rgb expected{capped(x, y), capped(255 - x, y), capped(x, 255 - y)};
      const Rgb got = dst.ReadRgb(x, y);
      if (Show(got) != Show(expected) && wrong++ < 5) {
        ADD_FAILURE() << "below " << x << ", source " << y << ": " << Show(got) << " for "
                      << Show(expected);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The full-screen 16-bit surface has a path of its own: every 16-bit value below meets a spread
// of source values, and each result must be what the rule gives on the channels as SDL widens
// and narrows them.
TEST(SurfaceTest, AdditiveDrawAtSixteenBitsAddsTheChannelsAsSdlConvertsThem) {
  for (int32_t weight : {250, 255}) {
    SCOPED_TRACE("weight " + std::to_string(weight));
    Surface dst = Surface::Create(256, 256, 16);
    Surface below = Surface::Create(256, 256, 16);
    for (int32_t y = 0; y < 256; ++y) {
      for (int32_t x = 0; x < 256; ++x) {
        below.WritePixel(x, y, static_cast<uint32_t>(y * 256 + x));
        dst.WritePixel(x, y, static_cast<uint32_t>(y * 256 + x));
      }
    }
    Surface src = Surface::Create(1, 256, 16);
    for (int32_t y = 0; y < 256; ++y) {
      src.WritePixel(0, y, static_cast<uint32_t>(y * 40503) & 0xFFFFu);  // a spread of values
    }
    const uint32_t key = src.ReadPixel(0, 7);
    platform::StretchAdditive(dst, {0, 0, 256, 256}, src, {0, 0, 1, 256}, weight, key);
    const auto add = [weight](uint8_t b, uint8_t s) {
      const int32_t share = weight >= 255 ? s : s * weight / 256;
      return static_cast<uint8_t>(std::min(b + share, 255));
    };
    int32_t wrong = 0;
    for (int32_t y = 0; y < 256; ++y) {
      for (int32_t x = 0; x < 256; ++x) {
        const Rgb b = below.ReadRgb(x, y);
        const Rgb a = src.ReadRgb(0, y);
        const uint32_t expected = src.ReadPixel(0, y) == key
                                      ? below.ReadPixel(x, y)
                                      : dst.MapRgb({add(b.r, a.r), add(b.g, a.g), add(b.b, a.b)});
        if (dst.ReadPixel(x, y) != expected && wrong++ < 5) {
          ADD_FAILURE() << "below " << below.ReadPixel(x, y) << ", source " << src.ReadPixel(0, y)
                        << ": " << dst.ReadPixel(x, y) << " for " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(SurfaceTest, AdditiveDrawLeavesKeyPixelsOutAndClips) {
  // The 32-bit back surface has a path of its own; both depths must agree.
  for (int bits : {32, 16}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    Surface dst = Surface::Create(640, 480, bits);
    dst.Fill({40, 40, 40});
    Surface src = Surface::Create(2, 1, bits);
    src.WritePixel(0, 0, src.MapRgb({255, 255, 255}));
    src.WritePixel(1, 0, src.MapRgb({0, 0, 248}));
    const uint32_t key = src.MapRgb({255, 255, 255});
    // Target x -1 and 0 take the white (key) column, 1 and 2 the blue one; the row above is
    // clipped.
    platform::StretchAdditive(dst, {-1, -1, 3, 1}, src, {0, 0, 2, 1}, 300, key);
    const Rgb untouched = dst.ReadRgb(3, 0);  // 40 as the surface holds it (41 at 16 bits)
    EXPECT_EQ(Show(untouched), Show(bits == 16 ? Rgb{41, 40, 41} : Rgb{40, 40, 40}));
    EXPECT_EQ(Show(dst.ReadRgb(0, 0)), Show(untouched)) << "key pixels add nothing";
    const Rgb blue{untouched.r, untouched.g, 255};
    EXPECT_EQ(Show(dst.ReadRgb(1, 0)), Show(blue));
    EXPECT_EQ(Show(dst.ReadRgb(2, 0)), Show(blue));
    EXPECT_EQ(Show(dst.ReadRgb(0, 1)), Show(untouched)) << "below the target";
    // Wide enough for the 32-bit path's four pixels at a time and its tail: target x 0..5 take
    // the key column, 6..10 the blue one.
    platform::StretchAdditive(dst, {0, 10, 11, 11}, src, {0, 0, 2, 1}, 300, key);
    for (int32_t x = 0; x <= 11; ++x) {
      EXPECT_EQ(Show(dst.ReadRgb(x, 10)), Show(x >= 6 && x <= 10 ? blue : untouched)) << "x " << x;
    }
  }
}

TEST(SurfaceTest, DrawsBetweenDifferentFormatsAreRefused) {
  Surface dst = Surface::Create(640, 480, 32);
  Surface src = Surface::Create(4, 4, 16);
  EXPECT_THROW(platform::CopyKeyed(dst, 0, 0, src, {0, 0, 4, 4}, std::nullopt),
               std::invalid_argument);
  Surface converted = src.ConvertedLike(dst);
  EXPECT_NO_THROW(platform::CopyKeyed(dst, 0, 0, converted, {0, 0, 4, 4}, std::nullopt));
}

TEST(SurfaceTest, ConversionClearsUnusedBitsSoKeyColoursCompareAsColours) {
  Surface dst = Surface::Create(8, 8, 32);
  Surface picture = Surface::Create(2, 1, 24);
  picture.WritePixel(0, 0, picture.MapRgb({255, 255, 255}));
  picture.WritePixel(1, 0, picture.MapRgb({250, 252, 250}));
  Surface as32 = picture.ConvertedLike(dst);
  EXPECT_EQ(as32.ReadPixel(0, 0), dst.MapRgb({255, 255, 255}));
  EXPECT_NE(as32.ReadPixel(1, 0), dst.MapRgb({255, 255, 255}));
  // At 16 bits both whites convert to the same value.
  Surface dst16 = Surface::Create(8, 8, 16);
  Surface as16 = picture.ConvertedLike(dst16);
  EXPECT_EQ(as16.ReadPixel(1, 0), dst16.MapRgb({255, 255, 255}));
}

TEST(SurfaceTest, FillsAtEveryDepthStayOnTheSurfaceAndInTheRectangle) {
  // Fills store several pixels at a time: the wide surface has rows of several such stores that
  // start and end between them.
  for (int32_t width : {7, 45}) {
    for (int bits : {32, 16, 24}) {
      SCOPED_TRACE(std::to_string(width) + " wide, " + std::to_string(bits) + " bits");
      Surface s = Surface::Create(width, 5, bits);
      s.Fill(kGreen);
      s.FillRect({-3, 1, 2, 3}, kRed);                  // cut at the left edge
      s.FillRect({width - 2, 3, INT32_MAX, 99}, kRed);  // cut at the right and bottom edges
      s.FillRect({4, 4, 3, 5}, kRed);                   // inverted: nothing
      s.FillRect({3, 0, width - 4, 1}, kRed);           // inside, starting and ending unaligned
      for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < width; ++x) {
          const bool red = (x < 2 && y >= 1 && y < 3) || (x >= width - 2 && y >= 3) ||
                           (y == 0 && x >= 3 && x < width - 4);
          EXPECT_EQ(s.ReadRgb(x, y), red ? s.ReadRgb(0, 1) : s.ReadRgb(2, 0)) << x << "," << y;
        }
      }
      EXPECT_NE(s.ReadRgb(0, 1), s.ReadRgb(2, 0));
    }
  }
}

TEST(SurfaceTest, PixelSearchFindsExactValuesAtBothDrawingDepths) {
  for (int bits : {32, 16}) {
    SCOPED_TRACE(std::to_string(bits) + " bits");
    Surface s = Surface::Create(5, 3, bits);
    s.Fill(kGreen);
    EXPECT_TRUE(s.HasPixel(s.MapRgb(kGreen)));
    EXPECT_FALSE(s.HasPixel(s.MapRgb(kRed)));
    s.WritePixel(4, 2, s.MapRgb(kRed));  // the very last pixel
    EXPECT_TRUE(s.HasPixel(s.MapRgb(kRed)));
    EXPECT_FALSE(s.HasPixel(0x10000u | s.MapRgb(kRed)))
        << "no 16-bit pixel has a value above 0xFFFF";
  }
  EXPECT_FALSE(Surface().HasPixel(0));
}

TEST(SurfaceTest, KeyedCopiesByOpaqueRunsGiveThePixelsOfTheComparingCopy) {
  struct Row {
    const char* what;
    int32_t x, y;
    PixelRect frame;
  };
  const Row rows[] = {
      {"whole picture", 10, 10, {0, 0, 60, 6}},
      {"frame cutting runs on both sides", 5, 5, {20, 1, 40, 5}},
      {"past the left edge", -25, 0, {0, 0, 60, 6}},
      {"past the right edge", 600, 476, {0, 0, 60, 6}},
      {"frame reaching past the picture", 0, 0, {-5, -2, 70, 9}},
      {"wholly off", 640, 0, {0, 0, 60, 6}},
  };
  for (int bits : {32, 16}) {
    // Rows of long runs with key gaps: 0..4 key, 5..29 opaque, 30..33 key, 34..59 opaque; one
    // row all key, one all opaque.
    Surface src = Surface::Create(60, 6, bits);
    src.Fill(kRed);
    src.FillRect({0, 0, 5, 6}, kBlack);
    src.FillRect({30, 0, 34, 6}, kBlack);
    src.FillRect({0, 2, 60, 3}, kBlack);
    src.FillRect({0, 4, 60, 5}, kGreen);
    const uint32_t key = src.MapRgb(kBlack);
    const platform::OpaqueRuns runs = platform::FindOpaqueRuns(src, key);
    ASSERT_EQ(runs.rowStart.size(), 7u) << bits << " bits: long runs are kept";
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(bits) + " bits");
      Surface compared = Gradient(20, 20, Surface::Create(1, 1, bits));
      Surface expected = Surface::Create(640, 480, bits);
      Surface actual = Surface::Create(640, 480, bits);
      for (Surface* target : {&expected, &actual}) {
        platform::StretchKeyed(*target, {0, 0, 640, 480}, compared, {0, 0, 20, 20}, std::nullopt);
      }
      platform::CopyKeyed(expected, row.x, row.y, src, row.frame, key);
      platform::CopyKeyed(actual, row.x, row.y, src, row.frame, key, &runs);
      for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
          ASSERT_EQ(actual.ReadPixel(x, y), expected.ReadPixel(x, y)) << x << "," << y;
        }
      }
    }
  }
  // Speckled pictures keep the comparing copy.
  Surface speckled = Surface::Create(32, 2, 32);
  for (int32_t x = 0; x < 32; x += 2) {
    speckled.WritePixel(x, 0, speckled.MapRgb(kRed));
  }
  EXPECT_TRUE(platform::FindOpaqueRuns(speckled, 0).rowStart.empty());
}

TEST(SurfaceTest, SharedPixelsOutliveTheirFirstHolder) {
  Surface shared;
  {
    Surface first = Surface::Create(3, 3, 32);
    first.Fill(kRed);
    shared = first.Share();
    EXPECT_EQ(shared.Sdl(), first.Sdl());
  }
  EXPECT_EQ(shared.ReadRgb(2, 2), kRed);
  EXPECT_TRUE(Surface().Share().Empty());
}

// The large surfaces (a megabyte of pixels and more) have pixels of their own mapping instead of
// SDL's: they must be laid out as SDL lays out its own, start black, and be shared and let go
// like the small ones.
TEST(SurfaceTest, LargeSurfacesAreLaidOutAndSharedLikeSmallOnes) {
  struct Case {
    int32_t width, height;
    int bits;
  };
  for (const Case c : {Case{640, 480, 32}, Case{1720, 480, 32}, Case{1001, 400, 24},
                       Case{723, 725, 16}, Case{640, 480, 16}, Case{3, 2, 24}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                 std::to_string(c.bits) + " bits");
    Surface s = Surface::Create(c.width, c.height, c.bits);
    SDL_Surface* sdls =
        SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, c.bits, s.Sdl()->format->format);
    ASSERT_NE(sdls, nullptr);
    EXPECT_EQ(s.Sdl()->pitch, sdls->pitch);
    SDL_FreeSurface(sdls);
    EXPECT_EQ(CountDrawn(s), 0);
    const uint32_t red = s.MapRgb(kRed);
    s.WritePixel(c.width - 1, c.height - 1, red);
    Surface shared = s.Share();
    s = Surface::Create(2, 2, c.bits);  // the first holder lets go
    EXPECT_EQ(shared.ReadPixel(c.width - 1, c.height - 1), red);
    EXPECT_EQ(shared.ConvertedLike(s).ReadPixel(c.width - 1, c.height - 1), red);
  }
}

}  // namespace
