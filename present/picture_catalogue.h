#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services.h"
#include "game/types.h"
#include "platform/surface.h"
#include "present/language.h"

// The picture catalogue: named pictures cut into frames, drawn onto the back surface with their
// key colour left out.
namespace present {

struct PictureEntry {
  std::string Name;  // lookups ignore letter case; empty for unnamed entries
  // As decoded (empty when its file failed); RebuildFrames holds it at 32 bits (XRGB8888,
  // unused bits clear), which keeps every colour of a decoded picture exactly.
  platform::Surface Picture;
  int32_t PatternWidth = 0;   // frame width; 0 or less means the picture's width
  int32_t PatternHeight = 0;  // frame height; 0 or less means the picture's height
  int32_t SkipWidth = 0;      // gap between columns of frames
  int32_t SkipHeight = 0;     // gap between rows of frames
  bool SystemMemory = false;  // all surfaces live in main memory here; kept for the record
  bool Transparent = true;
  platform::Rgb TransparentColor{0, 0, 0};

  // Made by RebuildFrames from the fields above.
  std::vector<platform::PixelRect> frames;
  // Picture in the back surface's format: at 32 bits Picture's own pixels, shared; at 16 bits
  // (full screen) a converted copy.
  platform::Surface pixels;
  // TransparentColor in that format, when Transparent and some pixel has it: a picture without
  // the key colour is drawn by plain copies, with the same result and without reading the target.
  std::optional<uint32_t> key;
  platform::OpaqueRuns runs;  // for key, where they make the draw quicker

  // A keyed frame stretched across to another width, kept with its runs: a level draws its
  // platforms at a handful of widths every frame, and a copy by runs skips the key test of each
  // pixel. Its rows are the frame's; the draw picks them.
  struct Widened {
    int32_t frame = 0;
    int32_t width = 0;
    platform::Surface pixels;
    platform::OpaqueRuns runs;
  };
  mutable std::vector<Widened> widened;
};

// Decoded pictures kept from one catalogue load to the next: every level build loads the same
// files again, and decoding them (the JPEG backdrop above all) was most of a build's work.
class PictureFiles {
 public:
  // Pictures not asked for between BeginLoad and EndLoad are let go at EndLoad.
  void BeginLoad();
  void EndLoad();
  // The file's picture in the catalogue's 32-bit format, shared with this store; decoded again
  // when the file's size or modification time has changed. Throws platform::LoadError.
  platform::Surface Load(const std::filesystem::path& path);

 private:
  struct Kept {
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    platform::Surface picture;
    bool asked = false;
  };
  std::map<std::filesystem::path, Kept> kept_;
};

class PictureCatalogue {
 public:
  void Clear() {
    entries_.clear();
    ++generation_;
  }
  // Appends an entry with the defaults; the reference stays valid until Clear.
  PictureEntry& Add();
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // Changes with every Clear and Add: lookups kept by callers are good while it stays the same.
  uint64_t Generation() const { return generation_; }
  // The store the catalogue's files are loaded through; it outlives Clear.
  PictureFiles& Files() { return files_; }

  // Throw game::GameError "List index out of bounds (%d)" / "Image '%s' not found".
  PictureEntry& At(int32_t index) const;
  PictureEntry& Find(std::string_view name) const;
  // nullptr where Find throws.
  PictureEntry* FindOrNull(std::string_view name) const;

  // PatternWidth/Height where above 0, else the picture's size (0 x 0 without a picture).
  static game::FrameSize FrameSizeOf(const PictureEntry& entry);

  // Cuts every entry that has a picture into frames and converts it (and its key colour) to the
  // pixel format of `target` (16 or 32 bits). Entries without a picture get no frames.
  void RebuildFrames(const platform::Surface& target);

  // The three draw modes. An entry without frames or a frame index it lacks draws nothing;
  // everything is clipped to the target.
  static void Draw(platform::Surface& target, const PictureEntry& entry, int32_t x, int32_t y,
                   int32_t frame);
  // Whether that Draw writes every pixel of `target`: an opaque frame over all of it.
  static bool DrawCovers(const platform::Surface& target, const PictureEntry& entry, int32_t x,
                         int32_t y, int32_t frame);
  static void StretchDraw(platform::Surface& target, const PictureEntry& entry,
                          const game::TRect& rect, int32_t frame);
  static void DrawAdd(platform::Surface& target, const PictureEntry& entry, const game::TRect& rect,
                      int32_t frame, int32_t weight);

 private:
  std::vector<std::unique_ptr<PictureEntry>> entries_;
  uint64_t generation_ = 0;
  PictureFiles files_;
};

// The pictures with words (present/worded_pictures.h) of the language in use, in a catalogue of
// their own: the game's catalogue, and the indexes into it, keep the game's own language's
// pictures, which stand in wherever a language's own file cannot be read.
class LanguagePictures {
 public:
  // A picture with words as the game's table has it.
  struct Source {
    std::string_view file;  // the game's own language's file in the data folder
    std::string_view name;
    platform::Rgb key;
  };

  // Makes `language` the one in use and reads those of its pictures not yet read from `data`,
  // framed for `target`. A file that cannot be read is tried again at the next call (a web page
  // may bring a language's pictures after its first frame). The game's own language reads none.
  void Load(const std::filesystem::path& data, Language language,
            const std::vector<Source>& sources, const platform::Surface& target);
  // The language's picture of that name (letter case ignored); null where the game's own picture
  // is shown.
  const PictureEntry* FindOrNull(std::string_view name) const { return pictures_.FindOrNull(name); }
  // Changes whenever an entry comes or goes.
  uint64_t Generation() const { return pictures_.Generation(); }
  void RebuildFrames(const platform::Surface& target) { pictures_.RebuildFrames(target); }

 private:
  std::optional<Language> language_;
  PictureCatalogue pictures_;
};

// Frames of a w x h picture (Algorithms of the catalogue): side by side and row by row.
std::vector<platform::PixelRect> CutFrames(int32_t width, int32_t height, int32_t frameWidth,
                                           int32_t frameHeight, int32_t skipWidth,
                                           int32_t skipHeight);

}  // namespace present
