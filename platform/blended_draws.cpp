#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/surface_rows.h"

// The draws that mix the source with what lies below: the lens's additive light and the
// settings screen's tinted glass.
namespace platform {
namespace {

uint8_t AddChannel(uint32_t below, uint32_t source, int32_t weight) {
  // From 255 up the source is added whole, because 200 * 255 >> 8 would give 199. At weight 128 a
  // source of 200 adds 100, and on 180 below the sum of 280 is capped at 255. The weight must not
  // be negative, as the cast would make it huge.
  uint32_t add = weight >= 255 ? source : (source * static_cast<uint32_t>(weight)) >> 8;
  return static_cast<uint8_t>(std::min<uint32_t>(255u, below + add));
}

// The lens is drawn this way at every menu tick, so the 32-bit back surface gets a direct path
// with exactly the pixels of the general path below. For each source row met, the weighted
// source pixel under every target column is worked out once (the lens is stretched: rows
// repeat), with a mask that keeps a keyed pixel whole and clears the unused byte of the others,
// as the general path writes them. The sum itself is then four pixels at a time: a byte that
// overflowed, wrapping below what it was, is set to 255.
void AdditiveRgb888(Surface& dst, const Span& s, const Surface& src, int32_t weight,
                    std::optional<uint32_t> key) {
  using Bytes = uint8_t __attribute__((vector_size(16)));
  using Lanes = uint32_t __attribute__((vector_size(16)));
  constexpr int64_t kLanes = 4;
  std::array<uint32_t, 256> scaled{};
  for (uint32_t c = 0; c < 256; ++c) {
    scaled[c] = weight >= 255 ? c : (c * static_cast<uint32_t>(weight)) >> 8;
  }
  SDL_Surface* d = dst.Sdl();
  const SDL_Surface* from = src.Sdl();
  const std::vector<int64_t>& columns = SourceColumns(s);
  const size_t width = columns.size();
  thread_local std::vector<uint32_t> add;
  thread_local std::vector<uint32_t> keep;
  add.resize(width);
  keep.resize(width);
  int64_t addedRow = -1;
  NearestSteps row = SourceRows(s);
  for (int64_t y = s.y0; y < s.y1; ++y, row.Next()) {
    const int64_t sy = row.Value();
    if (sy != addedRow) {
      addedRow = sy;
      const auto* srcRow = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(from->pixels) + sy * from->pitch);
      for (size_t i = 0; i < width; ++i) {
        const uint32_t p = srcRow[columns[i]];
        const bool keyed = key && p == *key;
        add[i] = keyed ? 0u
                       : scaled[p & 0xFFu] | scaled[(p >> 8) & 0xFFu] << 8 |
                             scaled[(p >> 16) & 0xFFu] << 16;
        keep[i] = keyed ? ~0u : 0x00FFFFFFu;
      }
    }
    auto* dstRow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d->pixels) + y * d->pitch);
    uint32_t* at = dstRow + s.x0;
    size_t i = 0;
    for (; i + kLanes <= width; i += kLanes) {
      Bytes q;
      Bytes a;
      Lanes k;
      std::memcpy(&q, at + i, sizeof q);
      std::memcpy(&a, add.data() + i, sizeof a);
      std::memcpy(&k, keep.data() + i, sizeof k);
      Bytes sum = q + a;
      sum |= reinterpret_cast<Bytes>(sum < q);
      const Lanes out = reinterpret_cast<Lanes>(sum) & k;
      std::memcpy(at + i, &out, sizeof out);
    }
    for (; i < width; ++i) {
      uint32_t out = 0;
      for (int shift = 0; shift <= 24; shift += 8) {
        const uint32_t sum = ((at[i] >> shift) & 0xFFu) + ((add[i] >> shift) & 0xFFu);
        out |= std::min<uint32_t>(sum, 255u) << shift;
      }
      at[i] = out & keep[i];
    }
  }
}

