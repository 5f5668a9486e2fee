/*
 * Stretches a picture onto a 32-bit surface by nearest neighbour, keeping to the pixels SDL's own
 * stretch gives. Draw turns away what it cannot handle, brings the picture into the target's
 * format when the two differ, has Prepare refresh the size tables, then writes the visible rows
 * one by one. The converted surface, the colour table and the size tables stay in the Scaler
 * between calls and are rebuilt only when a format or size changes, while the converted pixels are
 * refilled on each scaled draw that needs them.
 */
#include "platform/scaler.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Each pixel K times across; K known to the compiler so that the loop becomes shuffles.
template <int K>
void RepeatPixels(const uint32_t* in, uint32_t* out, int32_t first, int32_t end) {
  // Whole source pixels first, then the cut pieces at either end.
  const int32_t wholeFirst = (first + K - 1) / K;
  const int32_t wholeEnd = end / K;
  // No source pixel lies whole inside the range. With K 4, first 1 and end 3, wholeFirst is 1 and
  // wholeEnd 0, and the head loop below would run on to 4, past end.
  if (wholeFirst >= wholeEnd) {
    for (int32_t t = first; t < end; ++t) {
      out[t] = in[t / K];
    }
    return;
  }
  // With K 3, first 4 and end 11, this writes 4 and 5, the middle loop writes 6 to 8 from source
  // pixel 2, and the last loop writes 9 and 10.
  for (int32_t t = first; t < wholeFirst * K; ++t) {
    out[t] = in[t / K];
  }
  uint32_t* at = out + static_cast<ptrdiff_t>(wholeFirst) * K;
  for (int32_t s = wholeFirst; s < wholeEnd; ++s) {
    for (int j = 0; j < K; ++j) {
      at[(s - wholeFirst) * K + j] = in[s];
    }
  }
  for (int32_t t = wholeEnd * K; t < end; ++t) {
    out[t] = in[t / K];
  }
}

void GatherPixels(const uint32_t* in, uint32_t* out, const int32_t* columns, int32_t first,
                  int32_t end) {
  for (int32_t t = first; t < end; ++t) {
    out[t] = in[columns[t]];
  }
}

}  // namespace

std::vector<int32_t> NearestSources(int32_t from, int32_t to) {
  std::vector<int32_t> sources;
  if (from <= 0 || to <= 0) {
    return sources;
  }
  sources.resize(static_cast<size_t>(to));
  // Stretching 2 over 4 gives a step of 32768, so at runs 16384, 49152, 81920, 114688 and the
  // sources are 0, 0, 1, 1. The shift is done in 64 bits because a count of 65536 or more would
  // not fit in 32.
  const uint64_t step = (static_cast<uint64_t>(from) << 16) / static_cast<uint64_t>(to);
  uint64_t at = step / 2;
  for (int32_t& source : sources) {
    source = static_cast<int32_t>(std::min<uint64_t>(at >> 16, static_cast<uint64_t>(from - 1)));
    at += step;
  }
  return sources;
}

bool Scaler::ConvertThroughTable(SDL_Surface* picture) {
  SDL_Surface* to = converted_.Sdl();
  if (colours_.empty() || coloursFrom_ != picture->format->format ||
      coloursTo_ != to->format->format) {
    // SDL's converting stretch widens the channels a little differently from its converting
    // copy (one step in some greens): every 16-bit value is put through the stretch once, each
    // source pixel twice across, and read back.
    Surface every(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 16, picture->format->format));
    // Twice as wide on purpose: at equal sizes SDL_BlitScaled falls back to the plain copy, whose
    // colours differ.
    Surface stretched(SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, to->format->format));
    if (every.Empty() || stretched.Empty()) {
      return false;
    }
    for (int y = 0; y < 256; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(every.Sdl()->pixels) +
                                              y * every.Sdl()->pitch);
      for (int x = 0; x < 256; ++x) {
        row[x] = static_cast<uint16_t>(y * 256 + x);
      }
    }
    SDL_Rect whole{0, 0, 512, 256};
    if (SDL_BlitScaled(every.Sdl(), nullptr, stretched.Sdl(), &whole) != 0) {
      return false;
    }
    colours_.resize(65536);
    for (int y = 0; y < 256; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(stretched.Sdl()->pixels) + y * stretched.Sdl()->pitch);
      for (int x = 0; x < 256; ++x) {
        // Value 258 sits at row 1, column 2 of the source, so its colour is read from row 1,
        // column 4.
        colours_[static_cast<size_t>(y * 256 + x)] = row[2 * x];
      }
    }
    // Noted only once the table is full, so a failed build is tried again on the next call.
    coloursFrom_ = picture->format->format;
    coloursTo_ = to->format->format;
  }
  for (int y = 0; y < picture->h; ++y) {
    const auto* in = reinterpret_cast<const uint16_t*>(
        static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch);
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to->pixels) + y * to->pitch);
    for (int x = 0; x < picture->w; ++x) {
      out[x] = colours_[in[x]];
    }
  }
  return true;
}

