#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/types.h"

struct SDL_Surface;

// Software pixel surfaces: the 640 x 480 back surface, decoded pictures and the frames cut from
// them, and the keyed, stretched and additive draws between them.
namespace platform {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Right and bottom exclusive: the game's own rectangle.
using PixelRect = game::TRect;

// Owns one SDL_Surface (or none). Move-only.
class Surface {
 public:
  Surface() = default;
  explicit Surface(SDL_Surface* adopted) : surface_(adopted) {}
  ~Surface();
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // A black surface of width x height at 32 (XRGB8888), 16 (RGB565) or 24 (RGB24) bits a pixel.
  // Throws std::runtime_error for another depth, a negative size or a failed allocation.
  static Surface Create(int32_t width, int32_t height, int bits);

  bool Empty() const { return surface_ == nullptr; }
  int32_t Width() const;
  int32_t Height() const;
  int BitsPerPixel() const;
  bool SameFormat(const Surface& other) const;

  // The pixel value of a colour in this surface's format; unused bits are 0.
  uint32_t MapRgb(Rgb colour) const;
  // Single pixels; reads outside the surface give 0 and writes there do nothing.
  uint32_t ReadPixel(int32_t x, int32_t y) const;
  Rgb ReadRgb(int32_t x, int32_t y) const;
  void WritePixel(int32_t x, int32_t y, uint32_t value);

  void Fill(Rgb colour);
  // Fills the part of `rect` that lies on the surface; empty or inverted rectangles fill nothing.
  void FillRect(PixelRect rect, Rgb colour);

  // A copy in the pixel format of `like`, with unused bits cleared so that pixel values compare
  // as colours (a key colour then matches every source colour that converts to it).
  Surface ConvertedLike(const Surface& like) const;
  // The same clearing in place, for a surface already in the wanted format (32 bits only).
  void ClearUnusedBits();

  // Another holder of the same pixels (SDL's reference count): the pixels go with the last one.
  // For pictures that are only read once made; a write through one holder shows in all.
  Surface Share() const;

  // Whether any pixel has exactly this value. True without looking for depths other than 16 and
  // 32 bits, so that a key colour is never taken for absent there.
  bool HasPixel(uint32_t value) const;

  SDL_Surface* Sdl() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};

// The stretches of each row of a picture whose pixels are not the key colour, found once when the
// picture is made ready: a keyed copy then copies just those, plainly, and neither compares nor
// reads the target pixels under the key colour.
struct OpaqueRuns {
  std::vector<uint32_t>
      rowStart;  // height + 1 entries: row y's runs are rowStart[y]..rowStart[y + 1]
  std::vector<std::pair<int32_t, int32_t>> runs;  // [left, right) columns, left to right
};

// The runs of `picture` (16 or 32 bits) for `key`; empty (no rows) when its runs are so short on
// average that comparing pixels is the quicker draw, or for other depths.
OpaqueRuns FindOpaqueRuns(const Surface& picture, uint32_t key);

// The draws below take a frame (a rectangle of `src`, cut to the source's bounds) and clip
// everything to `dst`. Source pixels whose value equals `key` are left out. Source and target
// must have the same format, 16 or 32 bits a pixel; std::invalid_argument otherwise.

// Copies the frame with its top left corner at (x, y). `runs`, when given with a key, are the
// source's runs for that key (FindOpaqueRuns) and give the same pixels sooner.
void CopyKeyed(Surface& dst, int32_t x, int32_t y, const Surface& src, PixelRect frame,
               std::optional<uint32_t> key, const OpaqueRuns* runs = nullptr);

// Scales the frame to fill `target` by nearest pixel; an empty or inverted target draws nothing.
// `runs` as for CopyKeyed; they serve where the frame is not scaled across.
void StretchKeyed(Surface& dst, PixelRect target, const Surface& src, PixelRect frame,
                  std::optional<uint32_t> key, const OpaqueRuns* runs = nullptr);

// Scales the frame to `target` like StretchKeyed and adds it: each channel (0..255) becomes
// below + floor(source * weight / 256), or below + source when weight >= 255, capped at 255.
// Nothing for weight <= 0.
void StretchAdditive(Surface& dst, PixelRect target, const Surface& src, PixelRect frame,
                     int32_t weight, std::optional<uint32_t> key);

// Lays `colour` over `rect` (clipped to the surface) as a tinted glass: each channel becomes
// below + (colour - below) * weight / 256. Weight 0 changes nothing, 256 or more paints the colour.
void ShadeRect(Surface& dst, PixelRect rect, Rgb colour, int32_t weight);

}  // namespace platform
