#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/large_pixels.h"
#include "platform/surface_rows.h"

namespace platform {
namespace {

// Ordinary stores, row by row: SDL_FillRect writes around the cache, and every fill of ours is
// drawn over at once, which would then read the pixels back from memory. 16 bytes a store: the
// compiler leaves a plain fill loop at one pixel a store at -O2, and the menu clears the whole
// screen every tick.
template <typename Pixel>
void FillRows(SDL_Surface* s, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t value) {
  using Lanes = typename VectorOf<Pixel>::type;
  constexpr int64_t kLanes = 16 / sizeof(Pixel);
  const Pixel pixel = static_cast<Pixel>(value);
  const Lanes lanes = Lanes{} + pixel;
  for (int64_t y = t; y < b; ++y) {
    Pixel* row = Row<Pixel>(s, y) + l;
    const int64_t width = r - l;
    int64_t i = 0;
    for (; i + kLanes <= width; i += kLanes) {
      std::memcpy(row + i, &lanes, sizeof(Lanes));
    }
    for (; i < width; ++i) {
      row[i] = pixel;
    }
  }
}

void FillArea(SDL_Surface* s, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t value) {
  switch (s->format->BytesPerPixel) {
    case 4:
      FillRows<uint32_t>(s, l, t, r, b, value);
      break;
    case 2:
      FillRows<uint16_t>(s, l, t, r, b, value);
      break;
    default: {
      SDL_Rect area{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                    static_cast<int>(b - t)};
      SDL_FillRect(s, &area, value);
    }
  }
}

}  // namespace

Surface::~Surface() {
  if (surface_ != nullptr) {
    ReleaseSurface(surface_);
  }
}

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    if (surface_ != nullptr) {
      ReleaseSurface(surface_);
    }
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

Surface Surface::Create(int32_t width, int32_t height, int bits) {
  Uint32 format = 0;
  switch (bits) {
    case 32:
      format = SDL_PIXELFORMAT_RGB888;  // XRGB8888
      break;
    case 16:
      format = SDL_PIXELFORMAT_RGB565;
      break;
    case 24:
      format = SDL_PIXELFORMAT_RGB24;
      break;
    default:
      throw std::runtime_error("unsupported surface depth " + std::to_string(bits));
  }
  if (width < 0 || height < 0) {
    throw std::runtime_error("negative surface size");
  }
  SDL_Surface* s = CreateLargeSurface(width, height, bits, format);
  if (s == nullptr) {
    s = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits, format);
  }
  if (s == nullptr) {
    throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  }
  return Surface(s);
}

int32_t Surface::Width() const { return surface_ ? surface_->w : 0; }
int32_t Surface::Height() const { return surface_ ? surface_->h : 0; }
int Surface::BitsPerPixel() const { return surface_ ? surface_->format->BitsPerPixel : 0; }

bool Surface::SameFormat(const Surface& other) const {
  return surface_ && other.surface_ && surface_->format->format == other.surface_->format->format;
}

uint32_t Surface::MapRgb(Rgb c) const {
  if (!surface_) {
    return 0;
  }
  return SDL_MapRGB(surface_->format, c.r, c.g, c.b) &
         (surface_->format->Rmask | surface_->format->Gmask | surface_->format->Bmask |
          (surface_->format->BitsPerPixel <= 8 ? 0xFFu : 0u));
}

uint32_t Surface::ReadPixel(int32_t x, int32_t y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
    return 0;
  }
  const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) +
                     static_cast<int64_t>(y) * surface_->pitch +
                     static_cast<int64_t>(x) * surface_->format->BytesPerPixel;
  switch (surface_->format->BytesPerPixel) {
    case 4: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case 3:
      return SDL_BYTEORDER == SDL_LIL_ENDIAN ? (p[0] | (p[1] << 8) | (p[2] << 16))
                                             : ((p[0] << 16) | (p[1] << 8) | p[2]);
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    default:
      return p[0];
  }
}

