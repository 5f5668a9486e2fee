#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/files.h"
#include "platform/rgb_image.h"
#include "platform/surface.h"

// The game's pictures: Windows bitmaps through SDL, JPEG through TurboJPEG. A damaged file is a
// LoadError, never a crash or an exit.
namespace platform {

// Reads a picture, choosing the decoder by the file's ending (".bmp", ".jpg" or ".jpeg", any
// letter case); the file is found through ResolveCaseInsensitive. Throws LoadError.
Surface LoadPicture(const std::filesystem::path& path);

// Largest picture decoded (4096 x 4096); the game's own are at most a few screens. Larger ones
// are refused from their header, before any pixel memory is taken.
constexpr int64_t kMaxPicturePixels = int64_t{1} << 24;
// Largest picture file read: the pixel limit at 32 bits a pixel, and room for the header.
constexpr size_t kMaxPictureFileBytes = (size_t{4} << 24) + (size_t{1} << 20);

// A Windows bitmap. Its header is checked before SDL reads it: width and height above zero and
// within kMaxPicturePixels, a bit depth and compression SDL reads, and the pixel rows of an
// uncompressed file inside the file's real size. Throws LoadError.
Surface DecodeBmp(std::span<const uint8_t> bytes);
// A baseline or progressive JPEG of at most kMaxPicturePixels, decoded straight into the 32-bit
// drawing format with the unused byte clear: no conversion is left for the catalogue. Throws
// LoadError.
Surface DecodeJpeg(std::span<const uint8_t> bytes);

// The writers of the data generator and of the tests' pictures; the same image always gives the
// same bytes (the shipped files are compared byte for byte with the generator's). Both throw
// LoadError for an empty or malformed image, WriteBmp also when the file cannot be written.

// A 24-bit Windows bitmap, through SDL.
void WriteBmp(const RgbImage& image, const std::filesystem::path& path);
// A baseline JPEG with 4:4:4 sampling, so that every 8 x 8 block is coded alone and a flat block
// decodes exactly, and the accurate transform, whose output does not depend on the processor's
// vector unit.
std::vector<uint8_t> EncodeJpeg(const RgbImage& image, int quality);

}  // namespace platform
