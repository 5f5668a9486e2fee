/*
 * Copies pixels between surfaces of 16 or 32 bits, at their own size or stretched by nearest
 * pixel, leaving the target as it was where the source holds the key colour. CopyKeyed and
 * StretchKeyed find the visible part, then choose a row template by the target's depth. A row is
 * drawn by its listed opaque runs when usable ones are given, otherwise by comparing with the key,
 * or copied whole without one. FindOpaqueRuns prepares such a list ahead of drawing, for one
 * picture and one key.
 */
#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/surface_rows.h"

// The keyed copies and stretches that draw nearly every picture of a frame, and the opaque runs
// that let them skip the key colour without comparing.
namespace platform {
namespace {

// One row of a keyed copy, 16 bytes at a time: the backdrop alone is 300,000 pixels a frame.
template <typename Pixel>
void KeyedRow(const Pixel* in, Pixel* out, int64_t width, Pixel key) {
  using Lanes = typename VectorOf<Pixel>::type;
  // Four lanes for 32-bit pixels, eight for 16-bit ones. Adding the key to a zero vector puts it
  // in every lane.
  constexpr int64_t kLanes = 16 / sizeof(Pixel);
  const Lanes keys = Lanes{} + key;
  int64_t i = 0;
  // With four lanes and a width of 10, the vector loop handles pixels 0 to 7 and the plain loop
  // the last two.
  for (; i + kLanes <= width; i += kLanes) {
    Lanes source;
    Lanes below;
    // memcpy because rows cut at any column need not start on a 16-byte boundary.
    std::memcpy(&source, in + i, sizeof(Lanes));
    std::memcpy(&below, out + i, sizeof(Lanes));
    const Lanes keep = reinterpret_cast<Lanes>(source == keys);  // all ones where the key is
    // There is no branch per pixel: where the mask is all ones the target's own pixel is written
    // back, elsewhere the source's.
    const Lanes result = (below & keep) | (source & ~keep);
    std::memcpy(out + i, &result, sizeof(Lanes));
  }
  for (; i < width; ++i) {
    if (in[i] != key) {
      out[i] = in[i];
    }
  }
}

// The empty list that FindOpaqueRuns returns when runs do not pay has no row starts and fails the
// size test, which leads back to comparing. Only the row count is tested, so the caller must pass
// runs made from this picture with this key. Without a key the runs are ignored, as key-coloured
// pixels then have to be drawn too.
bool UsableRuns(const SDL_Surface* src, std::optional<uint32_t> key, const OpaqueRuns* runs) {
  return key && runs != nullptr && runs->rowStart.size() == static_cast<size_t>(src->h) + 1;
}

// Source row sy's opaque runs within columns [sx, sx + width), copied to `out` (the target pixel
// of source column sx).
template <typename Pixel>
void CopyRowRuns(const Pixel* row, Pixel* out, int64_t sx, int64_t width, const OpaqueRuns& runs,
                 int64_t sy) {
  const Pixel* in = row + sx;
  for (uint32_t r = runs.rowStart[static_cast<size_t>(sy)];
       r < runs.rowStart[static_cast<size_t>(sy) + 1]; ++r) {
    const auto [left, right] = runs.runs[r];
    // Runs are in source columns and get cut to the visible part: with sx 10 and width 20, the run
    // 5 to 15 becomes 10 to 15 and fills the first five target pixels.
    const int64_t from = std::max<int64_t>(left, sx);
    const int64_t to = std::min<int64_t>(right, sx + width);
    if (from < to) {
      std::copy(in + (from - sx), in + (to - sx), out + (from - sx));
    } else if (left >= sx + width) {
      // Runs go from left to right, so the first one starting beyond the visible part ends the
      // row. One wholly to the left is merely passed over.
      break;
    }
  }
}

template <typename Pixel>
void CopyRows(SDL_Surface* d, SDL_Surface* src, const Span& s, std::optional<uint32_t> key,
              const OpaqueRuns* runs) {
  const int64_t width = s.x1 - s.x0;
  const int64_t sx = s.fl + (s.x0 - s.tl);
  const bool byRuns = UsableRuns(src, key, runs);
  for (int64_t y = s.y0; y < s.y1; ++y) {
    const int64_t sy = s.ft + (y - s.tt);
    const Pixel* in = Row<const Pixel>(src, sy) + sx;
    Pixel* out = Row<Pixel>(d, y) + s.x0;
    if (byRuns) {
      CopyRowRuns(Row<const Pixel>(src, sy), out, sx, width, *runs, sy);
    } else if (key) {
      KeyedRow(in, out, width, static_cast<Pixel>(*key));
    } else {
      std::copy(in, in + width, out);
    }
  }
}

template <typename Pixel>
void StretchRows(SDL_Surface* d, SDL_Surface* src, const Span& s, std::optional<uint32_t> key,
                 const OpaqueRuns* runs) {
  // The 0 is a filler for the case without a key; k is used just where a key is present.
  const Pixel k = static_cast<Pixel>(key.value_or(0));
  if (s.fw == s.tw) {
    // Not scaled across (a platform drawn at its own width): each row is a copy of a source row.
    const int64_t width = s.x1 - s.x0;
    const int64_t sx = s.fl + (s.x0 - s.tl);
    const bool byRuns = UsableRuns(src, key, runs);
    NearestSteps row = SourceRows(s);
    for (int64_t y = s.y0; y < s.y1; ++y, row.Next()) {
      const Pixel* in = Row<const Pixel>(src, row.Value()) + sx;
      Pixel* out = Row<Pixel>(d, y) + s.x0;
      if (byRuns) {
        CopyRowRuns(Row<const Pixel>(src, row.Value()), out, sx, width, *runs, row.Value());
      } else if (key) {
        KeyedRow(in, out, width, k);
      } else {
        std::copy(in, in + width, out);
      }
    }
    return;
  }
  // The source columns are the same for every row, so they are looked up once before the loop.
  // Runs are not used from here on: scaled pixels are compared one at a time.
  const std::vector<int64_t>& columns = SourceColumns(s);
  NearestSteps row = SourceRows(s);
  for (int64_t y = s.y0; y < s.y1; ++y, row.Next()) {
    const Pixel* in = Row<const Pixel>(src, row.Value());
    Pixel* out = Row<Pixel>(d, y) + s.x0;
    if (!key) {
      for (size_t i = 0; i < columns.size(); ++i) {
        out[i] = in[columns[i]];
      }
      continue;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
      const Pixel p = in[columns[i]];
      if (p != k) {
        out[i] = p;
      }
    }
  }
}

// Appends the row's runs as half-open pairs: key, key, a, b, key, c gives 2 to 4 and 5 to 6. A row
// ending in the key colour leaves an empty last stretch, which is not stored.
template <typename Pixel>
void AddRowRuns(const SDL_Surface* s, int y, Pixel key, OpaqueRuns& found) {
  const Pixel* row = Row<const Pixel>(s, y);
  int32_t x = 0;
  while (x < s->w) {
    while (x < s->w && row[x] == key) {
      ++x;
    }
    const int32_t left = x;
    while (x < s->w && row[x] != key) {
      ++x;
    }
    if (left < x) {
      found.runs.emplace_back(left, x);
    }
  }
}

}  // namespace

OpaqueRuns FindOpaqueRuns(const Surface& picture, uint32_t key) {
  OpaqueRuns found;
  const SDL_Surface* s = picture.Sdl();
  if (s == nullptr || (s->format->BytesPerPixel != 4 && s->format->BytesPerPixel != 2)) {
    return found;
  }
  found.rowStart.reserve(static_cast<size_t>(s->h) + 1);
  for (int y = 0; y < s->h; ++y) {
    // Row y owns the runs from rowStart[y] up to rowStart[y + 1]. Rows with 2, 0 and 1 runs give
    // 0, 2, 2 and, from the closing entry after the loop, 3.
    found.rowStart.push_back(static_cast<uint32_t>(found.runs.size()));
    if (s->format->BytesPerPixel == 4) {
      AddRowRuns<uint32_t>(s, y, key, found);
    } else {
      AddRowRuns<uint16_t>(s, y, static_cast<uint16_t>(key), found);
    }
  }
  found.rowStart.push_back(static_cast<uint32_t>(found.runs.size()));
  int64_t opaque = 0;
  for (const auto& [left, right] : found.runs) {
    opaque += right - left;
  }
  // Below 16 pixels a run on average, the vector compare of four or eight pixels at a time wins.
  if (static_cast<int64_t>(found.runs.size()) * 16 > opaque) {
    return OpaqueRuns{};
  }
  return found;
}

void CopyKeyed(Surface& dst, int32_t x, int32_t y, const Surface& src, PixelRect frame,
               std::optional<uint32_t> key, const OpaqueRuns* runs) {
  CheckFormats(dst, src);
  int64_t w = static_cast<int64_t>(frame.right) - frame.left;
  int64_t h = static_cast<int64_t>(frame.bottom) - frame.top;
  // Cut the frame to the source first, moving the placement with its left and top edges.
  int64_t cutLeft = std::max<int64_t>(0, -static_cast<int64_t>(frame.left));
  int64_t cutTop = std::max<int64_t>(0, -static_cast<int64_t>(frame.top));
  int64_t l = static_cast<int64_t>(x) + cutLeft;
  int64_t t = static_cast<int64_t>(y) + cutTop;
  PixelRect cut = frame;
  cut.left = static_cast<int32_t>(frame.left + cutLeft);
  cut.top = static_cast<int32_t>(frame.top + cutTop);
  int64_t fw = std::min<int64_t>(frame.right, src.Width()) - cut.left;
  int64_t fh = std::min<int64_t>(frame.bottom, src.Height()) - cut.top;
  // Empty or reversed frames, and those wholly outside the source, draw nothing.
  if (w <= 0 || h <= 0 || fw <= 0 || fh <= 0) {
    return;
  }
  Span s = Place(dst, l, t, l + fw, t + fh, src, cut);
  if (s.Empty()) {
    return;
  }
  // The target's depth sets the pixel type for both surfaces, and whatever is not 32 bits is
  // handled as 16.
  if (dst.BitsPerPixel() == 32) {
    CopyRows<uint32_t>(dst.Sdl(), src.Sdl(), s, key, runs);
  } else {
    CopyRows<uint16_t>(dst.Sdl(), src.Sdl(), s, key, runs);
  }
}

// Unlike CopyKeyed, this hands the frame to Place uncut, since cutting it alone would change the
// scale. Runs help only when the width is not scaled.
void StretchKeyed(Surface& dst, PixelRect target, const Surface& src, PixelRect frame,
                  std::optional<uint32_t> key, const OpaqueRuns* runs) {
  CheckFormats(dst, src);
  Span s = Place(dst, target.left, target.top, target.right, target.bottom, src, frame);
  if (s.Empty()) {
    return;
  }
  if (dst.BitsPerPixel() == 32) {
    StretchRows<uint32_t>(dst.Sdl(), src.Sdl(), s, key, runs);
  } else {
    StretchRows<uint16_t>(dst.Sdl(), src.Sdl(), s, key, runs);
  }
}

}  // namespace platform
