#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/art.h"

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979;

// The look of one level: its sky, the light in it and the places on its hills.
enum class Body { Sun, Crescent, FullMoon, SmallMoon, HazyMoon, Star };

struct Theme {
  Rgb skyTop, skyMid, skyLow;  // gradient from row 0 over row 150 to row 300
  Body body;
  double bodyX, bodyY, bodyR;  // on the sun picture, which is drawn at the screen's corner
  Rgb bodyColour, glow;
  double glowR;
  Rgb farHills, midHills, nearHills;  // silhouettes before the snow light
  Rgb snowLight;                      // colour of snow on the hills
  Rgb window;                         // light in the windows
  int stars;                          // how many stars
  int houses, trees;                  // per 1000 pixels of backdrop
  bool aurora, snowing, church, tree;
  // Platform material
  Rgb matLight, matDark;
  int matStyle;  // 0 planks, 1 stone, 2 log, 3 ice, 4 roof tiles, 5 gingerbread
  Rgb sign;      // the level sign's board
};

// Each level has its own hue as well as its own light, so that no two levels in a row look alike:
// a warm sunset, a cold cobalt blue hour, a violet moonlit forest, the green of the northern
// lights, the amber glow of a snowed-in town and the wine red of Christmas Eve.
const Theme kThemes[kLevels] = {
    // 0: late afternoon, the sun going down behind the hills
    {{52, 72, 140},
     {170, 120, 150},
     {246, 176, 120},
     Body::Sun,
     176,
     124,
     19,
     {255, 214, 130},
     {250, 160, 90},
     64,
     {150, 110, 140},
     {98, 84, 120},
     {60, 58, 92},
     {236, 206, 210},
     {255, 214, 120},
     0,
     3,
     9,
     false,
     false,
     false,
     false,
     {168, 112, 64},
     {110, 70, 40},
     0,
     {150, 96, 54}},
    // 1: blue hour, a thin moon over a village with its church
    {{10, 28, 74},
     {30, 80, 146},
     {96, 164, 190},
     Body::Crescent,
     118,
     78,
     15,
     {246, 240, 200},
     {140, 190, 224},
     46,
     {58, 100, 148},
     {34, 62, 108},
     {18, 36, 68},
     {168, 208, 230},
     {255, 206, 110},
     120,
     5,
     7,
     false,
     false,
     true,
     false,
     {150, 156, 168},
     {92, 98, 114},
     1,
     {110, 120, 140}},
    // 2: full moon over a pine forest
    {{20, 12, 46},
     {58, 40, 104},
     {112, 90, 154},
     Body::FullMoon,
     140,
     84,
     22,
     {244, 242, 222},
     {172, 150, 224},
     62,
     {82, 66, 130},
     {50, 40, 92},
     {30, 24, 60},
     {192, 182, 232},
     {255, 196, 100},
     260,
     2,
     16,
     false,
     false,
     false,
     false,
     {130, 86, 52},
     {84, 54, 34},
     2,
     {130, 86, 52}},
    // 3: northern lights over the mountains and a few cabins
    {{6, 18, 22},
     {12, 44, 46},
     {24, 76, 68},
     Body::SmallMoon,
     86,
     56,
     11,
     {236, 240, 230},
     {110, 170, 160},
     36,
     {28, 66, 64},
     {16, 44, 44},
     {10, 30, 30},
     {160, 214, 200},
     {255, 200, 110},
     300,
     2,
     12,
     true,
     false,
     false,
     false,
     {170, 220, 236},
     {100, 160, 196},
     3,
     {90, 150, 180}},
    // 4: snow falling over the roofs of a town, whose lights warm the low clouds
    {{42, 36, 40},
     {98, 84, 82},
     {164, 138, 116},
     Body::HazyMoon,
     150,
     92,
     17,
     {236, 226, 210},
     {190, 160, 130},
     84,
     {112, 98, 98},
     {80, 68, 70},
     {54, 44, 48},
     {222, 208, 196},
     {255, 190, 100},
     30,
     9,
     4,
     false,
     true,
     false,
     false,
     {176, 70, 56},
     {116, 40, 36},
     4,
     {150, 60, 50}},
    // 5: Christmas Eve, the bright star over the town and its great tree
    {{30, 8, 28},
     {84, 24, 58},
     {148, 60, 82},
     Body::Star,
     112,
     68,
     6,
     {255, 244, 200},
     {240, 200, 150},
     54,
     {100, 44, 80},
     {70, 28, 58},
     {44, 16, 40},
     {230, 192, 212},
     {255, 210, 110},
     220,
     8,
     6,
     false,
     false,
     true,
     true,
     {196, 136, 76},
     {140, 90, 44},
     5,
     {200, 50, 50}},
};

