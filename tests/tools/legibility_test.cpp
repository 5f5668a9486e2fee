// The shipped pictures read in play: crows stand out against every sky, neighbouring levels differ
// in colour, platforms stretch to every width the layouts give them, the ammunition row shows one
// empty place per missing gift, the jump reads as a jump, and the menu labels sit on the cursor's
// rows. Each is measured on the files the game loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "present/worded_pictures.h"
#include "tests/tools/shipped_pictures.h"
#include "tools/datagen/art.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/layouts.h"

namespace {

using datagen::Canvas;
using datagen::Rgb;
using shipped::kFiles;
using shipped::LoadBmp;

std::string LevelDir(int level) { return "level" + std::to_string(level); }

double Linear(uint8_t channel) {
  double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(Rgb c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// ---- crows -------------------------------------------------------------------------------------

// A crow's two tones: the mean luminance of its outline (painted pixels that touch the see-through
// key or the frame's edge) and of what lies inside it. Against a given sky the crow reads when
// either tone stands apart from it: a light rim on a dark sky, a dark body on a light one.
struct CrowTones {
  double outline = 0;
  double inside = 0;
};

CrowTones Tones(const Canvas& sheet, int x0, int w) {
  const Rgb key = datagen::kWhite;
  double outline = 0;
  double inside = 0;
  int outlineCount = 0;
  int insideCount = 0;
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (sheet.At(x, y) == key) {
        continue;
      }
      bool edge = false;
      const int dx[4] = {1, -1, 0, 0};
      const int dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k];
        int ny = y + dy[k];
        edge = edge || nx < x0 || nx >= x0 + w || !sheet.Inside(nx, ny) || sheet.At(nx, ny) == key;
      }
      (edge ? outline : inside) += Luminance(sheet.At(x, y));
      ++(edge ? outlineCount : insideCount);
    }
  }
  return {outlineCount > 0 ? outline / outlineCount : 0,
          insideCount > 0 ? inside / insideCount : 0};
}

// The median luminance of each row of a level's backdrop: the sky (and further down the hills)
// that the crows cross, which enter anywhere from the top of the screen to its bottom.
std::vector<double> RowLuminance(int level) {
  Canvas back = datagen::ReadJpeg(kFiles / LevelDir(level) / "vrstva2.jpg");
  std::vector<double> rows;
  for (int y = 0; y < back.height(); ++y) {
    std::vector<double> row;
    for (int x = 0; x < back.width(); ++x) {
      row.push_back(Luminance(back.At(x, y)));
    }
    std::nth_element(row.begin(), row.begin() + row.size() / 2, row.end());
    rows.push_back(row[row.size() / 2]);
  }
  return rows;
}

TEST(Legibility, CrowsStandOutOnEveryRowOfTheSkyTheyCross) {
  for (int level = 0; level < datagen::kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Canvas sheet = LoadBmp(kFiles / LevelDir(level) / "ptak.bmp");
    ASSERT_EQ(sheet.width(), 2 * datagen::kBirdFrameWidth);
    std::vector<double> rows = RowLuminance(level);
    for (int frame = 0; frame < 2; ++frame) {
      CrowTones tones = Tones(sheet, frame * datagen::kBirdFrameWidth, datagen::kBirdFrameWidth);
      double worst = 1e9;
      int worstRow = 0;
      for (size_t y = 0; y < rows.size(); ++y) {
        double best = std::max(Contrast(tones.outline, rows[y]), Contrast(tones.inside, rows[y]));
        if (best < worst) {
          worst = best;
          worstRow = static_cast<int>(y);
        }
      }
      std::printf("level %d frame %d: outline %.3f inside %.3f, weakest contrast %.2f at row %d\n",
                  level, frame, tones.outline, tones.inside, worst, worstRow);
      EXPECT_GE(worst, 3.0) << "frame " << frame << " fades into row " << worstRow;
    }
  }
}

// ---- level colours ------------------------------------------------------------------------------

struct Lab {
  double L, a, b;
};

