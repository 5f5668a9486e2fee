#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/files.h"
#include "platform/surface.h"

// Decoding the game's pictures: Windows bitmaps through SDL, JPEG through TurboJPEG. A damaged
// file is a LoadError, never a crash or an exit.
namespace platform {

// Reads a picture, choosing the decoder by the file's ending (".bmp", ".jpg" or ".jpeg", any
// letter case); the file is found through ResolveCaseInsensitive. Throws LoadError.
Surface LoadPicture(const std::filesystem::path& path);

Surface DecodeBmp(std::span<const uint8_t> bytes);
// Pictures above 2^26 pixels are refused before any pixel memory is taken.
Surface DecodeJpeg(std::span<const uint8_t> bytes);

// Writers for tools and test fixtures. Throw LoadError when the file cannot be written.
void SaveBmp(const Surface& picture, const std::filesystem::path& path);
std::vector<uint8_t> EncodeJpeg(const Surface& picture, int quality);

}  // namespace platform