// The darkest any painted colour may be in a picture drawn with black left out.
Rgb LiftBlack(Rgb c) {
  return {std::max<uint8_t>(c.r, 14), std::max<uint8_t>(c.g, 14), std::max<uint8_t>(c.b, 22)};
}

double Ridge(double x, double base, double amp, double seed) {
  return base + amp * (0.5 * std::sin(x * 0.0061 + seed) + 0.3 * std::sin(x * 0.0173 + seed * 2.1) +
                       0.2 * std::sin(x * 0.041 + seed * 3.7));
}

void Pine(Canvas& c, int x, int baseY, int h, Rgb dark, Rgb snow) {
  int w = h / 2;
  c.FillRect(x - 1, baseY - h / 6, 3, h / 6 + 1, Scale(dark, 0.7));
  for (int row = 0; row < h; ++row) {
    int y = baseY - h / 6 - row;
    // Three tiers, each wider at its foot.
    double tier = std::fmod(row / (h / 3.0), 1.0);
    int half =
        static_cast<int>((1.0 - static_cast<double>(row) / h) * w * (0.55 + 0.45 * (1.0 - tier)));
    for (int dx = -half; dx <= half; ++dx) {
      bool snowy = (tier > 0.8 && dx < half - 1) || (dx < -half / 2 && tier > 0.5);
      c.Set(x + dx, y, snowy ? snow : dark);
    }
  }
}

void House(Canvas& c, int x, int baseY, int w, int h, Rgb wall, Rgb roof, Rgb snow, Rgb window,
           Dice& dice) {
  c.FillRect(x, baseY - h, w, h, wall);
  int roofH = w / 2;
  for (int r = 0; r < roofH; ++r) {
    int y = baseY - h - r;
    int inset = r;
    c.FillRect(x - 2 + inset, y, w + 4 - 2 * inset, 1, r < 3 ? roof : snow);
  }
  // Chimney with snow on it.
  c.FillRect(x + w * 3 / 4 - 1, baseY - h - roofH + 1, 3, roofH / 2 + 1, roof);
  c.FillRect(x + w * 3 / 4 - 1, baseY - h - roofH, 3, 1, snow);
  // Windows: most are lit, with a soft glow around them.
  for (int wy = baseY - h + 3; wy + 4 < baseY - 2; wy += 8) {
    for (int wx = x + 3; wx + 4 <= x + w - 3; wx += 7) {
      bool lit = dice.Below(5) != 0;
      Rgb col = lit ? window : Scale(wall, 0.6);
      if (lit) {
        for (int gy = -3; gy < 7; ++gy) {
          for (int gx = -3; gx < 7; ++gx) {
            double d = std::hypot(gx - 1.5, gy - 1.5);
            c.Blend(wx + gx, wy + gy, window, std::max(0.0, 0.35 - d * 0.07));
          }
        }
      }
      c.FillRect(wx, wy, 4, 4, col);
      c.FillRect(wx + 1, wy, 1, 4, Scale(col, 0.75));
    }
  }
  // Snow along the foot of the wall.
  c.FillRect(x - 1, baseY - 1, w + 2, 2, snow);
}

void Church(Canvas& c, int x, int baseY, Rgb wall, Rgb roof, Rgb snow, Rgb window) {
  c.FillRect(x, baseY - 34, 30, 34, wall);
  for (int r = 0; r < 14; ++r) {
    c.FillRect(x - 2 + r, baseY - 34 - r, 34 - 2 * r, 1, r < 2 ? roof : snow);
  }
  // Tower and spire.
  c.FillRect(x + 30, baseY - 56, 12, 56, wall);
  for (int r = 0; r < 26; ++r) {
    int half = std::max(0, 7 - r / 4);
    c.FillRect(x + 36 - half, baseY - 56 - r, 2 * half, 1, r % 6 == 0 ? snow : roof);
  }
  c.FillRect(x + 35, baseY - 86, 2, 6, {220, 190, 90});
  c.FillRect(x + 33, baseY - 84, 6, 2, {220, 190, 90});
  // Tall lit windows and the clock.
  for (int i = 0; i < 3; ++i) {
    c.FillRect(x + 5 + i * 8, baseY - 26, 4, 12, window);
  }
  c.FillDisc(x + 36, baseY - 46, 3, {230, 220, 180});
  c.FillRect(x + 34, baseY - 16, 5, 16, Scale(window, 0.8));
}

