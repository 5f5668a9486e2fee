/*
 * Loads pictures from disk, cuts them into frames and draws the frames onto a target surface,
 * copied, stretched or added. Pictures are decoded once and shared out of a store that compares
 * file time and size. Entries are filled first, then RebuildFrames derives their frames, converted
 * pixels, key and runs, and the draws read those derived fields, so an entry draws nothing before
 * that pass. A second catalogue holds one language's worded pictures and is topped up on later
 * loads.
 */
#include "present/picture_catalogue.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/image_io.h"
#include "present/catalogue_lookup.h"
#include "present/worded_pictures.h"

namespace present {
namespace {

// The bounds check shared by the draws: a negative index, one past the last frame, or an entry
// whose pixels were not built gives nullptr, which the callers treat as nothing to draw.
const platform::PixelRect* FrameOf(const PictureEntry& entry, int32_t frame) {
  if (frame < 0 || static_cast<size_t>(frame) >= entry.frames.size() || entry.pixels.Empty()) {
    return nullptr;
  }
  return &entry.frames[static_cast<size_t>(frame)];
}

// The format every picture is held in: the window's back surface format, 32 bits.
const platform::Surface& DrawingFormat() {
  static const platform::Surface format = platform::Surface::Create(1, 1, 32);
  return format;
}

// `picture` in the drawing format with its unused bits clear, converted in place when need be.
void HoldAt32Bits(platform::Surface& picture) {
  if (picture.SameFormat(DrawingFormat())) {
    picture.ClearUnusedBits();
  } else {
    picture = picture.ConvertedLike(DrawingFormat());
  }
}

// Limits on the stretched copies: one of 640 by 102 (65280 pixels) is still kept, one of 640 by
// 103 (65920) is drawn directly. The count applies to each entry separately.
constexpr int64_t kMostWidenedPixels = int64_t{1} << 16;
constexpr size_t kMostWidened = 16;

// Frame `f` of a keyed entry stretched across to the width of `rect`, its rows those of the frame
// cut to the picture (as every draw cuts it), made at the first draw at that width; nullptr
// where the frame is drawn as it is: unkeyed, not scaled across, or large.
const PictureEntry::Widened* WidenedFrame(const PictureEntry& entry, int32_t frame,
                                          const platform::PixelRect& f, const game::TRect& rect) {
  // Worked out in 64 bits, so that the difference of two extreme rect edges and the product of
  // width and rows cannot overflow.
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t left = std::max<int64_t>(f.left, 0);
  const int64_t top = std::max<int64_t>(f.top, 0);
  const int64_t frameWidth = std::min<int64_t>(f.right, entry.pixels.Width()) - left;
  const int64_t rows = std::min<int64_t>(f.bottom, entry.pixels.Height()) - top;
  // The key test must stay here: the code below dereferences entry.key. An unscaled width gains
  // nothing from a copy, and an empty or reversed one has no pixels to make.
  if (!entry.key || width == frameWidth || width <= 0 || frameWidth <= 0 || rows <= 0 ||
      width * rows > kMostWidenedPixels) {
    return nullptr;
  }
  for (const PictureEntry::Widened& wide : entry.widened) {
    if (wide.frame == frame && wide.width == width) {
      return &wide;
    }
  }
  // A full list is emptied whole, and the widths still in use are made again at their next draw.
  // This ends the life of every pointer returned earlier, so a caller may use one only until the
  // next call for the same entry.
  if (entry.widened.size() >= kMostWidened) {
    entry.widened.clear();
  }
  PictureEntry::Widened wide;
  wide.frame = frame;
  wide.width = static_cast<int32_t>(width);
  wide.pixels = platform::Surface::Create(wide.width, static_cast<int32_t>(rows),
                                          entry.pixels.BitsPerPixel());
  // Stretched without a key on purpose: pixels of the key colour are copied like the others, so
  // the copy still holds them for FindOpaqueRuns and for the keyed draw that follows.
  platform::StretchKeyed(wide.pixels, {0, 0, wide.width, static_cast<int32_t>(rows)}, entry.pixels,
                         f, std::nullopt);
  wide.runs = platform::FindOpaqueRuns(wide.pixels, *entry.key);
  entry.widened.push_back(std::move(wide));
  return &entry.widened.back();
}

}  // namespace

void PictureFiles::BeginLoad() {
  for (auto& [path, kept] : kept_) {
    kept.asked = false;
  }
}

void PictureFiles::EndLoad() {
  std::erase_if(kept_, [](const auto& item) { return !item.second.asked; });
}

// Reuses the kept picture while the file's time and size both match, else decodes it again. The
// map is keyed by the path as asked for, not by the resolved file name.
platform::Surface PictureFiles::Load(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path file = platform::ResolveCaseInsensitive(path);
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(file, error);
  const uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
  if (error) {
    // The kept copy goes first, so a file that has vanished is not served from memory later.
    kept_.erase(path);
    return platform::LoadPicture(path);  // fails as a missing file does
  }
  auto found = kept_.find(path);
  if (found == kept_.end() || found->second.time != time || found->second.size != size) {
    // Decoding comes before the map is touched: when it throws, kept_ stays as it was.
    platform::Surface picture = platform::LoadPicture(path);
    HoldAt32Bits(picture);
    found = kept_.insert_or_assign(path, Kept{time, size, std::move(picture), false}).first;
  }
  found->second.asked = true;
  return found->second.picture.Share();
}

// Entries are held by pointer, so growing the vector does not move them and references handed out
// earlier stay good.
PictureEntry& PictureCatalogue::Add() {
  entries_.push_back(std::make_unique<PictureEntry>());
  ++generation_;
  return *entries_.back();
}

PictureEntry& PictureCatalogue::At(int32_t index) const { return EntryAt(entries_, index); }

PictureEntry& PictureCatalogue::Find(std::string_view name) const {
  return EntryNamed(entries_, name, "Image");
}

PictureEntry* PictureCatalogue::FindOrNull(std::string_view name) const {
  return EntryNamedOrNull(entries_, name);
}

void LanguagePictures::Load(const std::filesystem::path& data, Language language,
                            const std::vector<Source>& sources, const platform::Surface& target) {
  // Clearing comes before the early return below, so going back to the game's own language leaves
  // no pictures of the previous one to be found.
  if (language_ != language) {
    pictures_.Clear();
    language_ = language;
  }
  if (LanguageIndex(language) == LanguageIndex(kGameLanguage)) {
    return;
  }
  PictureFiles& store = pictures_.Files();
  store.BeginLoad();
  bool added = false;
  for (const Source& source : sources) {
    // Pictures already read are not asked for again, so EndLoad drops them from the store; their
    // entries keep their own share of the pixels. Of two sources with one name, the first that
    // loads wins.
    if (pictures_.FindOrNull(source.name) != nullptr) {
      continue;
    }
    platform::Surface picture;
    try {
      picture = store.Load(data / WordedPictureFile(source.file, language));
    } catch (const platform::LoadError&) {
      continue;  // the game's own picture stands in
    }
    // The entry is added only once its file has loaded. A failed one thus leaves no name behind,
    // and the next call tries it again.
    PictureEntry& entry = pictures_.Add();
    entry.Name = source.name;
    entry.Picture = std::move(picture);
    entry.TransparentColor = source.key;
    added = true;
  }
  store.EndLoad();
  if (added) {
    pictures_.RebuildFrames(target);
  }
}

game::FrameSize PictureCatalogue::FrameSizeOf(const PictureEntry& entry) {
  return {entry.PatternWidth > 0 ? entry.PatternWidth : entry.Picture.Width(),
          entry.PatternHeight > 0 ? entry.PatternHeight : entry.Picture.Height()};
}

std::vector<platform::PixelRect> CutFrames(int32_t width, int32_t height, int32_t frameWidth,
                                           int32_t frameHeight, int32_t skipWidth,
                                           int32_t skipHeight) {
  std::vector<platform::PixelRect> frames;
  if (frameWidth == width && frameHeight == height) {
    frames.push_back({0, 0, width, height});
    return frames;
  }
  const int64_t stepX = static_cast<int64_t>(frameWidth) + skipWidth;
  const int64_t stepY = static_cast<int64_t>(frameHeight) + skipHeight;
  // Keeps the divisions below from a zero step, which a negative gap as large as the frame would
  // give.
  if (stepX <= 0 || stepY <= 0 || frameWidth <= 0 || frameHeight <= 0) {
    return frames;
  }
  // The last column needs no gap after it, hence the added skipWidth: a width of 100 with frames
  // of 32 and gaps of 2 gives 102 / 34 = 3 columns, at 0, 34 and 68, the last ending exactly at
  // 100. A remainder too narrow for a frame is left out.
  const int64_t columns = (static_cast<int64_t>(width) + skipWidth) / stepX;
  const int64_t rows = (static_cast<int64_t>(height) + skipHeight) / stepY;
  if (columns <= 0 || rows <= 0) {
    return frames;
  }
  frames.reserve(static_cast<size_t>(columns * rows));
  for (int64_t k = 0; k < columns * rows; ++k) {
    // With 3 columns, frame 4 lies in column 1 of row 1.
    const int64_t x = (k % columns) * stepX;
    const int64_t y = (k / columns) * stepY;
    frames.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y),
                      static_cast<int32_t>(x + frameWidth), static_cast<int32_t>(y + frameHeight)});
  }
  return frames;
}

