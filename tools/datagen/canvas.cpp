/*
 * Paints pictures in memory and moves them to and from files. Shapes, pastes, sprite grids and
 * text all end in Canvas::Set, which drops pixels outside the canvas, so they may run over its
 * edges without checks of their own. Text takes its font file from fontconfig and its glyphs from
 * SDL_ttf, through a font cache that has no lock and so suits one thread at a time. The writers
 * turn a canvas into packed RGB bytes for the platform's encoders. Failures found here are thrown
 * as std::runtime_error.
 */
#include "tools/datagen/canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/image_io.h"

namespace datagen {

namespace {

// Rounds to the nearest integer and saturates, so colour sums cannot wrap: 300 gives 255 and -4
// gives 0. The bounds are long to match lround, as std::clamp needs one type.
uint8_t Clamp8(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// t = 0 gives a and t = 1 gives b; channels 100 and 200 at 0.25 give 125. A t outside that range
// extrapolates until Clamp8 stops it.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t),
          Clamp8(a.b + (b.b - a.b) * t)};
}

Rgb Scale(Rgb c, double f) { return {Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f)}; }

// Lays b over a like light, without dimming a: 200 + 100 * 0.8 is 280, which saturates at 255.
Rgb Add(Rgb a, Rgb b, double f) {
  return {Clamp8(a.r + b.r * f), Clamp8(a.g + b.g * f), Clamp8(a.b + b.b * f)};
}

// Pixels lie row by row, (x, y) at y * width + x. The cast comes before the multiplication so that
// the product is not computed in int.
Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Set(int x, int y, Rgb c) {
  if (Inside(x, y)) {
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
  }
}

void Canvas::Blend(int x, int y, Rgb c, double alpha) {
  // Inside is asked before At reads the old pixel. An alpha of zero or less changes nothing, and
  // one above 1 counts as 1.
  if (Inside(x, y) && alpha > 0) {
    Set(x, y, Mix(At(x, y), c, std::min(alpha, 1.0)));
  }
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      Set(i, j, c);
    }
  }
}

// A pixel belongs to the disc when its centre, half a pixel in from its corner, lies within the
// radius. A disc at (2, 2) with radius 1 therefore fills the four pixels with x and y of 1 or 2.
// The bounds are rounded outwards so that no such pixel is missed.
void Canvas::FillDisc(double cx, double cy, double radius, Rgb c) {
  int x0 = static_cast<int>(std::floor(cx - radius));
  int x1 = static_cast<int>(std::ceil(cx + radius));
  int y0 = static_cast<int>(std::floor(cy - radius));
  int y1 = static_cast<int>(std::ceil(cy + radius));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      double dx = x + 0.5 - cx;
      double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius) {
        Set(x, y, c);
      }
    }
  }
}

// Bresenham's line in integers, for any direction, with both ends drawn; dy is kept negative so
// that one error term serves both axes. From (0, 0) to (4, 2) it sets (0, 0), (1, 1), (2, 1), (3,
// 2) and (4, 2).
void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c) {
  int dx = std::abs(x1 - x0);
  int dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1;
  int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) {
      return;
    }
    // Taken once, before either step changes err, so both tests judge the same position. Both may
    // pass, which makes a diagonal step.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::Paste(const Canvas& src, int x, int y, Rgb key) {
  for (int j = 0; j < src.height(); ++j) {
    for (int i = 0; i < src.width(); ++i) {
      Rgb c = src.At(i, j);
      if (!(c == key)) {
        Set(x + i, y + j, c);
      }
    }
  }
}

void Canvas::PasteMirrored(const Canvas& src, int x, int y, Rgb key) {
  for (int j = 0; j < src.height(); ++j) {
    for (int i = 0; i < src.width(); ++i) {
      // Only the reading side is reversed: in a sprite 3 wide, column 0 receives source column 2.
      Rgb c = src.At(src.width() - 1 - i, j);
      if (!(c == key)) {
        Set(x + i, y + j, c);
      }
    }
  }
}