void ChristmasTree(Canvas& c, int x, int baseY, Dice& dice) {
  Rgb green{24, 90, 50};
  Rgb snow{200, 210, 236};
  int h = 110;
  c.FillRect(x - 3, baseY - 10, 7, 11, {80, 50, 30});
  for (int row = 0; row < h; ++row) {
    int y = baseY - 10 - row;
    double tier = std::fmod(row / 27.5, 1.0);
    int half =
        static_cast<int>((1.0 - static_cast<double>(row) / h) * 44 * (0.6 + 0.4 * (1.0 - tier)));
    for (int dx = -half; dx <= half; ++dx) {
      c.Set(x + dx, y, tier > 0.85 && dx < half - 2 ? snow : green);
    }
  }
  const Rgb lights[4] = {{255, 90, 80}, {255, 220, 90}, {120, 200, 255}, {255, 150, 230}};
  for (int i = 0; i < 70; ++i) {
    int row = 4 + dice.Below(h - 10);
    int half = static_cast<int>((1.0 - static_cast<double>(row) / h) * 40);
    int dx = dice.Below(2 * half + 1) - half;
    Rgb col = lights[dice.Below(4)];
    int lx = x + dx;
    int ly = baseY - 10 - row;
    for (int gy = -3; gy <= 3; ++gy) {
      for (int gx = -3; gx <= 3; ++gx) {
        c.Blend(lx + gx, ly + gy, col, std::max(0.0, 0.4 - std::hypot(gx, gy) * 0.12));
      }
    }
    c.Set(lx, ly, col);
  }
  // The star on top.
  int ty = baseY - 10 - h;
  for (int k = -4; k <= 4; ++k) {
    c.Set(x + k, ty, {255, 230, 120});
    c.Set(x, ty + k, {255, 230, 120});
  }
  c.FillDisc(x + 0.5, ty + 0.5, 2, {255, 246, 190});
}

// Intensity of the level's light at a point of the sun picture: 0 far away, 1 on the body.
double BodyGlow(const Theme& t, double x, double y) {
  double dx = x - t.bodyX;
  double dy = y - t.bodyY;
  double d = std::sqrt(dx * dx + dy * dy);
  double glow =
      d <= t.bodyR ? 1.0
                   : std::pow(std::max(0.0, 1.0 - (d - t.bodyR) / (t.glowR - t.bodyR)), 2.2) * 0.55;
  if (t.body == Body::Star) {
    // Four long rays and four short ones.
    double ax = std::abs(dx);
    double ay = std::abs(dy);
    double ray = 0;
    if (ay < 1.5) {
      ray = std::max(ray, 1.0 - ax / 46.0);
    }
    if (ax < 1.5) {
      ray = std::max(ray, 1.0 - ay / 40.0);
    }
    if (std::abs(ax - ay) < 1.2) {
      ray = std::max(ray, 1.0 - ax / 16.0);
    }
    glow = std::max(glow, ray * 0.95);
  }
  return std::clamp(glow, 0.0, 1.0);
}

Rgb BodyColour(const Theme& t, double x, double y, Rgb sky) {
  double dx = x - t.bodyX;
  double dy = y - t.bodyY;
  double d = std::sqrt(dx * dx + dy * dy);
  if (d > t.bodyR) {
    return Add(sky, t.glow, BodyGlow(t, x, y));
  }
  Rgb c = t.bodyColour;
  switch (t.body) {
    case Body::Sun:
      // Warmer toward its lower edge, as a setting sun is.
      c = Mix(t.bodyColour, {250, 140, 70}, std::clamp((dy / t.bodyR + 0.2) * 0.7, 0.0, 1.0));
      break;
    case Body::Crescent: {
      double sx = dx + t.bodyR * 0.55;
      double sy = dy - t.bodyR * 0.25;
      if (std::sqrt(sx * sx + sy * sy) < t.bodyR * 0.92) {
        c = Add(sky, t.glow, 0.25);
      }
      break;
    }
    case Body::FullMoon: {
      const double craters[4][3] = {{-6, -5, 5}, {7, 4, 4}, {-2, 9, 3}, {9, -8, 2.5}};
      for (const auto& cr : craters) {
        if (std::hypot(dx - cr[0], dy - cr[1]) < cr[2]) {
          c = Mix(t.bodyColour, {180, 184, 196}, 0.55);
        }
      }
      c = Mix(c, {200, 204, 214}, std::clamp((dx + dy) / (3 * t.bodyR), 0.0, 0.3));
      break;
    }
    case Body::HazyMoon:
      c = Mix(t.bodyColour, t.glow, 0.25);
      break;
    default:
      break;
  }
  return c;
}

}  // namespace