void Scaler::Prepare(int32_t pictureW, int32_t pictureH, int32_t w, int32_t h) {
  // Draw passes only positive sizes, so the initial zeros never match and the first call builds
  // the tables. The remainder below also relies on pictureW not being zero.
  if (pictureW == pictureW_ && pictureH == pictureH_ && w == w_ && h == h_) {
    return;
  }
  pictureW_ = pictureW;
  pictureH_ = pictureH;
  w_ = w;
  h_ = h;
  columns_ = NearestSources(pictureW, w);
  rows_ = NearestSources(pictureH, h);
  // 320 to 960 gives 3; 320 to 800 gives 0 and goes by the table.
  step_ = w % pictureW == 0 ? w / pictureW : 0;
  for (int32_t t = 0; step_ != 0 && t < w; ++t) {
    // The fixed-point step is rounded down: at scale 3 it is 21845 rather than 21845.33, and the
    // loss adds up across a very wide picture. Zeroing step_ also ends the loop before the next
    // division.
    if (columns_[static_cast<size_t>(t)] != t / step_) {
      step_ = 0;  // SDL's rounding strays from plain repetition: follow the table
    }
  }
}

bool Scaler::Draw(SDL_Surface* picture, SDL_Surface* target, int32_t x, int32_t y, int32_t w,
                  int32_t h) {
  if (picture == nullptr || target == nullptr || target->format->BytesPerPixel != 4 || w <= 0 ||
      h <= 0 || picture->w <= 0 || picture->h <= 0 || SDL_MUSTLOCK(picture) ||
      SDL_MUSTLOCK(target)) {
    return false;
  }
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 255;
  Uint8 g = 255;
  Uint8 b = 255;
  Uint8 a = 255;
  // The bitwise and of the four modulations is 255 only when each of them is 255.
  if (SDL_HasColorKey(picture) == SDL_TRUE || SDL_GetSurfaceBlendMode(picture, &blend) != 0 ||
      blend != SDL_BLENDMODE_NONE || SDL_GetSurfaceColorMod(picture, &r, &g, &b) != 0 ||
      SDL_GetSurfaceAlphaMod(picture, &a) != 0 || (r & g & b & a) != 255) {
    return false;
  }
  const SDL_Surface* source = picture;
  if (picture->format->format != target->format->format && w == picture->w && h == picture->h) {
    SDL_Rect at{x, y, w, h};  // unscaled: SDL converts straight into the target
    return SDL_BlitSurface(picture, nullptr, target, &at) == 0;
  }
  if (picture->format->format != target->format->format) {
    SDL_Surface* c = converted_.Sdl();
    if (c == nullptr || c->w != picture->w || c->h != picture->h ||
        c->format->format != target->format->format) {
      converted_ = Surface(
          SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, target->format->format));
      if (converted_.Empty()) {
        return false;
      }
    }
    if (picture->format->BytesPerPixel == 2) {
      if (!ConvertThroughTable(picture)) {
        return false;
      }
    } else {
      if (SDL_BlitSurface(picture, nullptr, converted_.Sdl(), nullptr) != 0) {
        return false;
      }
      // SDL's converting copy fills the unused byte, its converting stretch leaves it 0.
      converted_.ClearUnusedBits();
    }
    source = converted_.Sdl();
  }
  Prepare(picture->w, picture->h, w, h);

  // The part of the rectangle on the target, in the rectangle's own columns and rows.
  const int32_t first = std::max<int32_t>(0, -x);
  // With x -10, w 100 and a target 64 wide, first is 10 and end is 74. The subtraction is in 64
  // bits because a far negative x could overflow it.
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(w, int64_t{target->w} - x));
  const int32_t top = std::max<int32_t>(0, -y);
  const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(h, int64_t{target->h} - y));
  // Wholly off the target counts as drawn, so the caller gets true.
  if (first >= end || top >= bottom) {
    return true;
  }
  const auto* pixels = static_cast<const uint8_t*>(source->pixels);
  auto* out = static_cast<uint8_t*>(target->pixels);
  const size_t bytes = static_cast<size_t>(end - first) * 4;
  int32_t lastSource = -1;
  const uint32_t* lastRow = nullptr;
  for (int32_t t = top; t < bottom; ++t) {
    // Offset by x so that it is indexed by the rectangle's columns; only first to end - 1 land on
    // the target.
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y + t) * target->pitch) +
                static_cast<ptrdiff_t>(x);
    const int32_t s = rows_[static_cast<size_t>(t)];
    // Source rows never decrease down the table, so repeats are adjacent and comparing with the
    // last one is enough. The initial -1 matches no row, so lastRow is set before it is read.
    if (s == lastSource) {
      std::memcpy(row + first, lastRow + first, bytes);
      continue;
    }
    const auto* in =
        reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(s) * source->pitch);
    switch (step_) {
      case 1:
        std::memcpy(row + first, in + first, bytes);
        break;
      case 2:
        RepeatPixels<2>(in, row, first, end);
        break;
      case 3:
        RepeatPixels<3>(in, row, first, end);
        break;
      case 4:
        RepeatPixels<4>(in, row, first, end);
        break;
      default:
        // Takes step_ 0 as well as whole scales of 5 and up, since the column table holds for any
        // scale.
        GatherPixels(in, row, columns_.data(), first, end);
        break;
    }
    lastSource = s;
    lastRow = row;
  }
  return true;
}

}  // namespace platform