// The first row sets the width. A '.' leaves the key colour with which the canvas starts, so a
// palette entry for '.' would have no effect.
Canvas FromGrid(const std::vector<std::string_view>& rows, const std::vector<PaletteEntry>& palette,
                Rgb key) {
  if (rows.empty()) {
    throw std::runtime_error("empty sprite grid");
  }
  int width = static_cast<int>(rows[0].size());
  Canvas out(width, static_cast<int>(rows.size()), key);
  for (size_t y = 0; y < rows.size(); ++y) {
    // A row of another length is an error, so a slip in a hand-drawn grid cannot pass unseen.
    if (static_cast<int>(rows[y].size()) != width) {
      throw std::runtime_error("sprite grid row " + std::to_string(y) + " has " +
                               std::to_string(rows[y].size()) + " columns, expected " +
                               std::to_string(width));
    }
    for (int x = 0; x < width; ++x) {
      char ch = rows[y][x];
      if (ch == '.') {
        continue;
      }
      auto it = std::find_if(palette.begin(), palette.end(),
                             [ch](const PaletteEntry& e) { return e.symbol == ch; });
      if (it == palette.end()) {
        throw std::runtime_error(std::string("sprite grid uses unknown symbol '") + ch + "'");
      }
      out.Set(x, static_cast<int>(y), it->colour);
    }
  }
  return out;
}

// Xorshift on 32 bits: the sequence depends on the starting state alone, so equal seeds paint
// equal pictures. A state of zero would stay zero.
uint32_t Dice::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

int Dice::Below(int n) {
  // Scales the 32-bit number to 0..n-1 by taking the high half of a 64-bit product: 0x80000000
  // with n = 10 gives 5. For n <= 0 no number is drawn, so the sequence does not advance.
  return n <= 0 ? 0 : static_cast<int>((static_cast<uint64_t>(Next()) * n) >> 32);
}

// Divides by 2^32, one more than the largest value, so the result stays below 1.
double Dice::Unit() { return Next() / 4294967296.0; }

double Dice::Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

// ---- text -------------------------------------------------------------------------------------

namespace {

std::string FindFont(bool bold) {
  FcInit();
  FcPattern* pattern = FcNameParse(
      reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans:style=Book"));
  // FcFontMatch expects a pattern that has been through both substitutions.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  if (match != nullptr) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to match, so it is copied before match is destroyed.
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (path.empty()) {
    throw std::runtime_error("fontconfig finds no DejaVu Sans");
  }
  return path;
}

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

// Opens a font once for each size and weight and starts SDL_ttf on first use. The cache owns the
// font: callers must not close the pointer they get.
TTF_Font* Font(int size, bool bold) {
  static std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  }
  auto key = std::make_pair(size, bold);
  auto it = fonts.find(key);
  if (it != fonts.end()) {
    return it->second.get();
  }
  TTF_Font* font = TTF_OpenFont(FindFont(bold).c_str(), size);
  if (font == nullptr) {
    throw std::runtime_error(std::string("TTF_OpenFont: ") + TTF_GetError());
  }
  TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
  fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font));
  return font;
}

}  // namespace

// Gives the size of the text's layout box, which can be larger than its visible letters;
// MeasureInk finds those. The copy supplies the terminating zero that SDL_ttf needs and a
// string_view does not promise.
void MeasureText(std::string_view utf8, int size, bool bold, int& width, int& height) {
  std::string text(utf8);
  if (TTF_SizeUTF8(Font(size, bold), text.c_str(), &width, &height) != 0) {
    throw std::runtime_error(std::string("TTF_SizeUTF8: ") + TTF_GetError());
  }
}

