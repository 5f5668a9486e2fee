#include "platform/png.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/os/files.h"

namespace platform {

RgbImage ImageFromSurface(SDL_Surface* surface) {
  RgbImage image;
  if (surface == nullptr) {
    return image;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (rgb == nullptr) {
    return image;
  }
  image.width = rgb->w;
  image.height = rgb->h;
  const size_t rowBytes = static_cast<size_t>(rgb->w) * 3;
  image.pixels.resize(rowBytes * static_cast<size_t>(rgb->h));
  SDL_LockSurface(rgb);
  for (int y = 0; y < rgb->h; ++y) {
    std::memcpy(image.pixels.data() + rowBytes * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgb->pixels) +
                    static_cast<size_t>(y) * static_cast<size_t>(rgb->pitch),
                rowBytes);
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return image;
}

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() !=
          static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    error = "no picture to write to " + path;
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // Opened here rather than by libpng, which would take the name in the ANSI code page on Windows.
  const std::filesystem::path file = PathFromUtf8(path);
  std::FILE* out = OpenFile(file, "wb");
  if (out == nullptr) {
    error = "cannot write " + path;
    return false;
  }
  const bool written = png_image_write_to_stdio(&png, out, 0, image.pixels.data(), 0, nullptr) != 0;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + (written ? std::string() : std::string(": ") + png.message);
    png_image_free(&png);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return false;
  }
  return true;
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
