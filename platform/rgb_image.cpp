/*
 * Turns SDL surfaces into packed RGB images and checks that an image's size and bytes agree.
 */
#include "platform/rgb_image.h"

#include <SDL.h>

#include <cstring>

namespace platform {

bool WellFormed(const RgbImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() ==
             static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
}

RgbImage ImageFromSurface(SDL_Surface* surface) {
  RgbImage image;
  if (surface == nullptr) {
    return image;
  }
  // The conversion makes a new surface, which is freed below; the caller's stays its own.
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
    // Copied row by row because a surface row may end in padding: 3 pixels are 9 bytes, but the
    // pitch may be 12.
    std::memcpy(image.pixels.data() + rowBytes * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgb->pixels) +
                    static_cast<size_t>(y) * static_cast<size_t>(rgb->pitch),
                rowBytes);
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return image;
}

}  // namespace platform
