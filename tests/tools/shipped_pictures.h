#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "tools/datagen/canvas.h"

// The shipped data folder and a reader for its bitmaps, shared by the data set's tests.
namespace shipped {

inline const std::filesystem::path kFiles = std::filesystem::path(SCROLLIN_SOURCE_DIR) / "files";

// A bitmap as SDL decodes it for the game, as RGB; an empty canvas (and a test failure) when it
// does not decode.
inline datagen::Canvas LoadBmp(const std::filesystem::path& path) {
  SDL_Surface* loaded = SDL_LoadBMP(path.string().c_str());
  if (loaded == nullptr) {
    ADD_FAILURE() << path << ": " << SDL_GetError();
    return {};
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  datagen::Canvas out(rgb->w, rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row =
        static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
    for (int x = 0; x < rgb->w; ++x) {
      out.Set(x, y, {row[3 * x], row[3 * x + 1], row[3 * x + 2]});
    }
  }
  SDL_FreeSurface(rgb);
  return out;
}

}  // namespace shipped
