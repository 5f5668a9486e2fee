#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/rgb_image.h"

// PNG files through libpng: the game's screenshots, the application icons, and reading them back
// in tests. No time stamp is written, so the same picture always gives the same bytes.
namespace platform {

// Writes an 8-bit RGB PNG. Returns false and sets `error` when the image is empty or malformed or
// the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image, std::string& error);

// The same for 8-bit RGBA pixels, four bytes a pixel, rows from the top, no padding.
bool WritePngRgba(const std::string& path, int width, int height, std::span<const uint8_t> rgba,
                  std::string& error);

// Reads any PNG as 8-bit RGB (alpha composed on black). Returns false and sets `error` when the
// file is missing or not a valid PNG.
bool ReadPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace platform