// Puts the top left corner of the rendered text at (x, y) and returns its width, including what
// fell outside the canvas. The glyphs are rendered in white merely for their alpha; the colour is
// applied on the canvas.
int DrawText(Canvas& canvas, std::string_view utf8, int x, int y, int size, bool bold, Rgb colour,
             bool hard) {
  std::string text(utf8);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(Font(size, bold), text.c_str(), white);
  if (rendered == nullptr) {
    throw std::runtime_error(std::string("TTF_RenderUTF8_Blended: ") + TTF_GetError());
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) {
    throw std::runtime_error(std::string("SDL_ConvertSurfaceFormat: ") + SDL_GetError());
  }
  const auto* base = static_cast<const uint8_t*>(argb->pixels);
  for (int j = 0; j < argb->h; ++j) {
    // Rows are stepped by pitch, in bytes, since a surface may pad them beyond its width.
    const auto* row =
        reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(j) * argb->pitch);
    for (int i = 0; i < argb->w; ++i) {
      double alpha = ((row[i] >> 24) & 0xFF) / 255.0;
      if (hard) {
        // Hard text sets a pixel fully or not at all: alpha 128 of 255 passes and 127 does not.
        // The edges get no mixed colours, which matters on a key-colour background, where a mixed
        // pixel would no longer equal the key.
        if (alpha >= 0.5) {
          canvas.Set(x + i, y + j, colour);
        }
      } else {
        canvas.Blend(x + i, y + j, colour, alpha);
      }
    }
  }
  int width = argb->w;
  SDL_FreeSurface(argb);
  return width;
}

Box MeasureInk(std::string_view utf8, int size, bool bold) {
  int w = 0;
  int h = 0;
  MeasureText(utf8, size, bold, w, h);
  // Hard white on black leaves just two colours, so the exact comparison below finds each inked
  // pixel.
  Canvas scratch(w, h, kBlack);
  DrawText(scratch, utf8, 0, 0, size, bold, kWhite, true);
  // Starts inside out so that the first inked pixel sets all four sides. Right and bottom are
  // exclusive: ink in columns 2 to 5 gives left 2 and right 6. Text without ink returns this
  // starting box, with left at w and right at 0.
  Box box{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (scratch.At(x, y) == kWhite) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
      }
    }
  }
  return box;
}

// ---- writers ----------------------------------------------------------------------------------

namespace {

platform::RgbImage Image(const Canvas& canvas) {
  platform::RgbImage image{canvas.width(), canvas.height(), {}};
  image.pixels.reserve(canvas.pixels().size() * 3);
  for (Rgb c : canvas.pixels()) {
    image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b});
  }
  return image;
}

}  // namespace

void WriteBmp(const Canvas& canvas, const std::filesystem::path& path) {
  platform::WriteBmp(Image(canvas), path);
}

void WriteJpeg(const Canvas& canvas, const std::filesystem::path& path, int quality) {
  // Encoded before the file is opened, because opening empties whatever was there.
  const std::vector<uint8_t> jpeg = platform::EncodeJpeg(Image(canvas), quality);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  // A stream that failed to open ignores the write and stays failed, so this covers that case too.
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

Canvas ReadJpeg(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened yields no bytes, so the check below catches it along with an empty one.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    throw std::runtime_error("cannot read " + path.string());
  }
  tjhandle handle = tjInitDecompress();
  int width = 0;
  int height = 0;
  int subsamp = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsamp,
                          &colorspace) != 0) {
    // The handle has no owner that frees it, so it is destroyed by hand before each throw.
    tjDestroy(handle);
    throw std::runtime_error("not a JPEG: " + path.string());
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  int rc =
      tjDecompress2(handle, bytes.data(), bytes.size(), rgb.data(), width, 0, height, TJPF_RGB, 0);
  tjDestroy(handle);
  if (rc != 0) {
    throw std::runtime_error("cannot decode " + path.string());
  }
  Canvas out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t i = (static_cast<size_t>(y) * width + x) * 3;
      out.Set(x, y, {rgb[i], rgb[i + 1], rgb[i + 2]});
    }
  }
  return out;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue: {255, 128, 8} becomes 31, 32 and 1, packed
// as 64513.
uint16_t To565(Rgb c) {
  return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

// Colours that differ only in the dropped bits count as equal: red 8 and 15 match, 15 and 16 do
// not.
bool SameIn565(Rgb a, Rgb b) { return To565(a) == To565(b); }

}  // namespace datagen
