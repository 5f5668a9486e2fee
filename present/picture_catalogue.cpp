#include "present/picture_catalogue.h"

#include <string>

#include "present/catalogue_lookup.h"

namespace present {
namespace {

const platform::PixelRect* FrameOf(const PictureEntry& entry, int32_t frame) {
  if (frame < 0 || static_cast<size_t>(frame) >= entry.frames.size() || entry.pixels.Empty()) {
    return nullptr;
  }
  return &entry.frames[static_cast<size_t>(frame)];
}

}  // namespace

PictureEntry& PictureCatalogue::Add() {
  entries_.push_back(std::make_unique<PictureEntry>());
  return *entries_.back();
}

PictureEntry& PictureCatalogue::At(int32_t index) const { return EntryAt(entries_, index); }

PictureEntry& PictureCatalogue::Find(std::string_view name) const {
  return EntryNamed(entries_, name, "Image");
}

PictureEntry* PictureCatalogue::FindOrNull(std::string_view name) const {
  return EntryNamedOrNull(entries_, name);
}

game::FrameSize PictureCatalogue::FrameSizeOf(const PictureEntry& entry) {
  return {entry.PatternWidth > 0 ? entry.PatternWidth : entry.Picture.Width(),
          entry.PatternHeight > 0 ? entry.PatternHeight : entry.Picture.Height()};
}

std::vector<platform::PixelRect> CutFrames(int32_t width, int32_t height, int32_t frameWidth,
                                           int32_t frameHeight, int32_t skipWidth, int32_t skipHeight) {
  std::vector<platform::PixelRect> frames;
  if (frameWidth == width && frameHeight == height) {
    frames.push_back({0, 0, width, height});
    return frames;
  }
  const int64_t stepX = static_cast<int64_t>(frameWidth) + skipWidth;
  const int64_t stepY = static_cast<int64_t>(frameHeight) + skipHeight;
  if (stepX <= 0 || stepY <= 0 || frameWidth <= 0 || frameHeight <= 0) {
    return frames;
  }
  const int64_t columns = (static_cast<int64_t>(width) + skipWidth) / stepX;
  const int64_t rows = (static_cast<int64_t>(height) + skipHeight) / stepY;
  if (columns <= 0 || rows <= 0) {
    return frames;
  }
  frames.reserve(static_cast<size_t>(columns * rows));
  for (int64_t k = 0; k < columns * rows; ++k) {
    const int64_t x = (k % columns) * stepX;
    const int64_t y = (k / columns) * stepY;
    frames.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y),
                      static_cast<int32_t>(x + frameWidth), static_cast<int32_t>(y + frameHeight)});
  }
  return frames;
}

void PictureCatalogue::RebuildFrames(const platform::Surface& target) {
  for (const auto& entry : entries_) {
    entry->frames.clear();
    entry->pixels = platform::Surface();
    entry->key.reset();
    if (entry->Picture.Empty()) {
      continue;
    }
    game::FrameSize size = FrameSizeOf(*entry);
    entry->pixels = entry->Picture.ConvertedLike(target);
    entry->frames = CutFrames(entry->Picture.Width(), entry->Picture.Height(), size.width, size.height,
                              entry->SkipWidth, entry->SkipHeight);
    if (entry->Transparent) {
      entry->key = entry->pixels.MapRgb(entry->TransparentColor);
    }
  }
}

void PictureCatalogue::Draw(platform::Surface& target, const PictureEntry& entry, int32_t x, int32_t y,
                            int32_t frame) {
  if (const platform::PixelRect* f = FrameOf(entry, frame)) {
    platform::CopyKeyed(target, x, y, entry.pixels, *f, entry.key);
  }
}

void PictureCatalogue::StretchDraw(platform::Surface& target, const PictureEntry& entry,
                                   const game::TRect& rect, int32_t frame) {
  if (const platform::PixelRect* f = FrameOf(entry, frame)) {
    platform::StretchKeyed(target, rect, entry.pixels, *f, entry.key);
  }
}

void PictureCatalogue::DrawAdd(platform::Surface& target, const PictureEntry& entry,
                               const game::TRect& rect, int32_t frame, int32_t weight) {
  if (const platform::PixelRect* f = FrameOf(entry, frame)) {
    platform::StretchAdditive(target, rect, entry.pixels, *f, weight, entry.key);
  }
}

}  // namespace present