void PictureCatalogue::RebuildFrames(const platform::Surface& target) {
  for (const auto& entry : entries_) {
    // Everything derived is dropped first, even for an entry without a picture: the old key, runs
    // and widened copies belong to the former pixel format.
    entry->frames.clear();
    entry->pixels = platform::Surface();
    entry->key.reset();
    entry->runs = platform::OpaqueRuns();
    entry->widened.clear();
    if (entry->Picture.Empty()) {
      continue;
    }
    game::FrameSize size = FrameSizeOf(*entry);
    HoldAt32Bits(entry->Picture);
    entry->pixels = entry->Picture.SameFormat(target) ? entry->Picture.Share()
                                                      : entry->Picture.ConvertedLike(target);
    entry->frames = CutFrames(entry->Picture.Width(), entry->Picture.Height(), size.width,
                              size.height, entry->SkipWidth, entry->SkipHeight);
    if (entry->Transparent) {
      // The key is mapped through the converted surface, because it is compared with that
      // surface's pixel values.
      const uint32_t key = entry->pixels.MapRgb(entry->TransparentColor);
      if (entry->pixels.HasPixel(key)) {
        entry->key = key;
        entry->runs = platform::FindOpaqueRuns(entry->pixels, key);
      }
    }
  }
}

void PictureCatalogue::Draw(platform::Surface& target, const PictureEntry& entry, int32_t x,
                            int32_t y, int32_t frame) {
  if (const platform::PixelRect* f = FrameOf(entry, frame)) {
    platform::CopyKeyed(target, x, y, entry.pixels, *f, entry.key, &entry.runs);
  }
}

