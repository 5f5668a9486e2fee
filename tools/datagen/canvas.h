#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Pictures of the data set are painted into a plain RGB canvas here and written out as Windows
// bitmaps or JPEG files. Nothing in this tool reads a clock or an unseeded generator: the same
// sources always give the same bytes.
namespace datagen {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

Rgb Mix(Rgb a, Rgb b, double t);  // t 0 gives a, 1 gives b
Rgb Scale(Rgb c, double f);
Rgb Add(Rgb a, Rgb b, double f);  // a + f * b, capped at 255

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgb fill = kBlack);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Writes outside the canvas are dropped, so shapes may overhang its edges.
  void Set(int x, int y, Rgb c);
  void Blend(int x, int y, Rgb c, double alpha);
  void FillRect(int x, int y, int w, int h, Rgb c);
  void FillDisc(double cx, double cy, double radius, Rgb c);
  void Line(int x0, int y0, int x1, int y1, Rgb c);
  // Copies `src`, leaving out its pixels of colour `key`.
  void Paste(const Canvas& src, int x, int y, Rgb key);
  void PasteMirrored(const Canvas& src, int x, int y, Rgb key);
  const std::vector<Rgb>& pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

// A sprite written as rows of characters; `palette` maps each character to a colour, and
// '.' always means the key colour `key`. Every row must be as long as the first.
struct PaletteEntry {
  char symbol;
  Rgb colour;
};
Canvas FromGrid(const std::vector<std::string_view>& rows, const std::vector<PaletteEntry>& palette,
                Rgb key);

// A small deterministic generator of our own (xorshift32); every painter seeds its own.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  uint32_t Next();
  int Below(int n);  // 0 .. n-1
  double Unit();     // 0 <= u < 1
  double Range(double lo, double hi);

 private:
  uint32_t state_;
};

// Text in the game's font stack (DejaVu Sans, looked up through fontconfig), drawn solid in
// `colour` with its top left corner at (x, y); returns the width drawn. `size` is in pixels.
// With `hard` the glyph edges are cut at half coverage instead of blended, for text that stands
// on a key colour (a blended edge would leave a rim of almost-key pixels).
int DrawText(Canvas& canvas, std::string_view utf8, int x, int y, int size, bool bold, Rgb colour,
             bool hard = false);
// Width and height that DrawText would cover.
void MeasureText(std::string_view utf8, int size, bool bold, int& width, int& height);
// The pixels that DrawText with `hard` paints, as a box (right and bottom exclusive) relative to
// the (x, y) it is given: the letters themselves, without the font's line spacing.
struct Box {
  int left, top, right, bottom;
};
Box MeasureInk(std::string_view utf8, int size, bool bold);

// The game's own writers (platform/image_io.h): a 24-bit Windows bitmap, and a JPEG with 4:4:4
// sampling so that flat blocks decode exactly. Both throw std::runtime_error.
void WriteBmp(const Canvas& canvas, const std::filesystem::path& path);
void WriteJpeg(const Canvas& canvas, const std::filesystem::path& path, int quality);
// Decodes a JPEG file as the game will (turbojpeg, RGB); used to check what was written.
Canvas ReadJpeg(const std::filesystem::path& path);

// 16 bits a pixel (full screen) is where key colours are compared; these tell whether a colour
// would turn into the key there.
uint16_t To565(Rgb c);
bool SameIn565(Rgb a, Rgb b);

}  // namespace datagen