Rgb SkyAt(int level, int y) {
  const Theme& t = kThemes[level];
  Rgb c = y < 150 ? Mix(t.skyTop, t.skyMid, y / 150.0)
                  : Mix(t.skyMid, t.skyLow, std::min(1.0, (y - 150) / 150.0));
  return LiftBlack(c);
}

// ---- backdrop -----------------------------------------------------------------------------------

Canvas Backdrop(int level) {
  const Theme& t = kThemes[level];
  const int w = kBackdropWidth;
  const int h = kScreenH;
  Canvas c(w, h);
  Dice dice(0x5C0 + static_cast<uint32_t>(level) * 7919u);
  for (int y = 0; y < h; ++y) {
    Rgb sky = SkyAt(level, y);
    c.FillRect(0, y, w, 1, sky);
  }
  // Stars, thinning toward the horizon.
  for (int i = 0; i < t.stars * w / 640; ++i) {
    int x = dice.Below(w);
    int y = static_cast<int>(std::pow(dice.Unit(), 1.6) * 230);
    double b = dice.Range(0.3, 1.0);
    Rgb star = Add(SkyAt(level, y), {230, 230, 255}, b * 0.8);
    c.Set(x, y, star);
    if (b > 0.92) {
      c.Blend(x - 1, y, star, 0.5);
      c.Blend(x + 1, y, star, 0.5);
      c.Blend(x, y - 1, star, 0.5);
      c.Blend(x, y + 1, star, 0.5);
    }
  }
  if (t.aurora) {
    // Curtains of green light, kept below the moon's part of the sky.
    for (int x = 0; x < w; ++x) {
      double top = 150 + 22 * std::sin(x * 0.006) + 10 * std::sin(x * 0.021 + 1.3);
      double strength = 0.5 + 0.5 * std::sin(x * 0.013 + 0.7) * std::sin(x * 0.0041);
      for (int y = static_cast<int>(top); y < 250; ++y) {
        double fall = (y - top) / 70.0;
        double a = strength * std::exp(-fall * 2.2) * (0.75 + 0.25 * std::sin(x * 0.35 + y * 0.02));
        Rgb col = fall < 0.3 ? Rgb{120, 250, 170} : Rgb{70, 210, 150};
        c.Blend(x, y, col, a * 0.55);
      }
    }
  }
  // Far mountains: a pale silhouette with snow in the light, nearer the sky the farther.
  double seed = level * 1.7 + 0.3;
  for (int x = 0; x < w; ++x) {
    int top = static_cast<int>(Ridge(x, 268, 38, seed));
    top = std::max(top, 232);
    for (int y = top; y < h; ++y) {
      double snowLine = (y - top) < 10 + 6 * std::sin(x * 0.05) ? 0.55 : 0.0;
      Rgb col = Mix(t.farHills, t.snowLight, snowLine * 0.6);
      c.Set(x, y, Mix(col, SkyAt(level, y), 0.35));
    }
  }
  // Middle hills with pines and houses.
  for (int x = 0; x < w; ++x) {
    int top = static_cast<int>(Ridge(x, 330, 26, seed + 4.1));
    for (int y = top; y < h; ++y) {
      double lit = std::exp(-(y - top) / 14.0);
      c.Set(x, y, Mix(t.midHills, t.snowLight, 0.25 + 0.45 * lit));
    }
  }
  Rgb pineDark = Mix(t.midHills, {10, 30, 24}, 0.6);
  for (int i = 0; i < t.trees * w / 1000; ++i) {
    int x = dice.Below(w);
    int base = static_cast<int>(Ridge(x, 330, 26, seed + 4.1)) + 4 + dice.Below(10);
    Pine(c, x, base, 14 + dice.Below(14), LiftBlack(pineDark),
         Mix(t.snowLight, {255, 255, 255}, 0.2));
  }
  Rgb wall = Mix(t.midHills, {120, 80, 60}, 0.45);
  Rgb roof = Mix(t.midHills, {40, 30, 40}, 0.5);
  for (int i = 0; i < t.houses * w / 1000; ++i) {
    int x = 20 + dice.Below(w - 60);
    int base = static_cast<int>(Ridge(x + 10, 330, 26, seed + 4.1)) + 10 + dice.Below(8);
    House(c, x, base, 18 + dice.Below(3) * 6, 12 + dice.Below(3) * 5, LiftBlack(wall),
          LiftBlack(roof), t.snowLight, t.window, dice);
  }
  if (t.church) {
    int x = level == 5 ? 1100 : 470;
    int base = static_cast<int>(Ridge(x + 20, 330, 26, seed + 4.1)) + 14;
    Church(c, x, base, LiftBlack(wall), LiftBlack(roof), t.snowLight, t.window);
  }
  // Near hills: the valley's rim below the platforms, deep blue-dark with snow on the crest.
  for (int x = 0; x < w; ++x) {
    int top = static_cast<int>(Ridge(x, 402, 22, seed + 8.3));
    for (int y = top; y < h; ++y) {
      double lit = std::exp(-(y - top) / 6.0);
      double deep = std::clamp((y - top) / 90.0, 0.0, 1.0);
      Rgb col = Mix(Mix(t.nearHills, t.snowLight, 0.55 * lit), Scale(t.nearHills, 0.7), deep * 0.6);
      c.Set(x, y, col);
    }
  }
  for (int i = 0; i < t.trees * w / 1500; ++i) {
    int x = dice.Below(w);
    int base = static_cast<int>(Ridge(x, 402, 22, seed + 8.3)) + 10 + dice.Below(12);
    Pine(c, x, base, 24 + dice.Below(20), LiftBlack(Scale(pineDark, 0.8)),
         Mix(t.snowLight, {255, 255, 255}, 0.1));
  }
  if (t.tree) {
    int x = 330;
    ChristmasTree(c, x, static_cast<int>(Ridge(x, 402, 22, seed + 8.3)) + 16, dice);
  }
  // Fog in the depth of the valley, then snow falling where the level has it.
  for (int y = 430; y < h; ++y) {
    double a = (y - 430) / 50.0 * 0.35;
    for (int x = 0; x < w; ++x) {
      c.Blend(x, y, Mix(t.skyLow, t.nearHills, 0.5), a);
    }
  }
  if (t.snowing) {
    for (int i = 0; i < 2600; ++i) {
      int x = dice.Below(w);
      int y = dice.Below(h);
      double a = dice.Range(0.35, 0.85);
      c.Blend(x, y, {230, 230, 240}, a);
      if (dice.Below(4) == 0) {
        c.Blend(x + 1, y, {230, 230, 240}, a * 0.6);
        c.Blend(x, y + 1, {230, 230, 240}, a * 0.6);
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      c.Set(x, y, LiftBlack(c.At(x, y)));
    }
  }
  return c;
}

// ---- the sun picture
// -----------------------------------------------------------------------------

Canvas Sun(int level) {
  const Theme& t = kThemes[level];
  const int w = 256;
  const int h = 200;
  Canvas c(w, h, kBlack);
  // Opaque only in whole 8 x 8 blocks around the light, and there painted over the level's own
  // sky: each block of a 4:4:4 JPEG is coded alone, so the black blocks decode to exact black
  // (left out) and the painted ones carry no dark fringe into the sky of the backdrop.
  for (int by = 0; by < h; by += 8) {
    for (int bx = 0; bx < w; bx += 8) {
      bool lit = false;
      for (int y = by; y < by + 8 && !lit; ++y) {
        for (int x = bx; x < bx + 8; ++x) {
          if (BodyGlow(t, x + 0.5, y + 0.5) > 0.012) {
            lit = true;
            break;
          }
        }
      }
      if (!lit) {
        continue;
      }
      for (int y = by; y < by + 8; ++y) {
        for (int x = bx; x < bx + 8; ++x) {
          c.Set(x, y, LiftBlack(BodyColour(t, x + 0.5, y + 0.5, SkyAt(level, y))));
        }
      }
    }
  }
  return c;
}

// ---- platforms and the level sign --------------------------------------------------------------

// Every platform and pad is this picture stretched, nearest pixel, to widths from 38 to 100 and
// heights of 15 and 20: some columns are dropped and others doubled. So nothing in the middle
// changes sharply from one column to the next (no seams, joints or icicles that would land
// unevenly); everything runs lengthwise, and only the end caps, which every stretch keeps at the
// ends, carry detail across. The snow on top is a band with a straight, hard lower edge.
Canvas Platform(int level) {
  const Theme& t = kThemes[level];
  const int w = kPlatformWidth;
  const int h = 15;
  const int snowRows = 4;  // rows 0-3 snow, row 4 its shadow
  const int bottom = 12;   // the material ends here; icicles hang below it
  Canvas c(w, h, kWhite);
  auto wave = [](double x, double period, double phase) {
    return std::sin(x * 2 * kPi / period + phase);
  };
  for (int y = snowRows + 1; y <= bottom; ++y) {
    int row = y - snowRows - 1;  // 0 .. 7
    for (int x = 0; x < w; ++x) {
      double v = 0.5;
      switch (t.matStyle) {
        case 0:  // two planks with a dark gap, grain in long streaks
          v = row == 3 ? 0.05 : 0.6 + 0.2 * wave(x + row * 11, 40, row) * (row % 2 ? 1 : -1);
          break;
        case 1:  // a stone kerb: a lighter top course over a darker one, softly mottled
          v = row == 3 ? 0.1
                       : (row < 3 ? 0.75 : 0.5) + 0.1 * wave(x, 28, row * 1.3) * wave(x, 17, 0.5);
          break;
        case 2:  // a log: round from top to bottom, bark streaks along it
          v = std::sin((row + 0.5) / 8.0 * kPi) * 0.85 + 0.1 * wave(x + row * 9, 34, row);
          break;
        case 3:  // ice: bright slanting facets
          v = 0.45 + 0.4 * std::fabs(wave(x + row * 3, 48, 0.3));
          break;
        case 4:  // roof tiles in two rows, rounded by light rather than by joints
          v = row == 3 || row == 7 ? 0.05 : 0.75 - 0.25 * (row % 4) / 3.0 + 0.08 * wave(x, 16, 0);
          break;
        case 5:  // gingerbread with a line of white icing and one of red sugar
          v = 0.55 + 0.08 * wave(x, 24, row);
          break;
      }
      Rgb col = Mix(t.matDark, t.matLight, std::clamp(v, 0.0, 1.0));
      if (t.matStyle == 5 && row == 2) {
        col = {236, 232, 226};
      }
      if (t.matStyle == 5 && row == 5) {
        col = {206, 48, 56};
      }
      if (y == bottom) {
        col = Scale(col, 0.6);
      }
      c.Set(x, y, col);
    }
  }
  // End caps: the ends of the material in shadow, the snow rounded over them.
  for (int y = snowRows + 1; y <= bottom; ++y) {
    for (int x : {0, 1, w - 2, w - 1}) {
      Rgb col = c.At(x, y);
      c.Set(x, y, Scale(col, x == 0 || x == w - 1 ? 0.55 : 0.8));
    }
  }
  const Rgb snow{232, 240, 250};
  const Rgb snowLight{242, 246, 252};  // not so white that 16 bits make it the key
  const Rgb snowShade{170, 186, 220};
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < snowRows; ++y) {
      c.Set(x, y, y == 0 ? snowLight : snow);
    }
    c.Set(x, snowRows, snowShade);
  }
  c.Set(0, 0, kWhite);
  c.Set(w - 1, 0, kWhite);
  c.Set(0, snowRows, c.At(0, snowRows + 1));
  c.Set(w - 1, snowRows, c.At(w - 1, snowRows + 1));
  // Two icicles under each end, two columns wide so that no stretch loses them.
  const Rgb ice{200, 220, 244};
  const Rgb iceTip{150, 180, 226};
  for (int x : {2, 3, w - 4, w - 3}) {
    bool longer = x == 3 || x == w - 3;
    c.Set(x, bottom + 1, ice);
    c.Set(x, bottom + 2, longer ? iceTip : kWhite);
  }
  return c;
}

