/*
 * Writes and reads PNG files through libpng's simplified interface. Both writers go through
 * WritePixels and differ only in the pixel format they pass. A failure is described in the
 * caller's error text, and ReadPng changes the caller's image only once the whole picture is
 * decoded.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/os/files.h"

namespace platform {

namespace {

bool WritePixels(const std::string& path, int width, int height, std::span<const uint8_t> pixels,
                 png_uint_32 format, std::string& error) {
  // libpng gets a bare pointer and trusts the dimensions, so the byte count has to match exactly:
  // 2 x 2 pixels take 12 bytes as RGB and 16 as RGBA. The signs are tested before the casts to
  // size_t.
  if (width <= 0 || height <= 0 ||
      pixels.size() !=
          static_cast<size_t>(width) * static_cast<size_t>(height) * PNG_IMAGE_PIXEL_SIZE(format)) {
    error = "no picture to write to " + path;
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = format;
  // Opened here rather than by libpng, which would take the name in the ANSI code page on Windows.
  const std::filesystem::path file = PathFromUtf8(path);
  std::FILE* out = OpenFile(file, "wb");
  if (out == nullptr) {
    error = "cannot write " + path;
    return false;
  }
  const bool written = png_image_write_to_stdio(&png, out, 0, pixels.data(), 0, nullptr) != 0;
  // Closing flushes what stdio still buffers, so a full disk may show only here; the file is
  // closed even when the encoding failed.
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + (written ? std::string() : std::string(": ") + png.message);
    png_image_free(&png);
    std::error_code ec;
    // Removes the half-written file. A failure to remove it is ignored, so the first error is the
    // one reported.
    std::filesystem::remove(file, ec);
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
  return WritePixels(path, image.width, image.height, image.pixels, PNG_FORMAT_RGB, error);
}

bool WritePngRgba(const std::string& path, int width, int height, std::span<const uint8_t> rgba,
                  std::string& error) {
  return WritePixels(path, width, height, rgba, PNG_FORMAT_RGBA, error);
}

bool ReadPng(const std::string& path, RgbImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  std::FILE* in = OpenFile(PathFromUtf8(path), "rb");
  if (in == nullptr) {
    error = "cannot read " + path;
    return false;
  }
  struct Closer {
    std::FILE* file;
    ~Closer() { std::fclose(file); }
  } closer{in};
  if (png_image_begin_read_from_stdio(&png, in) == 0) {
    error = "cannot read " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  // Set after the header is read, because that step fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which computes the buffer from it.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  png_color black{0, 0, 0};
  if (png_image_finish_read(&png, &black, pixels.data(), 0, nullptr) == 0) {
    error = "cannot read " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(pixels);
  return true;
}

}  // namespace platform
