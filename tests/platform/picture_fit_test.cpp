#include "platform/picture_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::FullscreenScaling;
using platform::PictureArea;

std::string Describe(const PictureArea& a) {
  return std::to_string(a.width) + "x" + std::to_string(a.height) + " at " + std::to_string(a.x) +
         "," + std::to_string(a.y) + " step " + std::to_string(a.step);
}

TEST(PictureFit, SharpWholeStepsFromTwiceUpElseTheLargest4To3Area) {
  constexpr FullscreenScaling sharp = FullscreenScaling::Sharp;
  constexpr FullscreenScaling fit = FullscreenScaling::Fit;
  struct Row {
    int32_t width, height;
    FullscreenScaling scaling;
    PictureArea expected;
  };
  const Row rows[] = {
      {640, 480, sharp, {0, 0, 640, 480, 1}},
      {1280, 720, sharp, {160, 0, 960, 720, 0}},  // one step only: fit, not 1x in borders
      {1366, 768, sharp, {171, 0, 1024, 768, 0}},
      {1024, 768, sharp, {0, 0, 1024, 768, 0}},
      {1280, 1024, sharp, {0, 32, 1280, 960, 2}},    // two steps
      {1920, 1080, sharp, {320, 60, 1280, 960, 2}},  // two steps; fit would give 1440 x 1080
      {1920, 1080, fit, {240, 0, 1440, 1080, 0}},
      {2560, 1440, sharp, {320, 0, 1920, 1440, 3}},  // the smaller of 4 across and 3 down
      {3840, 2160, sharp, {640, 120, 2560, 1920, 4}},
      {3840, 2160, fit, {480, 0, 2880, 2160, 0}},
      {1280, 960, fit, {0, 0, 1280, 960, 2}},     // a fit that lands on a whole step
      {320, 240, sharp, {0, 0, 320, 240, 0}},     // below one picture: shrunk
      {640, 1000, sharp, {0, 260, 640, 480, 1}},  // a tall window: borders above and below
      {700, 400, sharp, {83, 0, 533, 400, 0}},
      {1, 1, sharp, {0, 0, 1, 1, 0}},  // never an empty area
      {0, -5, fit, {0, 0, 1, 1, 0}},
  };
  for (const Row& row : rows) {
    const PictureArea a = platform::PlacePicture(row.width, row.height, row.scaling);
    EXPECT_EQ(Describe(a), Describe(row.expected))
        << row.width << " x " << row.height << (row.scaling == sharp ? " sharp" : " fit");
  }
}

TEST(PictureFit, TheWindowScaleIsTheLargestWholeStepThatFits) {
  struct Row {
    int32_t width, height, scale;
  };
  const Row rows[] = {
      {1280, 720 - 32, 1},  // a 720p desktop less a panel
      {1920, 1080 - 40, 2},
      {2560, 1440 - 60, 2},
      {3840, 2160 - 64, 4},
      {1280, 960, 2},
      {600, 400, 1},  // not even one: the picture's own size
      {0, 0, 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(platform::LargestWindowScale(row.width, row.height), row.scale)
        << row.width << " x " << row.height;
  }
}

TEST(PictureFit, WindowPositionsMapBackToPicturePixelsAtEverySize) {
  struct Position {
    int32_t wx, wy;  // a window position
    int32_t px, py;  // the picture pixel under it
  };
  struct Row {
    int32_t width, height;  // the window, the picture placed sharp in it
    std::vector<Position> positions;
  };
  const Row rows[] = {
      {640, 480, {{0, 0, 0, 0}, {639, 479, 639, 479}}},
      {1280, 960, {{1279, 959, 639, 479}, {1, 1, 0, 0}, {2, 3, 1, 1}}},
      {1920,
       1080,
       {{320, 60, 0, 0},
        {319, 59, -1, -1},  // on the borders: outside the picture
        {1600, 1020, 640, 480}}},
      {1366, 768, {{171, 0, 0, 0}, {1194, 767, 639, 479}, {683, 384, 320, 240}}},
      {320, 240, {{319, 239, 638, 478}, {160, 120, 320, 240}}},
  };
  for (const Row& row : rows) {
    const PictureArea area =
        platform::PlacePicture(row.width, row.height, FullscreenScaling::Sharp);
    for (const Position& p : row.positions) {
      int32_t x = p.wx;
      int32_t y = p.wy;
      platform::AreaToPicture(area, x, y);
      EXPECT_EQ(std::to_string(x) + "," + std::to_string(y),
                std::to_string(p.px) + "," + std::to_string(p.py))
          << row.width << " x " << row.height << " at " << p.wx << "," << p.wy;
    }
  }
}

}  // namespace