// Full screen the back surface has 16 bits (RGB565), and the lens gets a direct path there too,
// with the general path's pixels: each channel widened to 8 bits as SDL_GetRGB widens it and
// narrowed again as SDL_MapRGB narrows it, both through tables that SDL itself fills at each
// draw; the weighted source channels worked out once for each source row met.
void AdditiveRgb565(Surface& dst, const Span& s, const Surface& src, int32_t weight,
                    std::optional<uint32_t> key) {
  SDL_Surface* d = dst.Sdl();
  const SDL_PixelFormat* f = d->format;
  std::array<uint8_t, 32> wideR{};
  std::array<uint8_t, 64> wideG{};
  std::array<uint8_t, 32> wideB{};
  for (uint32_t v = 0; v < 64; ++v) {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(((v & 31u) << 11) | (v << 5) | (v & 31u), f, &r, &g, &b);
    wideR[v & 31u] = r;
    wideG[v] = g;
    wideB[v & 31u] = b;
  }
  std::array<uint16_t, 256> narrowR{};
  std::array<uint16_t, 256> narrowG{};
  std::array<uint16_t, 256> narrowB{};
  for (uint32_t v = 0; v < 256; ++v) {
    const auto c = static_cast<Uint8>(v);
    narrowR[v] = static_cast<uint16_t>(dst.MapRgb({c, 0, 0}));
    narrowG[v] = static_cast<uint16_t>(dst.MapRgb({0, c, 0}));
    narrowB[v] = static_cast<uint16_t>(dst.MapRgb({0, 0, c}));
  }
  const auto scaled = [weight](uint32_t c) {
    return weight >= 255 ? c : (c * static_cast<uint32_t>(weight)) >> 8;
  };
  const SDL_Surface* from = src.Sdl();
  const std::vector<int64_t>& columns = SourceColumns(s);
  const size_t width = columns.size();
  // Per target column: the three weighted channels, or kKeyed where the source pixel is the key.
  constexpr uint32_t kKeyed = 1u << 31;
  thread_local std::vector<uint32_t> add;
  add.resize(width);
  int64_t addedRow = -1;
  NearestSteps row = SourceRows(s);
  for (int64_t y = s.y0; y < s.y1; ++y, row.Next()) {
    const int64_t sy = row.Value();
    if (sy != addedRow) {
      addedRow = sy;
      const auto* srcRow = reinterpret_cast<const uint16_t*>(
          static_cast<const uint8_t*>(from->pixels) + sy * from->pitch);
      for (size_t i = 0; i < width; ++i) {
        const uint32_t p = srcRow[columns[i]];
        add[i] = key && p == *key ? kKeyed
                                  : scaled(wideR[p >> 11]) << 16 |
                                        scaled(wideG[(p >> 5) & 63u]) << 8 | scaled(wideB[p & 31u]);
      }
    }
    uint16_t* at =
        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d->pixels) + y * d->pitch) + s.x0;
    for (size_t i = 0; i < width; ++i) {
      const uint32_t a = add[i];
      if (a == kKeyed) {
        continue;
      }
      const uint32_t q = at[i];
      const uint32_t r = std::min<uint32_t>(255u, wideR[q >> 11] + (a >> 16));
      const uint32_t g = std::min<uint32_t>(255u, wideG[(q >> 5) & 63u] + ((a >> 8) & 0xFFu));
      const uint32_t b = std::min<uint32_t>(255u, wideB[q & 31u] + (a & 0xFFu));
      at[i] = static_cast<uint16_t>(narrowR[r] | narrowG[g] | narrowB[b]);
    }
  }
}

uint8_t Shade(uint32_t below, uint32_t over, int32_t weight) {
  const int32_t b = static_cast<int32_t>(below);
  // Goes weight/256 of the way: 100 towards 200 at 128 gives 150, and at 256 the result is exactly
  // the new colour. The arithmetic is signed because the new colour may be darker than the old.
  return static_cast<uint8_t>(b + (static_cast<int32_t>(over) - b) * weight / 256);
}

}  // namespace

