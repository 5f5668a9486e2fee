#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

// PNG files through libpng: screenshots of the back surface, and reading them back in tests.
namespace platform {

// 8-bit RGB, three bytes a pixel, rows from the top, no padding between rows.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The pixels of a surface of any format, converted to RGB. An empty image when the surface is
// null or cannot be converted.
RgbImage ImageFromSurface(SDL_Surface* surface);

// Writes an 8-bit RGB PNG (no time stamp, so the same image gives the same bytes). Returns false
// and sets `error` when the image is empty or malformed or the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

// Reads any PNG as 8-bit RGB (alpha composed on black). Returns false and sets `error` when the
// file is missing or not a valid PNG.
bool ReadPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace platform