Canvas LevelStrip(int level) {
  const Theme& t = kThemes[level];
  const int w = 20;
  const int h = 50;
  // The picture stands at y 410 beside the start pad; its top rows stay empty because the welcome
  // line's text cell reaches down to y 411.
  const int top = 3;
  Canvas c(w, h, kWhite);
  Rgb wood{110, 70, 40};
  Rgb woodDark{70, 44, 26};
  Rgb snow{226, 234, 246};
  // Post down to the foot of the picture, which stands on the start pad's top.
  c.FillRect(3, top + 14, 3, h - top - 14, wood);
  c.FillRect(5, top + 14, 1, h - top - 14, woodDark);
  // Board with the level's number, snow on its top edge.
  c.FillRect(0, top + 2, w, 14, woodDark);
  c.FillRect(1, top + 3, w - 2, 12, t.sign);
  c.FillRect(0, top, w, 3, snow);
  c.Set(0, top + 3, snow);
  c.Set(w - 1, top + 3, snow);
  std::string digit = std::to_string(level);
  int tw = 0;
  int th = 0;
  MeasureText(digit, 13, true, tw, th);
  DrawText(c, digit, (w - tw) / 2, top + 2 + (14 - th) / 2, 13, true, {246, 232, 180});
  return c;
}

// ---- words --------------------------------------------------------------------------------------

