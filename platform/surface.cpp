#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Large surfaces map their own pixels where the kernel may back them with large pages.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define SCROLLIN_MAPPED_PIXELS 1
#else
#define SCROLLIN_MAPPED_PIXELS 0
#endif

namespace platform {
namespace {

#if SCROLLIN_MAPPED_PIXELS
// Pixels of the large surfaces (the back surface, the backdrops, the menu pictures) live in
// memory of their own that the kernel may back with 2 MiB pages. Fresh memory is paid for page by
// page on first touch, and in a virtual machine each 4 KiB fault costs around 10 us: a backdrop
// alone took 9 ms of faults at start-up, against 2 ms to decode it. With large pages it is a
// handful of faults. Without them (transparent huge pages switched off) nothing is lost: the
// mapping is as good as the allocator's.
constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kLargePixelsFrom = size_t{1} << 20;

// Hung on SDL_Surface::userdata of a surface whose pixels are such a mapping. Nothing else in the
// game sets userdata, so a surface that has one is one of these.
struct MappedPixels {
  void* base = nullptr;
  size_t length = 0;
};

// Zeroed pixels for `bytes` bytes, starting on a large-page boundary; null when the mapping fails.
MappedPixels* MapLargePixels(size_t bytes) {
  const size_t length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  // Mapped one large page more than needed and trimmed, so that the start is aligned.
  void* raw = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) {
    return nullptr;
  }
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
  if (aligned > start) {
    munmap(raw, aligned - start);
  }
  const uintptr_t end = start + length + kLargePage;
  if (end > aligned + length) {
    munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
  }
  void* base = reinterpret_cast<void*>(aligned);
  madvise(base, length, MADV_HUGEPAGE);  // advice only: a kernel without it ignores it
  return new MappedPixels{base, length};
}

SDL_Surface* CreateLarge(int32_t width, int32_t height, int bits, Uint32 format) {
  // SDL's own pitch rule: whole bytes a row, rounded up to 4.
  const size_t pitch =
      (static_cast<size_t>(width) * static_cast<size_t>(bits / 8) + 3) & ~size_t{3};
  if (pitch > static_cast<size_t>(INT32_MAX) ||
      (height > 0 && pitch > SIZE_MAX / static_cast<size_t>(height))) {
    return nullptr;  // SDL refuses these itself
  }
  const size_t bytes = pitch * static_cast<size_t>(height);
  if (bytes < kLargePixelsFrom) {
    return nullptr;
  }
  MappedPixels* pixels = MapLargePixels(bytes);
  if (pixels == nullptr) {
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels->base, width, height, bits,
                                                      static_cast<int>(pitch), format);
  if (s == nullptr) {
    munmap(pixels->base, pixels->length);
    delete pixels;
    return nullptr;
  }
  s->userdata = pixels;
  return s;
}
#endif

// Lets go of one holder of `s`; the last one frees the surface and, for a large one, its pixels.
void Release(SDL_Surface* s) {
#if SCROLLIN_MAPPED_PIXELS
  if (s->refcount == 1 && (s->flags & SDL_PREALLOC) != 0 && s->userdata != nullptr) {
    auto* pixels = static_cast<MappedPixels*>(s->userdata);
    SDL_FreeSurface(s);
    munmap(pixels->base, pixels->length);
    delete pixels;
    return;
  }
#endif
  SDL_FreeSurface(s);
}

// The part of a draw that lands on the target: target pixels [x0, x1) x [y0, y1), with the
// frame (already cut to the source) mapped onto target rectangle t. 64-bit throughout so that any
// 32-bit rectangle, however far off or inverted, is handled without overflow.
struct Span {
  int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int64_t tl = 0, tt = 0, tw = 0, th = 0;
  int64_t fl = 0, ft = 0, fw = 0, fh = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1 || fw <= 0 || fh <= 0; }
};