// CIELAB (D65) of an sRGB colour given by its linear channels.
Lab ToLab(double r, double g, double b) {
  double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The mean colour of the upper part of a backdrop, where the sky shows, in CIELAB.
Lab SkyColour(int level) {
  Canvas back = datagen::ReadJpeg(kFiles / LevelDir(level) / "vrstva2.jpg");
  double r = 0;
  double g = 0;
  double b = 0;
  int n = 0;
  for (int y = 0; y < 230; ++y) {
    for (int x = 0; x < back.width(); ++x) {
      Rgb p = back.At(x, y);
      r += Linear(p.r);
      g += Linear(p.g);
      b += Linear(p.b);
      ++n;
    }
  }
  return ToLab(r / n, g / n, b / n);
}

TEST(Legibility, EachLevelsSkyIsSetApartFromTheLevelBefore) {
  // Level 5 repeats, so each level has only the one before it as a neighbour; level 0 also meets
  // level 5 at the start of a new game after a long one.
  std::vector<Lab> skies;
  for (int level = 0; level < datagen::kLevels; ++level) {
    skies.push_back(SkyColour(level));
    std::printf("level %d sky: L %.1f a %.1f b %.1f\n", level, skies.back().L, skies.back().a,
                skies.back().b);
  }
  for (int level = 0; level < datagen::kLevels; ++level) {
    const Lab& s = skies[level];
    const Lab& before = skies[(level + datagen::kLevels - 1) % datagen::kLevels];
    double distance = std::hypot(s.L - before.L, s.a - before.a, s.b - before.b);
    std::printf("level %d against the level before: %.1f\n", level, distance);
    EXPECT_GE(distance, 20.0) << "level " << level << " looks like the level before it";
  }
}

// ---- platforms ----------------------------------------------------------------------------------

struct Size {
  int width, height;
  friend bool operator<(const Size& a, const Size& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  }
};

// Every size the platform picture is stretched to: each platform of both layouts and the pads.
std::set<Size> PlatformSizes() {
  std::set<Size> sizes;
  for (int file = 0; file < 2; ++file) {
    for (const datagen::Span& span : datagen::Layout(file)) {
      if (datagen::IsPlatform(span)) {
        sizes.insert({span.X2 - span.X, 15});
      }
    }
  }
  for (const game::TRect& pad : {game::kStartPadWorld, game::kFinishPadWorld}) {
    sizes.insert({pad.right - pad.left, pad.bottom - pad.top});
  }
  return sizes;
}

int ChannelStep(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(Legibility, PlatformsStretchToEveryWidthWithoutSeams) {
  // Stretching takes the nearest column, so it drops some columns and doubles others. Between the
  // end caps, neighbouring columns must be nearly alike, or dropped and doubled ones show as seams
  // and details that land unevenly; the columns a stretch keeps at either end must be cap columns.
  const int cap = datagen::kPlatformEndCap;
  for (int level = 0; level < datagen::kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Canvas c = LoadBmp(kFiles / LevelDir(level) / "plosina.bmp");
    ASSERT_EQ(c.width(), datagen::kPlatformWidth);
    int steepest = 0;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = cap; x + 1 < c.width() - cap; ++x) {
        int step = ChannelStep(c.At(x, y), c.At(x + 1, y));
        EXPECT_LE(step, 24) << "columns " << x << " and " << x + 1 << " at row " << y;
        steepest = std::max(steepest, step);
      }
    }
    std::printf("level %d: steepest step between middle columns %d\n", level, steepest);
    // The first column of a stretch is always the picture's first; the last must be a cap column.
    for (const Size& size : PlatformSizes()) {
      int last = (size.width - 1) * c.width() / size.width;
      EXPECT_GE(last, c.width() - cap)
          << "a platform " << size.width << " wide loses its right cap";
    }
    // Snow lies on top from one cap to the other.
    for (int x = cap; x < c.width() - cap; ++x) {
      EXPECT_GT(Luminance(c.At(x, 0)), 0.75) << "column " << x;
    }
  }
}

// ---- the ammunition row -------------------------------------------------------------------------

// Groups of side-by-side pixels that are set in `mask` (w x h, row by row).
int Groups(std::vector<bool> mask, int w, int h, std::vector<int>& sizes) {
  sizes.clear();
  for (int start = 0; start < w * h; ++start) {
    if (!mask[start]) {
      continue;
    }
    int size = 0;
    std::vector<int> open = {start};
    mask[start] = false;
    while (!open.empty()) {
      int at = open.back();
      open.pop_back();
      ++size;
      int x = at % w;
      int y = at / w;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& n : next) {
        if (n[0] >= 0 && n[0] < w && n[1] >= 0 && n[1] < h && mask[n[1] * w + n[0]]) {
          mask[n[1] * w + n[0]] = false;
          open.push_back(n[1] * w + n[0]);
        }
      }
    }
    sizes.push_back(size);
  }
  return static_cast<int>(sizes.size());
}

TEST(Legibility, AmmunitionRowShowsOneEmptyPlacePerMissingGift) {
  // The row: seven empty slots 10 pixels apart, then one gift for each gift held over them from
  // the left, at the same spacing.
  Canvas empty = LoadBmp(kFiles / "darekEmpty.bmp");
  Canvas gift = LoadBmp(kFiles / "darek.bmp");
  ASSERT_GT(empty.width(), 0);
  ASSERT_GT(gift.width(), 0);
  const int w = 60 + empty.width();
  const int h = empty.height();
  for (int ammo = 0; ammo <= 7; ++ammo) {
    SCOPED_TRACE(std::to_string(ammo) + " gifts");
    std::vector<int> layer(static_cast<size_t>(w * h), 0);  // 0 nothing, 1 empty place, 2 gift
    auto draw = [&](const Canvas& picture, int x0, int value) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < picture.width(); ++x) {
          if (!(picture.At(x, y) == datagen::kBlue)) {
            layer[static_cast<size_t>(y * w + x0 + x)] = value;
          }
        }
      }
    };
    for (int slot = 0; slot < 7; ++slot) {
      draw(empty, 10 * slot, 1);
    }
    for (int held = 0; held < ammo; ++held) {
      draw(gift, 10 * held, 2);
    }
    std::vector<bool> shown;
    for (int value : layer) {
      shown.push_back(value == 1);
    }
    std::vector<int> sizes;
    EXPECT_EQ(Groups(shown, w, h, sizes), 7 - ammo);
    for (int size : sizes) {
      EXPECT_EQ(size, sizes.front()) << "every empty place shows whole";
    }
  }
}

