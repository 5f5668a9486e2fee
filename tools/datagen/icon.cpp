#include "tools/datagen/icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/datagen/art.h"
#include "tools/datagen/canvas.h"

namespace datagen {

namespace {

constexpr int kMaster = 64;       // the picture is painted at this size
constexpr int kFine = 192;        // smaller icons are averaged down from here
constexpr double kCorner = 11.0;  // corner radius at the master size

// How much of the master pixel (x, y) lies inside the rounded tile, from 4 x 4 samples.
double TileCover(int x, int y) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4.0;
      const double py = y + (sy + 0.5) / 4.0;
      const double cx = std::clamp(px, kCorner, kMaster - kCorner);
      const double cy = std::clamp(py, kCorner, kMaster - kCorner);
      inside += std::hypot(px - cx, py - cy) <= kCorner ? 1 : 0;
    }
  }
  return inside / 16.0;
}

struct Master {
  Canvas colour{kMaster, kMaster};
  std::vector<double> alpha = std::vector<double>(kMaster * kMaster, 0.0);
};

Master Paint() {
  Master m;
  Canvas& c = m.colour;
  for (int y = 0; y < kMaster; ++y) {
    // The sky of level 0 from its top to the snow line, squeezed into the tile.
    const Rgb sky = SkyAt(0, y * 300 / kMaster);
    for (int x = 0; x < kMaster; ++x) {
      c.Set(x, y, sky);
      m.alpha[y * kMaster + x] = TileCover(x, y);
    }
  }
  const Rgb snow{236, 240, 248};
  const Rgb snowShade{196, 208, 228};
  c.FillRect(0, 54, kMaster, kMaster - 54, snow);
  c.FillRect(0, 54, kMaster, 1, snowShade);
  Dice dice(2024);
  for (int i = 0; i < 14; ++i) {
    c.Set(dice.Below(kMaster), dice.Below(50), kWhite);
  }
  // The courier's standing frame and a gift beside the feet, on their key colour.
  const Canvas sheet = PlayerSheet(false, kBlue);
  Canvas courier(kPlayerFrameWidth, kPlayerHeight, kBlue);
  courier.Paste(sheet, 0, 0, kBlue);
  c.Paste(courier, 9, 55 - kPlayerHeight, kBlue);
  c.Paste(Gift(), 37, 55 - kGiftHeight, kBlue);
  return m;
}

}  // namespace

std::vector<uint8_t> IconRgba(int size) {
  if (size < 16 || size > 256) {
    throw std::runtime_error("icon size out of range");
  }
  const Master m = Paint();
  std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
  if (size % kMaster == 0) {
    const int k = size / kMaster;  // nearest neighbour: the sprites' pixels stay sharp
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Rgb p = m.colour.At(x / k, y / k);
        const double a = m.alpha[(y / k) * kMaster + x / k];
        uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
        o[0] = p.r;
        o[1] = p.g;
        o[2] = p.b;
        o[3] = static_cast<uint8_t>(std::lround(a * 255));
      }
    }
    return out;
  }
  // Smaller sizes: the master blown up three times, then each icon pixel the alpha-weighted
  // average of the square of fine pixels it covers (partly covered ones in part).
  const double step = static_cast<double>(kFine) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0, area = 0;
      const double x0 = x * step, x1 = (x + 1) * step, y0 = y * step, y1 = (y + 1) * step;
      for (int fy = static_cast<int>(y0); fy < std::ceil(y1); ++fy) {
        const double wy = std::min<double>(fy + 1, y1) - std::max<double>(fy, y0);
        for (int fx = static_cast<int>(x0); fx < std::ceil(x1); ++fx) {
          const double wx = std::min<double>(fx + 1, x1) - std::max<double>(fx, x0);
          const int mx = fx * kMaster / kFine;
          const int my = fy * kMaster / kFine;
          const double w = wx * wy;
          const double pa = m.alpha[my * kMaster + mx] * w;
          const Rgb p = m.colour.At(mx, my);
          r += p.r * pa;
          g += p.g * pa;
          b += p.b * pa;
          a += pa;
          area += w;
        }
      }
      uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
      if (a > 0) {
        o[0] = static_cast<uint8_t>(std::lround(r / a));
        o[1] = static_cast<uint8_t>(std::lround(g / a));
        o[2] = static_cast<uint8_t>(std::lround(b / a));
      }
      o[3] = static_cast<uint8_t>(std::lround(a / area * 255));
    }
  }
  return out;
}

}  // namespace datagen
