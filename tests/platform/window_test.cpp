// Both ways of presenting, under SDL's dummy video driver: the window surface, and the renderer
// (SDL's software renderer there, which draws into the same window surface). What the window
// shows is read back from that surface, so both paths are held to the same pixels.
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using platform::PictureArea;
using platform::PresentPath;
using platform::Rgb;
using platform::Surface;
using platform::Window;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBox{250, 10, 10};

// A picture whose pixel (x, y) has red x / 3, green y / 2 and blue 99: every shown pixel tells
// where in the picture it came from (at 16 bits too, roughly).
Surface Picture(int bits) {
  Surface s = Surface::Create(Window::kWidth, Window::kHeight, bits);
  for (int32_t y = 0; y < Window::kHeight; ++y) {
    for (int32_t x = 0; x < Window::kWidth; ++x) {
      s.WritePixel(x, y, s.MapRgb({static_cast<uint8_t>(x / 3), static_cast<uint8_t>(y / 2), 99}));
    }
  }
  return s;
}

Rgb Shown(const Window& window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(window.Id()));
  Rgb c;
  if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) {
    ADD_FAILURE() << "no window pixel " << x << "," << y;
    return c;
  }
  uint32_t v = 0;
  std::memcpy(&v,
              static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
  return c;
}

// Shown as `expected`: exactly from a 32-bit picture; from a 16-bit one the converter may or may
// not fill the lowest bits of each channel.
// (`bits` above 16 allow that much more, for a shrunk picture's neighbouring pixels.)
::testing::AssertionResult ShownAs(const Window& window, int x, int y, Rgb expected, int bits) {
  const Rgb c = Shown(window, x, y);
  const int slack = bits == 32 ? 0 : 7 + (bits - 16);
  auto near = [slack](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= slack; };
  if (near(c.r, expected.r) && near(c.g, expected.g) && near(c.b, expected.b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "window pixel " << x << "," << y << " is (" << int(c.r) << "," << int(c.g) << ","
         << int(c.b) << "), not (" << int(expected.r) << "," << int(expected.g) << ","
         << int(expected.b) << ")";
}

std::string Name(PresentPath path) {
  return path == PresentPath::Surface ? "window surface" : "renderer";
}

TEST(WindowTest, WithoutAGpuTheWindowSurfaceIsChosen) {
  platform::VideoSystem video;
  Window window("test");
  EXPECT_TRUE(window.UsesSurface());
  EXPECT_FALSE(Window("test", PresentPath::Gpu).UsesSurface()) << "asked for: SDL's own renderer";
}

TEST(WindowTest, BothPathsShowThePictureAndTheOverlayAndTakeTheOverlayAwayAgain) {
  platform::VideoSystem video;
  for (PresentPath path : {PresentPath::Surface, PresentPath::Gpu}) {
    for (int bits : {32, 16}) {
      SCOPED_TRACE(Name(path) + ", " + std::to_string(bits) + " bits");
      Window window("test", path);
      EXPECT_EQ(window.UsesSurface(), path == PresentPath::Surface);
      const Surface picture = Picture(bits);
      window.Display(picture);
      EXPECT_TRUE(ShownAs(window, 0, 0, picture.ReadRgb(0, 0), bits));
      EXPECT_TRUE(ShownAs(window, 639, 479, picture.ReadRgb(639, 479), bits));
      EXPECT_TRUE(ShownAs(window, 300, 200, picture.ReadRgb(300, 200), bits));

      Surface box = Surface::Create(40, 20, 32);
      box.Fill(kBox);
      window.SetOverlay(&box, 290, 190);
      EXPECT_EQ(Shown(window, 300, 200), kBox);
      EXPECT_TRUE(ShownAs(window, 289, 200, picture.ReadRgb(289, 200), bits));
      window.Display(picture);  // frames go on under the box
      EXPECT_EQ(Shown(window, 329, 209), kBox);
      window.SetOverlay(nullptr, 0, 0);
      EXPECT_TRUE(ShownAs(window, 300, 200, picture.ReadRgb(300, 200), bits));
    }
  }
}

// Full screen the drawing area is the desktop's size, which the dummy driver does not change:
// the window is resized instead, as the window system does, and told so as the event pump does.
// Each picture pixel must land where the placement puts it, black must lie around, and a mouse
// position over a picture pixel must come back as that pixel, on both paths.
TEST(WindowTest, EveryAreaShowsThePictureWhereItsPlacementSaysAndMapsTheMouseBack) {
  platform::VideoSystem video;
  using platform::FullscreenScaling;
  struct Row {
    int width, height;
    FullscreenScaling scaling;
    int left, top, shownWidth, shownHeight;  // where the picture lands, and its size
  };
  const Row rows[] = {
      {1400, 1000, FullscreenScaling::Sharp, 60, 20, 1280, 960},  // two whole steps, borders round
      {1400, 1000, FullscreenScaling::Fit, 33, 0, 1333, 1000},    // the largest 4:3 area instead
      {1280, 960, FullscreenScaling::Sharp, 0, 0, 1280, 960},     // two steps exactly, no border
      {1280, 720, FullscreenScaling::Sharp, 160, 0, 960, 720},    // one step only: fitted, not 1x
      {1024, 768, FullscreenScaling::Sharp, 0, 0, 1024, 768},
      {640, 600, FullscreenScaling::Sharp, 0, 60, 640, 480},  // a tall window
      {320, 240, FullscreenScaling::Sharp, 0, 0, 320, 240},   // below one picture: shrunk
  };
  for (PresentPath path : {PresentPath::Surface, PresentPath::Gpu}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(Name(path) + " in " + std::to_string(row.width) + " x " +
                   std::to_string(row.height) +
                   (row.scaling == FullscreenScaling::Fit ? ", fit" : ", sharp"));
      Window window("test", path);
      window.SetScaling(row.scaling);
      SDL_SetWindowSize(SDL_GetWindowFromID(window.Id()), row.width, row.height);
      window.FitPicture();
      const Surface picture = Picture(16);  // the full-screen depth
      window.Display(picture);
      ASSERT_EQ(window.Area().x, row.left);
      ASSERT_EQ(window.Area().y, row.top);
      ASSERT_EQ(window.Area().width, row.shownWidth);
      ASSERT_EQ(window.Area().height, row.shownHeight);
      if (row.left > 0) {
        EXPECT_EQ(Shown(window, 0, row.top + 10), kBlack);
        EXPECT_EQ(Shown(window, row.left - 1, row.top + 10), kBlack);
        EXPECT_EQ(Shown(window, row.left + row.shownWidth, row.top + 10), kBlack);
      }
      if (row.top > 0) {
        EXPECT_EQ(Shown(window, row.left + 5, row.top - 1), kBlack);
        EXPECT_EQ(Shown(window, row.left + 5, row.top + row.shownHeight), kBlack);
      }
      // The middle of the window pixels that picture pixel (x, y) covers.
      for (int32_t x : {0, 17, 320, 639}) {
        for (int32_t y : {0, 33, 479}) {
          const int wx = row.left + (2 * x + 1) * row.shownWidth / (2 * Window::kWidth);
          const int wy = row.top + (2 * y + 1) * row.shownHeight / (2 * Window::kHeight);
          // Shrunk, a window pixel may show either neighbour.
          const int slack = row.shownWidth < Window::kWidth ? 16 + 2 : 16;
          EXPECT_TRUE(ShownAs(window, wx, wy, picture.ReadRgb(x, y), slack));
          int32_t mx = wx;
          int32_t my = wy;
          window.ToPicture(mx, my);
          if (row.shownWidth >= Window::kWidth) {
            EXPECT_EQ(mx, x) << "mouse at " << wx << "," << wy;
            EXPECT_EQ(my, y) << "mouse at " << wx << "," << wy;
          } else {
            EXPECT_NEAR(mx, x, 1) << "mouse at " << wx << "," << wy;
            EXPECT_NEAR(my, y, 1) << "mouse at " << wx << "," << wy;
          }
        }
      }
      if (row.left > 0) {
        int32_t mx = row.left - 1;
        int32_t my = row.top + 10;
        window.ToPicture(mx, my);
        EXPECT_LT(mx, 0) << "the left border lies outside the picture";
      }
    }
  }
}

// The dummy driver's desktop is 1024 x 768: room for the picture once, not twice.
TEST(WindowTest, AScaledWindowIsNeverLargerThanTheDesktopAndStaysInItsMiddle) {
  platform::VideoSystem video;
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  ASSERT_LT(usable.w, 1280) << "the test needs a desktop smaller than twice the picture";
  for (PresentPath path : {PresentPath::Surface, PresentPath::Gpu}) {
    SCOPED_TRACE(Name(path));
    Window window("test", path, 2);
    SDL_Window* sdl = SDL_GetWindowFromID(window.Id());
    EXPECT_EQ(window.LargestScale(), 1);
    EXPECT_EQ(window.Scale(), 1) << "lowered to what fits";
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE, 0u);
    window.Raise();
    SDL_SetWindowPosition(sdl, -300, -200);  // moved off by hand
    window.SetFullScreen(true);
    window.SetScale(3);  // asked for while full screen: the size to come back to, lowered
    window.SetFullScreen(false);
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    EXPECT_EQ(x, usable.x + (usable.w - 640) / 2) << "centred again for the new size";
    EXPECT_EQ(y, usable.y + (usable.h - 480) / 2);
    SDL_SetWindowPosition(sdl, -300, -200);
    window.SetScale(8);
    SDL_GetWindowSize(sdl, &w, &h);
    EXPECT_EQ(w, 640);
    SDL_GetWindowPosition(sdl, &x, &y);
    EXPECT_EQ(x, usable.x + (usable.w - 640) / 2) << "a size change centres the window";
    EXPECT_EQ(y, usable.y + (usable.h - 480) / 2);
  }
}