// ---- the player in the air ----------------------------------------------------------------------

// Pixels where one frame of the sheet is painted and the other is not.
int SilhouetteDifference(const Canvas& sheet, int a, int b) {
  const int w = datagen::kPlayerFrameWidth;
  int differ = 0;
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < w; ++x) {
      differ +=
          (sheet.At(a * w + x, y) == datagen::kBlue) != (sheet.At(b * w + x, y) == datagen::kBlue);
    }
  }
  return differ;
}

int LowestPaintedRow(const Canvas& sheet, int frame) {
  const int w = datagen::kPlayerFrameWidth;
  for (int y = sheet.height() - 1; y >= 0; --y) {
    for (int x = frame * w; x < frame * w + w; ++x) {
      if (!(sheet.At(x, y) == datagen::kBlue)) {
        return y;
      }
    }
  }
  return -1;
}

TEST(Legibility, JumpAndFallPosesStandApartFromTheWalk) {
  // Frames 4 (rising), 5 (falling) and 6 (from the top of a jump to the landing) are what the game
  // shows in the air; 0 to 3 are standing and walking.
  Canvas right = LoadBmp(kFiles / "maincharprava.bmp");
  Canvas left = LoadBmp(kFiles / "maincharleva.bmp");
  const int w = datagen::kPlayerFrameWidth;
  ASSERT_EQ(right.width(), w * datagen::kPlayerFrames);
  ASSERT_EQ(left.width(), right.width());
  for (int air : {4, 5, 6}) {
    int nearest = 1 << 30;
    for (int ground : {0, 1, 2, 3}) {
      nearest = std::min(nearest, SilhouetteDifference(right, air, ground));
    }
    std::printf("frame %d: %d pixels from the nearest walking frame, feet down to row %d\n", air,
                nearest, LowestPaintedRow(right, air));
    EXPECT_GE(nearest, 100) << "frame " << air << " looks like a walking step";
    EXPECT_LE(LowestPaintedRow(right, air), 43) << "frame " << air << " stands on the ground line";
  }
  // The left sheet is the right one mirrored, frame by frame.
  for (int f = 0; f < datagen::kPlayerFrames; ++f) {
    for (int y = 0; y < right.height(); ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(left.At(f * w + x, y), right.At(f * w + w - 1 - x, y))
            << "frame " << f << " pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// ---- the menu -----------------------------------------------------------------------------------

TEST(Legibility, MenuLabelsSitOnTheCursorsRowsInsideTheirRectangles) {
  // The labels are light letters on the darkened middle of the menu picture. Each label's letters
  // must lie inside its mouse rectangle (rows just outside it stay dark) and be centred on the
  // middle of the cursor's gift, or as near to it as the rectangle lets letters of their height.
  for (const present::LanguageInfo& language : present::kLanguages) {
    Canvas menu =
        datagen::ReadJpeg(kFiles / present::WordedPictureFile("menu.jpg", language.language));
    for (size_t i = 0; i < datagen::kMenuItems; ++i) {
      const datagen::MenuItem& item = datagen::MenuItems()[i];
      const char* label = datagen::WordsIn(language.language).items[i];
      SCOPED_TRACE(label);
      // A row of letters has several light pixels; a star or a patch of snow behind has one or two.
      auto lit = [&](int y) {
        int light = 0;
        for (int x = item.left; x < item.right; ++x) {
          Rgb p = menu.At(x, y);
          light += p.r + p.g + p.b > 330 ? 1 : 0;
        }
        return light >= 3;
      };
      int first = -1;
      int last = -1;
      for (int y = item.top; y < item.bottom; ++y) {
        if (lit(y)) {
          first = first < 0 ? y : first;
          last = y;
        }
      }
      ASSERT_GE(first, 0) << "no letters in the rectangle";
      EXPECT_FALSE(lit(item.top - 1)) << "letters above the rectangle";
      EXPECT_FALSE(lit(item.bottom)) << "letters below the rectangle";
      double middle = (first + last + 1) / 2.0;
      double half = (last + 1 - first) / 2.0;
      double cursor = item.cursorY + datagen::kMenuCursorMiddle;
      double best = std::clamp(cursor, item.top + half, item.bottom - half);
      std::printf("%s: letters on rows %d to %d, %.1f rows off the cursor's middle\n", label, first,
                  last, middle - cursor);
      EXPECT_NEAR(middle, best, 1.5);
    }
  }
}

}  // namespace