// A keyed entry counts as not covering, even if this one frame has no key pixel. An unkeyed 640 by
// 480 frame covers a target of that size at (0, 0) but not at (1, 0), where column 0 stays
// unwritten.
bool PictureCatalogue::DrawCovers(const platform::Surface& target, const PictureEntry& entry,
                                  int32_t x, int32_t y, int32_t frame) {
  const platform::PixelRect* f = FrameOf(entry, frame);
  if (f == nullptr || entry.key) {
    return false;
  }
  // The frame as the draw cuts it to the picture, its place moved with its cut left and top
  // edges; in 64 bits, as a place may lie anywhere.
  const int64_t left = int64_t{x} + std::max<int64_t>(0, -int64_t{f->left});
  const int64_t top = int64_t{y} + std::max<int64_t>(0, -int64_t{f->top});
  const int64_t width = std::min<int64_t>(f->right, entry.pixels.Width()) - std::max(f->left, 0);
  const int64_t height = std::min<int64_t>(f->bottom, entry.pixels.Height()) - std::max(f->top, 0);
  return left <= 0 && top <= 0 && left + width >= target.Width() && top + height >= target.Height();
}

void PictureCatalogue::StretchDraw(platform::Surface& target, const PictureEntry& entry,
                                   const game::TRect& rect, int32_t frame) {
  const platform::PixelRect* f = FrameOf(entry, frame);
  // Most of a level's platforms lie off the screen at any time.
  if (f == nullptr || rect.right <= 0 || rect.bottom <= 0 || rect.left >= target.Width() ||
      rect.top >= target.Height()) {
    return;
  }
  // The copy already has the width of rect, so only the rows are left to scale here, and its own
  // runs replace those of the entry, which describe the unstretched picture.
  if (const PictureEntry::Widened* wide = WidenedFrame(entry, frame, *f, rect)) {
    platform::StretchKeyed(target, rect, wide->pixels,
                           {0, 0, wide->pixels.Width(), wide->pixels.Height()}, entry.key,
                           &wide->runs);
  } else {
    platform::StretchKeyed(target, rect, entry.pixels, *f, entry.key, &entry.runs);
  }
}

void PictureCatalogue::DrawAdd(platform::Surface& target, const PictureEntry& entry,
                               const game::TRect& rect, int32_t frame, int32_t weight) {
  if (const platform::PixelRect* f = FrameOf(entry, frame)) {
    platform::StretchAdditive(target, rect, entry.pixels, *f, weight, entry.key);
  }
}

}  // namespace present