namespace {

// One row for each language, in the order of present::kLanguages.
constexpr std::array<PictureWords, present::kLanguageCount> kWords = {{
    {"noc před Vánoci",
     {"Pokračovat", "Nová hra", "Nahrát", "Uložit", "Nastavení", "Konec"},
     "KONEC HRY",
     "zkus to znovu",
     "CÍL!"},
    {"the night before Christmas",
     {"Continue", "New game", "Load", "Save", "Settings", "Quit"},
     "GAME OVER",
     "try again",
     "FINISH!"},
    {"die Nacht vor Weihnachten",
     {"Weiter", "Neues Spiel", "Laden", "Speichern", "Einstellungen", "Beenden"},
     "SPIEL VORBEI",
     "versuch es noch einmal",
     "ZIEL!"},
}};

// A language added to the list without its row here would get an empty one.
constexpr bool EveryLanguageHasItsWords() {
  for (const PictureWords& words : kWords) {
    if (words.subtitle == nullptr || words.gameOver == nullptr || words.tryAgain == nullptr ||
        words.finish == nullptr) {
      return false;
    }
    for (const char* item : words.items) {
      if (item == nullptr) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EveryLanguageHasItsWords(), "every language has a row of words for the pictures");

// Text at the largest size up to the one a picture was drawn for that fits `room` across; a
// smaller size keeps the line's middle where the full size had it.
struct FittedText {
  int size;
  int width;
  int height;
  int fullHeight;
  int top(int fullTop) const { return fullTop + (fullHeight - height) / 2; }
};

FittedText FitText(const char* utf8, int size, bool bold, int room) {
  FittedText fitted{size, 0, 0, 0};
  MeasureText(utf8, size, bold, fitted.width, fitted.fullHeight);
  fitted.height = fitted.fullHeight;
  while (fitted.width > room && fitted.size > 8) {
    --fitted.size;
    MeasureText(utf8, fitted.size, bold, fitted.width, fitted.height);
  }
  return fitted;
}

}  // namespace

const PictureWords& WordsIn(present::Language language) {
  return kWords[present::LanguageIndex(language)];
}

// ---- summary and game over ----------------------------------------------------------------------

Canvas Finis(present::Language language) {
  const int w = 200;
  const int h = 76;
  Canvas c(w, h, kWhite);
  Rgb red{196, 34, 44};
  Rgb redDark{128, 20, 32};
  Rgb gold{244, 200, 70};
  // The ribbon's two tails behind its ends.
  for (int y = 0; y < 26; ++y) {
    int cut = std::abs(y - 13) / 2;
    c.FillRect(2 + (6 - cut), 34 + y, 30, 1, redDark);
    c.FillRect(w - 32 - (6 - cut), 34 + y, 30, 1, redDark);
  }
  // The banner, bowed a little.
  for (int x = 20; x < w - 20; ++x) {
    double bow = 5 * std::sin((x - 20) / static_cast<double>(w - 40) * kPi);
    int top = static_cast<int>(18 + bow);
    c.FillRect(x, top, 1, 40, red);
    c.Set(x, top, redDark);
    c.Set(x, top + 1, gold);
    c.Set(x, top + 38, gold);
    c.Set(x, top + 39, redDark);
  }
  // The word on the banner, between its gold edges and clear of its ends.
  const char* word = WordsIn(language).finish;
  const FittedText fitted = FitText(word, 30, true, w - 64);
  DrawText(c, word, (w - fitted.width) / 2 + 1, fitted.top(23) + 1, fitted.size, true, redDark);
  DrawText(c, word, (w - fitted.width) / 2, fitted.top(23), fitted.size, true, gold);
  // Two stars above the banner.
  for (int s = 0; s < 2; ++s) {
    int cx = s == 0 ? 44 : w - 44;
    for (int k = -5; k <= 5; ++k) {
      c.Set(cx + k, 8, gold);
      c.Set(cx, 8 + k, gold);
    }
    c.FillDisc(cx + 0.5, 8.5, 2, {250, 230, 140});
  }
  return c;
}

Canvas GameOver(present::Language language) {
  // Stretched to 640 x 480 over the last frame; only the lettering covers it.
  const int w = 320;
  const int h = 240;
  Canvas c(w, h, kWhite);
  const char* title = WordsIn(language).gameOver;
  const char* line = WordsIn(language).tryAgain;
  // Both lines keep clear of the picture's sides by more than their rims.
  const FittedText fittedTitle = FitText(title, 40, true, w - 16);
  const FittedText fittedLine = FitText(line, 16, true, w - 16);
  int x = (w - fittedTitle.width) / 2;
  int y = fittedTitle.top(82);
  Rgb rim{30, 14, 24};
  for (int oy = -2; oy <= 2; ++oy) {
    for (int ox = -2; ox <= 2; ++ox) {
      if (std::abs(ox) + std::abs(oy) <= 3) {
        DrawText(c, title, x + ox, y + oy, fittedTitle.size, true, rim, true);
      }
    }
  }
  DrawText(c, title, x, y, fittedTitle.size, true, {210, 40, 50}, true);
  x = (w - fittedLine.width) / 2;
  y = fittedLine.top(136);
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      DrawText(c, line, x + ox, y + oy, fittedLine.size, true, rim, true);
    }
  }
  DrawText(c, line, x, y, fittedLine.size, true, {236, 220, 160}, true);
  return c;
}

