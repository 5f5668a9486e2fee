#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/surface.h"

// What the surface's own code and its draws share: rows of pixels, the part of a draw that lands
// on the target, nearest-pixel stepping, and 16-byte vectors of pixels. For platform/ only.
namespace platform {

template <typename Pixel>
inline Pixel* Row(const SDL_Surface* s, int64_t y) {
  return reinterpret_cast<Pixel*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// 16 bytes of pixels in one register (GCC and Clang vector extension).
template <typename Pixel>
struct VectorOf;
template <>
struct VectorOf<uint32_t> {
  typedef uint32_t type __attribute__((vector_size(16)));
};
template <>
struct VectorOf<uint16_t> {
  typedef uint16_t type __attribute__((vector_size(16)));
};

// The part of a draw that lands on the target: target pixels [x0, x1) x [y0, y1), with the
// frame (already cut to the source) mapped onto target rectangle t. 64-bit throughout so that any
// 32-bit rectangle, however far off or inverted, is handled without overflow.
struct Span {
  int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int64_t tl = 0, tt = 0, tw = 0, th = 0;
  int64_t fl = 0, ft = 0, fw = 0, fh = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1 || fw <= 0 || fh <= 0; }
};

inline Span Place(const Surface& dst, int64_t l, int64_t t, int64_t r, int64_t b,
                  const Surface& src, PixelRect frame) {
  Span s;
  s.fl = std::max<int64_t>(frame.left, 0);
  s.ft = std::max<int64_t>(frame.top, 0);
  s.fw = std::min<int64_t>(frame.right, src.Width()) - s.fl;
  s.fh = std::min<int64_t>(frame.bottom, src.Height()) - s.ft;
  s.tl = l;
  s.tt = t;
  s.tw = r - l;
  s.th = b - t;
  if (s.tw <= 0 || s.th <= 0) {
    s.fw = 0;
    return s;
  }
  s.x0 = std::max<int64_t>(l, 0);
  s.x1 = std::min<int64_t>(r, dst.Width());
  s.y0 = std::max<int64_t>(t, 0);
  s.y1 = std::min<int64_t>(b, dst.Height());
  return s;
}

inline void CheckFormats(const Surface& dst, const Surface& src) {
  if (dst.Empty() || src.Empty()) {
    throw std::invalid_argument("draw between missing surfaces");
  }
  if (!dst.SameFormat(src) || (dst.BitsPerPixel() != 32 && dst.BitsPerPixel() != 16)) {
    throw std::invalid_argument("draw between surfaces of different or unsupported formats");
  }
}

// Nearest-pixel scaling: target pixel x takes source column fl + (x - tl) * fw / tw, and row y
// source row ft + (y - tt) * fh / th. Stepping through successive targets keeps the quotient and
// the remainder, so a draw divides once instead of once per column and per row (a frame
// stretches some 500 rectangles). The numerators are never negative: x0 >= tl and y0 >= tt.
class NearestSteps {
 public:
  NearestSteps(int64_t base, int64_t offset, int64_t sourceSpan, int64_t targetSpan)
      : value_(base + offset * sourceSpan / targetSpan),
        rest_(offset * sourceSpan % targetSpan),
        whole_(sourceSpan / targetSpan),
        part_(sourceSpan % targetSpan),
        divisor_(targetSpan) {}
  int64_t Value() const { return value_; }
  void Next() {
    value_ += whole_;
    rest_ += part_;
    if (rest_ >= divisor_) {
      rest_ -= divisor_;
      ++value_;
    }
  }

 private:
  int64_t value_;
  int64_t rest_;
  int64_t whole_;
  int64_t part_;
  int64_t divisor_;
};

inline NearestSteps SourceRows(const Span& s) {
  return NearestSteps(s.ft, s.y0 - s.tt, s.fh, s.th);
}

// The source columns of the span's target pixels x0..x1, worked out once per draw. Valid until
// the next call on the same thread.
inline const std::vector<int64_t>& SourceColumns(const Span& s) {
  // Reused between calls: a frame stretches some 500 rectangles.
  thread_local std::vector<int64_t> columns;
  columns.resize(static_cast<size_t>(s.x1 - s.x0));
  NearestSteps column(s.fl, s.x0 - s.tl, s.fw, s.tw);
  for (int64_t& c : columns) {
    c = column.Value();
    column.Next();
  }
  return columns;
}

}  // namespace platform