void StretchAdditive(Surface& dst, PixelRect target, const Surface& src, PixelRect frame,
                     int32_t weight, std::optional<uint32_t> key) {
  CheckFormats(dst, src);
  if (weight <= 0) {
    return;
  }
  Span s = Place(dst, target.left, target.top, target.right, target.bottom, src, frame);
  if (s.Empty()) {
    return;
  }
  SDL_Surface* d = dst.Sdl();
  const SDL_PixelFormat* f = d->format;
  if (f->format == SDL_PIXELFORMAT_RGB888) {
    AdditiveRgb888(dst, s, src, weight, key);
    return;
  }
  if (f->format == SDL_PIXELFORMAT_RGB565) {
    AdditiveRgb565(dst, s, src, weight, key);
    return;
  }
  const std::vector<int64_t>& columns = SourceColumns(s);
  NearestSteps row = SourceRows(s);
  for (int64_t y = s.y0; y < s.y1; ++y, row.Next()) {
    const int64_t sy = row.Value();
    for (int64_t x = s.x0; x < s.x1; ++x) {
      int64_t sx = columns[static_cast<size_t>(x - s.x0)];
      uint32_t p = src.ReadPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
      if (key && p == *key) {
        continue;
      }
      uint32_t q = dst.ReadPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
      Rgb a;
      Rgb b;
      SDL_GetRGB(p, f, &a.r, &a.g, &a.b);
      SDL_GetRGB(q, f, &b.r, &b.g, &b.b);
      Rgb sum{AddChannel(b.r, a.r, weight), AddChannel(b.g, a.g, weight),
              AddChannel(b.b, a.b, weight)};
      dst.WritePixel(static_cast<int32_t>(x), static_cast<int32_t>(y), dst.MapRgb(sum));
    }
  }
}

void ShadeRect(Surface& dst, PixelRect rect, Rgb colour, int32_t weight) {
  SDL_Surface* d = dst.Sdl();
  if (d == nullptr || weight <= 0) {
    return;
  }
  // Beyond 256 Shade would overshoot: at 512, 100 towards 200 would come to 300, which does not
  // fit in 8 bits.
  weight = std::min(weight, 256);
  const int64_t l = std::max<int64_t>(rect.left, 0);
  const int64_t t = std::max<int64_t>(rect.top, 0);
  const int64_t r = std::min<int64_t>(rect.right, d->w);
  const int64_t b = std::min<int64_t>(rect.bottom, d->h);
  // Catches inverted rectangles as well as those wholly outside: a left edge of 700 on a surface
  // 640 wide gives l = 700 and r at most 640.
  if (l >= r || t >= b) {
    return;
  }
  if (d->format->format == SDL_PIXELFORMAT_RGB888) {
    // The settings screen shades most of the picture every menu tick: straight through the rows.
    for (int64_t y = t; y < b; ++y) {
      uint32_t* row = Row<uint32_t>(d, y);
      for (int64_t x = l; x < r; ++x) {
        const uint32_t q = row[x];
        row[x] = static_cast<uint32_t>(Shade((q >> 16) & 0xFFu, colour.r, weight)) << 16 |
                 static_cast<uint32_t>(Shade((q >> 8) & 0xFFu, colour.g, weight)) << 8 |
                 Shade(q & 0xFFu, colour.b, weight);
      }
    }
    return;
  }
  for (int64_t y = t; y < b; ++y) {
    for (int64_t x = l; x < r; ++x) {
      const Rgb q = dst.ReadRgb(static_cast<int32_t>(x), static_cast<int32_t>(y));
      dst.WritePixel(static_cast<int32_t>(x), static_cast<int32_t>(y),
                     dst.MapRgb({Shade(q.r, colour.r, weight), Shade(q.g, colour.g, weight),
                                 Shade(q.b, colour.b, weight)}));
    }
  }
}

}  // namespace platform
