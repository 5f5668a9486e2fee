#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

struct SDL_Surface;

namespace platform {

// The source position of each of `to` target positions when `from` source positions are
// stretched over them, as SDL's nearest-neighbour stretch takes it: the source position under
// the middle of each target pixel, in 16.16 fixed point. Empty when either count is not positive.
std::vector<int32_t> NearestSources(int32_t from, int32_t to);

// A nearest-neighbour stretch into a surface of 4 bytes a pixel (the window's), with the pixels
// SDL_BlitScaled gives, at about the cost of writing each target pixel once: the source column of
// every target column and the source row of every target row are worked out once per size, a
// target row that repeats the one above it is a row copy, and a whole-number scale repeats each
// pixel across without looking anything up. One Scaler per picture that is drawn every frame,
// so that each keeps its own size's tables.
class Scaler {
 public:
  // Draws `picture` stretched over the `w` x `h` rectangle at (x, y) of `target`, cut to the
  // target. False, drawing nothing, where this does not apply: a target not of 4 bytes a pixel,
  // a picture with a key colour, blending or colour modulation, pixels that need locking, an
  // empty picture or rectangle.
  bool Draw(SDL_Surface* picture, SDL_Surface* target, int32_t x, int32_t y, int32_t w, int32_t h);

 private:
  void Prepare(int32_t pictureW, int32_t pictureH, int32_t w, int32_t h);
  // `picture` (2 bytes a pixel) into converted_, as SDL's stretch converts it.
  bool ConvertThroughTable(SDL_Surface* picture);

  int32_t pictureW_ = 0;
  int32_t pictureH_ = 0;
  int32_t w_ = 0;
  int32_t h_ = 0;
  // The whole-number scale across when the column table is exactly that repetition, else 0.
  int32_t step_ = 0;
  std::vector<int32_t> columns_;
  std::vector<int32_t> rows_;
  // The picture in the target's format, when the two differ (the 16-bit full-screen picture).
  Surface converted_;
  // Every 16-bit value of coloursFrom_ in coloursTo_, as SDL's stretch converts it.
  std::vector<uint32_t> colours_;
  uint32_t coloursFrom_ = 0;
  uint32_t coloursTo_ = 0;
};

}  // namespace platform