Rgb Surface::ReadRgb(int32_t x, int32_t y) const {
  Rgb c;
  if (surface_) {
    SDL_GetRGB(ReadPixel(x, y), surface_->format, &c.r, &c.g, &c.b);
  }
  return c;
}

void Surface::WritePixel(int32_t x, int32_t y, uint32_t value) {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
    return;
  }
  uint8_t* p = static_cast<uint8_t*>(surface_->pixels) + static_cast<int64_t>(y) * surface_->pitch +
               static_cast<int64_t>(x) * surface_->format->BytesPerPixel;
  switch (surface_->format->BytesPerPixel) {
    case 4:
      std::memcpy(p, &value, 4);
      break;
    case 3:
      if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
      } else {
        p[0] = static_cast<uint8_t>(value >> 16);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value);
      }
      break;
    case 2: {
      uint16_t v = static_cast<uint16_t>(value);
      std::memcpy(p, &v, 2);
      break;
    }
    default:
      p[0] = static_cast<uint8_t>(value);
  }
}

void Surface::Fill(Rgb colour) {
  if (surface_) {
    FillArea(surface_, 0, 0, surface_->w, surface_->h, MapRgb(colour));
  }
}

void Surface::FillRect(PixelRect rect, Rgb colour) {
  if (!surface_) {
    return;
  }
  int64_t l = std::max<int64_t>(rect.left, 0);
  int64_t t = std::max<int64_t>(rect.top, 0);
  int64_t r = std::min<int64_t>(rect.right, surface_->w);
  int64_t b = std::min<int64_t>(rect.bottom, surface_->h);
  if (l >= r || t >= b) {
    return;
  }
  FillArea(surface_, l, t, r, b, MapRgb(colour));
}

Surface Surface::Share() const {
  if (surface_ != nullptr) {
    ++surface_->refcount;  // SDL_FreeSurface frees the pixels with the last holder
  }
  return Surface(surface_);
}

bool Surface::HasPixel(uint32_t value) const {
  if (!surface_) {
    return false;
  }
  const int bytes = surface_->format->BytesPerPixel;
  if (bytes != 4 && bytes != 2) {
    return true;  // not looked into: the answer that is safe for a key colour
  }
  for (int y = 0; y < surface_->h; ++y) {
    if (bytes == 4) {
      const uint32_t* row = Row<const uint32_t>(surface_, y);
      if (std::find(row, row + surface_->w, value) != row + surface_->w) {
        return true;
      }
    } else {
      const uint16_t* row = Row<const uint16_t>(surface_, y);
      if (value <= 0xFFFFu &&
          std::find(row, row + surface_->w, static_cast<uint16_t>(value)) != row + surface_->w) {
        return true;
      }
    }
  }
  return false;
}

Surface Surface::ConvertedLike(const Surface& like) const {
  if (!surface_ || !like.surface_) {
    throw std::invalid_argument("conversion between missing surfaces");
  }
  SDL_Surface* converted = SDL_ConvertSurface(surface_, like.surface_->format, 0);
  if (converted == nullptr) {
    throw std::runtime_error(std::string("cannot convert a surface: ") + SDL_GetError());
  }
  Surface result(converted);
  result.ClearUnusedBits();
  return result;
}

void Surface::ClearUnusedBits() {
  if (!surface_ || surface_->format->BytesPerPixel != 4) {
    return;
  }
  const SDL_PixelFormat* f = surface_->format;
  const uint32_t used = f->Rmask | f->Gmask | f->Bmask;
  for (int y = 0; y < surface_->h; ++y) {
    uint32_t* row = Row<uint32_t>(surface_, y);
    // Looked at before written: a loaded picture passes here more than once, clear after the
    // first, and reading its rows costs less than writing them all back.
    uint32_t stray = 0;
    for (int x = 0; x < surface_->w; ++x) {
      stray |= row[x] & ~used;
    }
    if (stray == 0) {
      continue;
    }
    for (int x = 0; x < surface_->w; ++x) {
      row[x] &= used;
    }
  }
}

}  // namespace platform