TEST(WindowTest, FullScreenAndBackShowsThePictureAgain) {
  platform::VideoSystem video;
  for (PresentPath path : {PresentPath::Surface, PresentPath::Gpu}) {
    SCOPED_TRACE(Name(path));
    Window window("test", path);
    window.SetFullScreen(true);
    EXPECT_TRUE(window.FullScreen());
    window.Display(Picture(16));
    window.SetFullScreen(false);
    const Surface picture = Picture(32);
    window.Display(picture);
    EXPECT_TRUE(ShownAs(window, 0, 0, picture.ReadRgb(0, 0), 32));
    EXPECT_TRUE(ShownAs(window, 639, 479, picture.ReadRgb(639, 479), 32));
    int32_t x = 5;
    int32_t y = 6;
    window.ToPicture(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
  }
}

// At 1x the window surface holds the picture's own pixels (see window_lend.cpp). Whatever then
// happens to the window, the picture must keep every pixel the game drew into it, and the next
// frame must show them.
TEST(WindowTest, AtOneTimesThePictureKeepsItsPixelsThroughEveryChangeOfTheWindow) {
  platform::VideoSystem video;
  constexpr Rgb kMark{1, 2, 3};
  struct Row {
    const char* change;
    void (*apply)(Window& window, const Surface& box);
    bool boxed = false;  // the box lies over the picture's top left corner
  };
  const Row rows[] = {
      {"resized by the window system",
       [](Window& window, const Surface&) {
         SDL_SetWindowSize(SDL_GetWindowFromID(window.Id()), 1280, 960);
         window.FitPicture();
       }},
      {"resized, the event not yet handled",
       [](Window& window, const Surface&) {
         SDL_SetWindowSize(SDL_GetWindowFromID(window.Id()), 1280, 960);
       }},
      {"full screen", [](Window& window, const Surface&) { window.SetFullScreen(true); }},
      {"scaling chosen again",
       [](Window& window, const Surface&) { window.SetScaling(platform::FullscreenScaling::Fit); }},
      {"a box over it", [](Window& window, const Surface& box) { window.SetOverlay(&box, 0, 0); },
       true},
      {"shown again after an exposure", [](Window& window, const Surface&) { window.Refresh(); }},
  };
  Surface box = Surface::Create(40, 20, 32);
  box.Fill(kBox);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    Window window("test", PresentPath::Surface);
    Surface picture = Picture(32);
    Surface expected = Picture(32);
    window.Display(picture);
    ASSERT_EQ(picture.Sdl()->pixels, SDL_GetWindowSurface(SDL_GetWindowFromID(window.Id()))->pixels)
        << "the dummy driver's window surface has the picture's format: lent";
    // Drawn in place, as the game draws the next frame.
    picture.WritePixel(10, 10, picture.MapRgb(kMark));
    expected.WritePixel(10, 10, expected.MapRgb(kMark));
    window.Display(picture);
    EXPECT_EQ(Shown(window, 10, 10), kMark);

    row.apply(window, box);
    for (int32_t y = 0; y < Window::kHeight; ++y) {
      for (int32_t x = 0; x < Window::kWidth; ++x) {
        ASSERT_EQ(picture.ReadPixel(x, y), expected.ReadPixel(x, y))
            << "picture pixel " << x << "," << y;
      }
    }
    picture.WritePixel(20, 10, picture.MapRgb(kMark));
    window.Display(picture);
    for (int32_t x : {10, 20}) {
      const PictureArea& area = window.Area();
      const int wx = area.x + (2 * x + 1) * area.width / (2 * Window::kWidth);
      const int wy = area.y + 21 * area.height / (2 * Window::kHeight);
      const bool underBox = row.boxed && wx < box.Width() && wy < box.Height();
      EXPECT_EQ(Shown(window, wx, wy), underBox ? kBox : kMark)
          << "window pixel " << wx << "," << wy;
    }
  }

  // The picture let go while lent, and the window ended while lent: neither side is left
  // pointing at the other's pixels (the sanitizer build reads them).
  Surface kept = Picture(32);
  {
    Window window("test", PresentPath::Surface);
    {
      const Surface gone = Picture(32);
      window.Display(gone);
      window.Display(gone);
    }
    window.Display(kept);
    window.Display(kept);
    kept.WritePixel(5, 5, kept.MapRgb(kMark));
  }
  EXPECT_EQ(kept.ReadRgb(5, 5), kMark);
  EXPECT_EQ(kept.ReadRgb(639, 479), Picture(32).ReadRgb(639, 479));
}

}  // namespace