Span Place(const Surface& dst, int64_t l, int64_t t, int64_t r, int64_t b, const Surface& src,
           PixelRect frame) {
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

void CheckFormats(const Surface& dst, const Surface& src) {
  if (dst.Empty() || src.Empty()) {
    throw std::invalid_argument("draw between missing surfaces");
  }
  if (!dst.SameFormat(src) || (dst.BitsPerPixel() != 32 && dst.BitsPerPixel() != 16)) {
    throw std::invalid_argument("draw between surfaces of different or unsupported formats");
  }
}

template <typename Pixel>
Pixel* Row(const SDL_Surface* s, int64_t y) {
  return reinterpret_cast<Pixel*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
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

NearestSteps SourceRows(const Span& s) { return NearestSteps(s.ft, s.y0 - s.tt, s.fh, s.th); }

// The source columns of the span's target pixels x0..x1, worked out once per draw. Valid until
// the next call on the same thread.
const std::vector<int64_t>& SourceColumns(const Span& s) {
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

template <typename Pixel>
void KeyedRow(const Pixel* in, Pixel* out, int64_t width, Pixel key);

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
    const int64_t from = std::max<int64_t>(left, sx);
    const int64_t to = std::min<int64_t>(right, sx + width);
    if (from < to) {
      std::copy(in + (from - sx), in + (to - sx), out + (from - sx));
    } else if (left >= sx + width) {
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

// One row of a keyed copy, 16 bytes at a time: the backdrop alone is 300,000 pixels a frame.
template <typename Pixel>
void KeyedRow(const Pixel* in, Pixel* out, int64_t width, Pixel key) {
  using Lanes = typename VectorOf<Pixel>::type;
  constexpr int64_t kLanes = 16 / sizeof(Pixel);
  const Lanes keys = Lanes{} + key;
  int64_t i = 0;
  for (; i + kLanes <= width; i += kLanes) {
    Lanes source;
    Lanes below;
    std::memcpy(&source, in + i, sizeof(Lanes));
    std::memcpy(&below, out + i, sizeof(Lanes));
    const Lanes keep = reinterpret_cast<Lanes>(source == keys);  // all ones where the key is
    const Lanes result = (below & keep) | (source & ~keep);
    std::memcpy(out + i, &result, sizeof(Lanes));
  }
  for (; i < width; ++i) {
    if (in[i] != key) {
      out[i] = in[i];
    }
  }
}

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

uint8_t AddChannel(uint32_t below, uint32_t source, int32_t weight) {
  uint32_t add = weight >= 255 ? source : (source * static_cast<uint32_t>(weight)) >> 8;
  return static_cast<uint8_t>(std::min<uint32_t>(255u, below + add));
}

}  // namespace

Surface::~Surface() {
  if (surface_ != nullptr) {
    Release(surface_);
  }
}

Surface::Surface(Surface&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
  if (this != &other) {
    if (surface_ != nullptr) {
      Release(surface_);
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
  SDL_Surface* s = nullptr;
#if SCROLLIN_MAPPED_PIXELS
  s = CreateLarge(width, height, bits, format);
#endif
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

OpaqueRuns FindOpaqueRuns(const Surface& picture, uint32_t key) {
  OpaqueRuns found;
  const SDL_Surface* s = picture.Sdl();
  if (s == nullptr || (s->format->BytesPerPixel != 4 && s->format->BytesPerPixel != 2)) {
    return found;
  }
  found.rowStart.reserve(static_cast<size_t>(s->h) + 1);
  for (int y = 0; y < s->h; ++y) {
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
  if (w <= 0 || h <= 0 || fw <= 0 || fh <= 0) {
    return;
  }
  Span s = Place(dst, l, t, l + fw, t + fh, src, cut);
  if (s.Empty()) {
    return;
  }
  if (dst.BitsPerPixel() == 32) {
    CopyRows<uint32_t>(dst.Sdl(), src.Sdl(), s, key, runs);
  } else {
    CopyRows<uint16_t>(dst.Sdl(), src.Sdl(), s, key, runs);
  }
}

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

namespace {

// The lens is drawn this way at every menu tick, so the 32-bit back surface gets a direct path:
// pixels read and written in place, the weighted source channel taken from a table. It gives
// exactly the pixels of the general path below.
void AdditiveRgb888(Surface& dst, const Span& s, const Surface& src, int32_t weight,
                    std::optional<uint32_t> key) {
  std::array<uint32_t, 256> scaled{};
  for (uint32_t c = 0; c < 256; ++c) {
    scaled[c] = weight >= 255 ? c : (c * static_cast<uint32_t>(weight)) >> 8;
  }
  SDL_Surface* d = dst.Sdl();
  const SDL_Surface* from = src.Sdl();
  const std::vector<int64_t>& columns = SourceColumns(s);
  NearestSteps row = SourceRows(s);
  for (int64_t y = s.y0; y < s.y1; ++y, row.Next()) {
    const int64_t sy = row.Value();
    const auto* srcRow = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(from->pixels) + sy * from->pitch);
    auto* dstRow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d->pixels) + y * d->pitch);
    for (int64_t x = s.x0; x < s.x1; ++x) {
      const uint32_t p = srcRow[columns[static_cast<size_t>(x - s.x0)]];
      if (key && p == *key) {
        continue;
      }
      const uint32_t q = dstRow[x];
      uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sum = ((q >> shift) & 0xFFu) + scaled[(p >> shift) & 0xFFu];
        out |= std::min<uint32_t>(sum, 255u) << shift;
      }
      dstRow[x] = out;
    }
  }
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

namespace {

uint8_t Shade(uint32_t below, uint32_t over, int32_t weight) {
  const int32_t b = static_cast<int32_t>(below);
  return static_cast<uint8_t>(b + (static_cast<int32_t>(over) - b) * weight / 256);
}

}  // namespace

void ShadeRect(Surface& dst, PixelRect rect, Rgb colour, int32_t weight) {
  SDL_Surface* d = dst.Sdl();
  if (d == nullptr || weight <= 0) {
    return;
  }
  weight = std::min(weight, 256);
  const int64_t l = std::max<int64_t>(rect.left, 0);
  const int64_t t = std::max<int64_t>(rect.top, 0);
  const int64_t r = std::min<int64_t>(rect.right, d->w);
  const int64_t b = std::min<int64_t>(rect.bottom, d->h);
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
