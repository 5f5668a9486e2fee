#pragma once

#include <cstdint>

// Where the 640 x 480 picture goes in a drawing area of any size, and how large a window to open.
// Pure arithmetic, shared by both ways of presenting and by the mouse's way back.
namespace platform {

// How a picture larger than one step is scaled: whole-number steps where they give at least
// twice the picture (sharp pixels; at one step the borders would waste half the screen), else the
// largest 4:3 area; or always the largest 4:3 area.
enum class FullscreenScaling : uint8_t { Sharp, Fit };

struct PictureArea {
  int32_t x = 0;  // the picture's top left corner in the drawing area
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t step = 0;  // whole-number scale of the picture, 0 where it is not one
};

// The picture centred in an area of `width` x `height` pixels (each at least 1), its 4:3 shape
// kept, black borders around.
PictureArea PlacePicture(int32_t width, int32_t height, FullscreenScaling scaling);

// The largest whole-number multiple of the picture that fits `width` x `height` (a desktop's
// usable area), 1 when not even one does.
int32_t LargestWindowScale(int32_t width, int32_t height);

// A position in the drawing area as a picture pixel (floor division), for the area `area`;
// positions on the borders fall outside 0..639 x 0..479.
void AreaToPicture(const PictureArea& area, int32_t& x, int32_t& y);

}  // namespace platform