// ---- the menu
// -------------------------------------------------------------------------------------

const std::array<MenuItem, kMenuItems>& MenuItems() {
  static constexpr std::array<MenuItem, kMenuItems> items = {{
      {150, 200, 139, 443, 175},
      {200, 234, 196, 406, 234},
      {250, 271, 254, 370, 288},
      {300, 271, 302, 368, 339},
      {350, 235, 344, 412, 389},
      {400, 275, 412, 364, 456},
  }};
  return items;
}

LabelPlace PlaceMenuLabel(const MenuItem& item, const char* label, int size) {
  Box ink = MeasureInk(label, size, true);
  int inkW = ink.right - ink.left;
  int inkH = ink.bottom - ink.top;
  int left = item.left + (item.right - item.left - inkW) / 2;
  int top = std::clamp(item.cursorY + kMenuCursorMiddle - inkH / 2, item.top, item.bottom - inkH);
  return {left - ink.left, top - ink.top};
}

Canvas Menu(present::Language language) {
  const PictureWords& words = WordsIn(language);
  // The night of level 2 seen from the hills, the game's name over it and the six items.
  const int level = 2;
  Canvas back = Backdrop(level);
  Canvas c(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      c.Set(x, y, back.At(x + 540, y));
    }
  }
  // The level's moon, moved to the right of the title and painted over this picture's own sky.
  const Theme& t = kThemes[level];
  for (int y = 0; y < 200; ++y) {
    for (int x = 380; x < kScreenW; ++x) {
      double sx = x - 380 + 0.5;
      double sy = y + 20 + 0.5;
      if (BodyGlow(t, sx, sy) > 0.004) {
        c.Set(x, y, LiftBlack(BodyColour(t, sx, sy, c.At(x, y))));
      }
    }
  }
  // Darken the middle so the items read well.
  for (int y = 126; y < 466; ++y) {
    for (int x = 150; x < 490; ++x) {
      double ex = std::min(x - 150, 489 - x) / 40.0;
      double ey = std::min(y - 126, 465 - y) / 30.0;
      double a = 0.55 * std::clamp(std::min(ex, ey), 0.0, 1.0);
      c.Blend(x, y, {6, 10, 28}, a);
    }
  }
  // Title.
  const char* title = "Scrollin";
  int tw = 0;
  int th = 0;
  MeasureText(title, 64, true, tw, th);
  int tx = (kScreenW - tw) / 2;
  int ty = 24;
  for (int oy = -3; oy <= 3; ++oy) {
    for (int ox = -3; ox <= 3; ++ox) {
      if (ox * ox + oy * oy <= 10) {
        DrawText(c, title, tx + ox, ty + oy + 2, 64, true, {20, 10, 30});
      }
    }
  }
  DrawText(c, title, tx, ty, 64, true, {238, 196, 80});
  DrawText(c, title, tx, ty - 1, 64, true, {246, 220, 120});
  const char* subtitle = words.subtitle;
  MeasureText(subtitle, 18, false, tw, th);
  DrawText(c, subtitle, (kScreenW - tw) / 2 + 1, 102, 18, false, {10, 10, 30});
  DrawText(c, subtitle, (kScreenW - tw) / 2, 101, 18, false, {200, 214, 240});
  // Items: one size for all six, the largest whose letters fit every rectangle with a margin of
  // three pixels on either side.
  int size = 28;
  for (bool fits = false; !fits && size > 8;) {
    --size;
    fits = true;
    for (size_t i = 0; i < kMenuItems; ++i) {
      const MenuItem& item = MenuItems()[i];
      Box ink = MeasureInk(words.items[i], size, true);
      fits = fits && ink.right - ink.left <= item.right - item.left - 6 &&
             ink.bottom - ink.top <= item.bottom - item.top;
    }
  }
  for (size_t i = 0; i < kMenuItems; ++i) {
    const MenuItem& item = MenuItems()[i];
    const char* label = words.items[i];
    LabelPlace place = PlaceMenuLabel(item, label, size);
    const Rgb colour{236, 240, 250};  // every item is available, the settings screen too
    DrawText(c, label, place.x + 2, place.y + 2, size, true, {8, 8, 24});
    DrawText(c, label, place.x, place.y, size, true, colour);
  }
  return c;
}

}  // namespace datagen
