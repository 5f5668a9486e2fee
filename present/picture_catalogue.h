#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services.h"
#include "game/types.h"
#include "platform/surface.h"

// The picture catalogue: named pictures cut into frames, drawn onto the back surface with their
// key colour left out.
namespace present {

struct PictureEntry {
  std::string Name;            // lookups ignore letter case; empty for unnamed entries
  platform::Surface Picture;   // as decoded; empty when its file failed
  int32_t PatternWidth = 0;    // frame width; 0 or less means the picture's width
  int32_t PatternHeight = 0;   // frame height; 0 or less means the picture's height
  int32_t SkipWidth = 0;       // gap between columns of frames
  int32_t SkipHeight = 0;      // gap between rows of frames
  bool SystemMemory = false;   // all surfaces live in main memory here; kept for the record
  bool Transparent = true;
  platform::Rgb TransparentColor{0, 0, 0};

  // Made by RebuildFrames from the fields above.
  std::vector<platform::PixelRect> frames;
  platform::Surface pixels;    // Picture in the back surface's format
  std::optional<uint32_t> key; // TransparentColor in that format, when Transparent
};

class PictureCatalogue {
 public:
  void Clear() { entries_.clear(); }
  // Appends an entry with the defaults; the reference stays valid until Clear.
  PictureEntry& Add();
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

  // Throw game::GameError "List index out of bounds (%d)" / "Image '%s' not found".
  PictureEntry& At(int32_t index) const;
  PictureEntry& Find(std::string_view name) const;
  // nullptr where Find throws.
  PictureEntry* FindOrNull(std::string_view name) const;

  // PatternWidth/Height where above 0, else the picture's size (0 x 0 without a picture).
  static game::FrameSize FrameSizeOf(const PictureEntry& entry);

  // Cuts every entry that has a picture into frames and converts it (and its key colour) to the
  // pixel format of `target`. Entries without a picture get no frames.
  void RebuildFrames(const platform::Surface& target);

  // The three draw modes. An entry without frames or a frame index it lacks draws nothing;
  // everything is clipped to the target.
  static void Draw(platform::Surface& target, const PictureEntry& entry, int32_t x, int32_t y,
                   int32_t frame);
  static void StretchDraw(platform::Surface& target, const PictureEntry& entry, const game::TRect& rect,
                          int32_t frame);
  static void DrawAdd(platform::Surface& target, const PictureEntry& entry, const game::TRect& rect,
                      int32_t frame, int32_t weight);

 private:
  std::vector<std::unique_ptr<PictureEntry>> entries_;
};

// Frames of a w x h picture (Algorithms of the catalogue): side by side and row by row.
std::vector<platform::PixelRect> CutFrames(int32_t width, int32_t height, int32_t frameWidth,
                                           int32_t frameHeight, int32_t skipWidth, int32_t skipHeight);

}  // namespace present
