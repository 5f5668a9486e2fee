/*
 * Fits the 640 x 480 picture into a drawing area and maps positions back. AreaToPicture undoes the
 * offset and scale that PlacePicture chose, so it needs the same area the picture was drawn with.
 */
#include "platform/picture_fit.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int64_t kWidth = 640;
constexpr int64_t kHeight = 480;

// Plain division rounds toward zero, which would put -1 / 640 in column 0. An inexact negative
// quotient is lowered by one, so that position gives -1 and stays outside the picture.
int32_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return static_cast<int32_t>((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}

}  // namespace

PictureArea PlacePicture(int32_t width, int32_t height, FullscreenScaling scaling) {
  const int64_t w = std::max<int32_t>(width, 1);
  const int64_t h = std::max<int32_t>(height, 1);
  PictureArea area;
  const int64_t steps = std::min(w / kWidth, h / kHeight);
  // For 1920 x 1080, steps is min(3, 2) = 2: a 1280 x 960 picture at 320, 60.
  if (scaling == FullscreenScaling::Sharp && steps >= 2) {
    area.step = static_cast<int32_t>(steps);
    area.width = static_cast<int32_t>(kWidth * steps);
    area.height = static_cast<int32_t>(kHeight * steps);
  } else if (w * kHeight <= h * kWidth) {
    area.width = static_cast<int32_t>(w);
    area.height = static_cast<int32_t>(std::max<int64_t>(w * kHeight / kWidth, 1));
  } else {
    // The area is wider than 4:3, so its height limits: 1920 x 1080 gives 1440 x 1080 and step
    // stays 0.
    area.height = static_cast<int32_t>(h);
    area.width = static_cast<int32_t>(std::max<int64_t>(h * kWidth / kHeight, 1));
  }
  if (area.step == 0 && area.width % kWidth == 0 && area.width / kWidth * kHeight == area.height) {
    area.step = static_cast<int32_t>(area.width / kWidth);  // the fit landed on a whole step
  }
  area.x = static_cast<int32_t>((w - area.width) / 2);
  area.y = static_cast<int32_t>((h - area.height) / 2);
  return area;
}

int32_t LargestWindowScale(int32_t width, int32_t height) {
  return std::max<int32_t>(1, static_cast<int32_t>(std::min(width / kWidth, height / kHeight)));
}

void AreaToPicture(const PictureArea& area, int32_t& x, int32_t& y) {
  if (area.width <= 0 || area.height <= 0) {
    return;
  }
  x = FloorDiv((static_cast<int64_t>(x) - area.x) * kWidth, area.width);
  y = FloorDiv((static_cast<int64_t>(y) - area.y) * kHeight, area.height);
}

}  // namespace platform
