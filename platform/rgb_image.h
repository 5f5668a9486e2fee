#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

// The plain picture the image writers take: what a screenshot, the data generator's canvas and a
// test's surface all become before they are written out.
namespace platform {

// 8-bit RGB, three bytes a pixel, rows from the top, no padding between rows.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Whether the image holds width x height pixels of three bytes and at least one pixel.
bool WellFormed(const RgbImage& image);

// The pixels of a surface of any format, converted to RGB. An empty image when the surface is
// null or cannot be converted.
RgbImage ImageFromSurface(SDL_Surface* surface);

}  // namespace platform
