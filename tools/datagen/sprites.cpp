#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "tools/datagen/art.h"

namespace datagen {

namespace {

constexpr Rgb kOutline{32, 22, 36};

// Gives every figure a one-pixel dark rim: a key pixel that touches a painted pixel side by side
// becomes outline. Done once per frame so that parts drawn separately share one clean contour.
void Outline(Canvas& c, int x0, int w, Rgb key) {
  Canvas copy = c;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (!(copy.At(x, y) == key)) {
        continue;
      }
      const int dx[4] = {1, -1, 0, 0};
      const int dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k];
        int ny = y + dy[k];
        if (nx >= x0 && nx < x0 + w && copy.Inside(nx, ny) && !(copy.At(nx, ny) == key) &&
            !(copy.At(nx, ny) == kOutline)) {
          c.Set(x, y, kOutline);
          break;
        }
      }
    }
  }
}

// ---- the player -------------------------------------------------------------------------------

// A child in a red winter coat and an elf's cap, carrying two wrapped gifts, facing right. Rows 0
// to 31; the legs are drawn per pose below. Outlines are added afterwards.
// clang-format off
const std::vector<std::string_view> kPlayerUpper = {
    "................................",  // 0
    "................................",
    "................................",
    "...WW...........................",
    "..WWww..........................",
    "..wWgGg.........................",  // 5
    "....gGGGg.......................",
    ".....gGGGGg.....................",
    ".....wWWWWWWWw..................",
    ".....HWWWWWWWWW.................",
    ".....HHSSSSSSSS.................",  // 10
    ".....HSSSSSSESS.................",
    ".....HSSSSSSESSS................",
    ".....HsSSSSSCSSS................",
    "......sSSSSSSSS.................",
    ".......ssSSSSs..................",  // 15
    "......WWWWWWWWW..vvvvvvvv.......",
    ".....RRRRRRRRRRR.VVVVLVVV.......",
    "....RRRRRRRRRRRR.VVVVLVVV.......",
    "....RRRRRRRRRRRR.LLLLLLLL.......",
    "....RRrRRRRRRRRR.VVVVLVVV.......",  // 20
    "....RRrRRRRRRRRR.yyyyyyyyyy.....",
    "....RRrRRRRRRRRR.YYYYYLYYYY.....",
    "....RRrRRRRRRRRR.YYYYYLYYYY.....",
    "....RRrRRRRRRRRR.LLLLLLLLLL.....",
    "....RRrRRRRRRRRR.YYYYYLYYYY.....",  // 25
    "....WWWWWWWWWWWWMMyyyyLyyyyMM...",
    "....wwwwwwwwwwwwMM........MM....",
    ".....RRRRRRRRRR.................",
    ".....rrrrrrrrrr.................",
    "......PPPPPPPP..................",  // 30
    "......PPPPPPPP..................",
};
// clang-format on

const std::vector<PaletteEntry> kPlayerPalette = {
    {'W', {236, 232, 222}}, {'w', {190, 192, 206}}, {'G', {46, 156, 74}},   {'g', {26, 104, 52}},
    {'H', {128, 74, 40}},   {'S', {246, 198, 156}}, {'s', {214, 152, 118}}, {'E', {30, 24, 40}},
    {'C', {236, 124, 112}}, {'R', {204, 42, 46}},   {'r', {140, 26, 38}},   {'V', {96, 118, 226}},
    {'v', {64, 80, 170}},   {'L', {244, 214, 80}},  {'Y', {238, 96, 70}},   {'y', {180, 60, 50}},
    {'M', {40, 140, 70}},   {'P', {54, 60, 108}},   {'B', {100, 60, 36}},
};

constexpr Rgb kTrousers{54, 60, 108};
constexpr Rgb kTrousersShade{38, 42, 78};
constexpr Rgb kBoot{100, 60, 36};
constexpr Rgb kBootSole{62, 38, 26};

struct Leg {
  int hipX, hipY, kneeX, kneeY, footX, footY;
};

void ThickSegment(Canvas& c, int ox, int x0, int y0, int x1, int y1, Rgb colour) {
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
    int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
    c.Set(ox + x - 1, y, colour);
    c.Set(ox + x, y, colour);
    c.Set(ox + x + 1, y, colour);
  }
}

void DrawLeg(Canvas& c, int ox, const Leg& leg, Rgb colour) {
  ThickSegment(c, ox, leg.hipX, leg.hipY, leg.kneeX, leg.kneeY, colour);
  ThickSegment(c, ox, leg.kneeX, leg.kneeY, leg.footX, leg.footY - 2, colour);
  // Boot: three rows, toe to the right, sole on the foot row.
  for (int x = leg.footX - 1; x <= leg.footX + 2; ++x) {
    c.Set(ox + x, leg.footY - 2, kBoot);
    c.Set(ox + x, leg.footY - 1, kBoot);
    c.Set(ox + x, leg.footY, kBootSole);
  }
  c.Set(ox + leg.footX + 3, leg.footY - 1, kBoot);
  c.Set(ox + leg.footX + 3, leg.footY, kBootSole);
}

struct Pose {
  int bodyDrop;  // rows the upper body sinks (crouching)
  Leg back;      // drawn first, in the shade colour
  Leg front;
  bool armUp;  // the free arm flung up, as in every pose in the air
  bool capUp;  // the cap's tip blown up by the fall
};

// Index = PlayerFrame: stand, three walking frames, rising, falling, top of the jump, crouch. The
// game shows the rising pose while a jump goes up, the top of the jump from its highest point to
// the landing, and the falling pose while the child walks during that descent or drops off a
// ledge: all three read as being in the air, with an arm up and the feet well off the ground line.
const Pose kPoses[kPlayerFrames] = {
    {0, {8, 31, 8, 38, 8, 45}, {11, 31, 11, 38, 11, 45}, false, false},
    {0, {8, 31, 6, 38, 4, 45}, {11, 31, 13, 38, 15, 45}, false, false},
    {0, {8, 31, 9, 38, 9, 45}, {11, 31, 13, 37, 12, 42}, false, false},
    {0, {8, 31, 11, 38, 14, 45}, {11, 31, 9, 38, 6, 45}, false, false},
    {0, {8, 31, 6, 37, 3, 42}, {11, 31, 16, 33, 15, 39}, true, false},  // push-off, knee high
    {0, {8, 31, 6, 36, 5, 41}, {11, 31, 14, 36, 15, 41}, true, true},   // legs dangling apart
    {0, {8, 31, 13, 34, 9, 38}, {11, 31, 17, 33, 14, 38}, true, true},  // both knees tucked
    {10, {8, 41, 13, 41, 8, 45}, {11, 41, 15, 42, 12, 45}, false, false},
};

// The free arm, behind the body, flung up and back from the shoulder, mitten at the top.
void RaisedArm(Canvas& c) {
  const Rgb sleeve{204, 42, 46};
  const Rgb sleeveShade{140, 26, 38};
  const Rgb mitten{40, 140, 70};
  const int x0 = 4, y0 = 21, x1 = 1, y1 = 12;
  for (int y = y0; y >= y1; --y) {
    int x = x1 + (x0 - x1) * (y - y1) / (y0 - y1);
    c.Set(x, y, sleeveShade);
    c.Set(x + 1, y, sleeve);
  }
  c.FillRect(x1 - 1, y1 - 3, 3, 3, mitten);
}

}  // namespace

Canvas PlayerSheet(bool facingLeft, Rgb key) {
  Canvas upper = FromGrid(kPlayerUpper, kPlayerPalette, key);
  Canvas sheet(kPlayerFrameWidth * kPlayerFrames, kPlayerHeight, key);
  for (int f = 0; f < kPlayerFrames; ++f) {
    const Pose& pose = kPoses[f];
    Canvas frame(kPlayerFrameWidth, kPlayerHeight, key);
    DrawLeg(frame, 0, pose.back, kTrousersShade);
    DrawLeg(frame, 0, pose.front, kTrousers);
    if (pose.armUp) {
      RaisedArm(frame);
    }
    frame.Paste(upper, 0, pose.bodyDrop, key);
    if (pose.capUp) {
      frame.Set(2, 2, {236, 232, 222});
      frame.Set(3, 2, {236, 232, 222});
      frame.Set(3, 1, {236, 232, 222});
    }
    Outline(frame, 0, kPlayerFrameWidth, key);
    if (facingLeft) {
      sheet.PasteMirrored(frame, f * kPlayerFrameWidth, 0, key);
    } else {
      sheet.Paste(frame, f * kPlayerFrameWidth, 0, key);
    }
  }
  return sheet;
}

// ---- birds ------------------------------------------------------------------------------------

namespace {

// A crow flying right: frame 0 wings up, frame 1 wings down. 20 x 20 so that its hit point,
// 10 pixels in from its top left corner, sits on the body. Its rim of light is added afterwards.
// clang-format off
const std::vector<std::string_view> kCrowUp = {
    "....................",
    "....................",
    "......KKK...........",
    "......KKKK..........",
    ".......KKKK.........",
    ".......KKKKK........",
    "........KKKKK.......",
    "........KKKKK..KK...",
    ".........KKKK.KKEKO.",
    "KKK...KKKKKKKKKKKKOO",
    ".KKKKKKKKKKKKKKKKK..",
    "..KKKKKKKKKKKKKKK...",
    "...KK..KKKKKKKK.....",
    "........F...F.......",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
};

const std::vector<std::string_view> kCrowDown = {
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "...............KK...",
    "..............KKEKO.",
    "KKK...KKKKKKKKKKKKOO",
    ".KKKKKKKKKKKKKKKKK..",
    "..KKKKKKKKKKKKKKK...",
    "...KK..KKKKKKKK.....",
    ".......KKKKK.F......",
    "......KKKKK.........",
    "......KKKK..........",
    ".....KKKK...........",
    ".....KKK............",
    "....................",
    "....................",
};
// clang-format on

// A dark body inside a light rim: the rim carries the crow over the dark skies of the night
// levels, the body over bright snow and the sunset's glow, so that one of the two stands apart from
// whatever the bird flies across. The rim takes the colour of the level's light; edges that face
// down are lit less than those facing up.
struct CrowLook {
  Rgb body, rim, eye, beak;
  bool hat;
};

const CrowLook kCrowLooks[kLevels + 1] = {
    {{26, 18, 26}, {252, 210, 176}, {236, 210, 90}, {70, 64, 66}, false},   // sunset-lit jackdaw
    {{14, 18, 30}, {196, 224, 244}, {230, 200, 80}, {60, 56, 60}, false},   // crow in the blue hour
    {{18, 14, 32}, {214, 204, 246}, {220, 220, 120}, {56, 56, 70}, false},  // raven in moonlight
    {{14, 26, 24}, {196, 244, 220}, {240, 180, 60}, {60, 60, 60}, false},   // under the aurora
    {{24, 20, 22}, {246, 228, 204}, {230, 200, 80}, {70, 64, 66}, false},   // in the town's glow
    {{30, 14, 26}, {252, 222, 200}, {240, 220, 90}, {60, 56, 60}, true},    // Christmas cap
    {{36, 34, 44}, {200, 196, 206}, {200, 60, 50}, {80, 70, 60}, false},    // ptak2: red-eyed
};

}  // namespace

Canvas BirdSheet(int level) {
  const CrowLook& look = kCrowLooks[level < 0 || level >= kLevels ? kLevels : level];
  std::vector<PaletteEntry> palette = {
      {'K', look.body}, {'E', look.eye}, {'O', look.beak}, {'F', {150, 120, 70}}};
  Canvas sheet(kBirdFrameWidth * kBirdFrames, 20, kWhite);
  sheet.Paste(FromGrid(kCrowUp, palette, kWhite), 0, 0, kWhite);
  sheet.Paste(FromGrid(kCrowDown, palette, kWhite), kBirdFrameWidth, 0, kWhite);
  const Rgb underRim = Mix(look.rim, look.body, 0.3);
  Canvas lit = sheet;
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      if (!(sheet.At(x, y) == look.body)) {
        continue;
      }
      int frameX = x % kBirdFrameWidth;
      auto open = [&](int dx, int dy) {
        int fx = frameX + dx;
        return fx < 0 || fx >= kBirdFrameWidth || !sheet.Inside(x + dx, y + dy) ||
               sheet.At(x + dx, y + dy) == kWhite;
      };
      if (open(0, -1) || open(-1, 0) || open(1, 0)) {
        lit.Set(x, y, look.rim);
      } else if (open(0, 1)) {
        lit.Set(x, y, underRim);
      }
    }
  }
  sheet = lit;
  if (look.hat) {
    for (int f = 0; f < kBirdFrames; ++f) {
      int ox = f * kBirdFrameWidth;
      Rgb red{210, 36, 44};
      Rgb fur{236, 230, 224};
      for (int x = 14; x <= 17; ++x) {
        sheet.Set(ox + x, 6, fur);
      }
      sheet.Set(ox + 15, 5, red);
      sheet.Set(ox + 16, 5, red);
      sheet.Set(ox + 14, 4, red);
      sheet.Set(ox + 15, 4, red);
      sheet.Set(ox + 13, 4, fur);
    }
  }
  return sheet;
}

// ---- clouds and the finish arrow --------------------------------------------------------------

// One cloud serves the sunset and every night sky. It is painted in the muted grey of a
// cloud in moonlight rather than daylight white, and its underside and rim are a checker of cloud
// and key: whatever sky lies behind shows through them, so the cloud takes on that sky's colour
// at its edges instead of standing on it like a cut-out.
Canvas CloudSheet() {
  Canvas sheet(kCloudFrameWidth * 2, 24, kWhite);
  struct Puff {
    double x, y, r;
  };
  const std::vector<Puff> puffs[2] = {
      {{9, 15, 6}, {17, 11, 8}, {26, 12, 7}, {32, 16, 5}, {20, 17, 6}},
      {{8, 16, 5}, {16, 12, 7}, {25, 10, 8}, {32, 15, 6}, {20, 17, 6}},
  };
  const Rgb shades[4] = {{80, 80, 98}, {112, 112, 132}, {148, 148, 166}, {192, 192, 206}};
  for (int f = 0; f < 2; ++f) {
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < kCloudFrameWidth; ++x) {
        double light = -1;
        double depth = -1;  // how far inside the nearest edge of the cloud, in pixels
        for (const Puff& p : puffs[f]) {
          double dx = x + 0.5 - p.x;
          double dy = y + 0.5 - p.y;
          double d = std::sqrt(dx * dx + dy * dy);
          if (d <= p.r) {
            // Lit from above-left: brighter toward each puff's upper left.
            light = std::max(light, 0.5 - 0.5 * (dx * 0.5 + dy * 0.9) / p.r);
            depth = std::max(depth, p.r - d);
          }
        }
        if (depth < 0) {
          continue;
        }
        light = std::clamp(light, 0.0, 1.0);
        int band = light > 0.72 ? 3 : light > 0.5 ? 2 : light > 0.28 ? 1 : 0;
        bool thin = band == 0 || (depth < 1.0 && band < 3);
        if (thin && (x + y) % 2 == 1) {
          continue;
        }
        sheet.Set(f * kCloudFrameWidth + x, y, shades[band]);
      }
    }
  }
  return sheet;
}

Canvas ArrowSheet() {
  // A golden arrow pointing down at the finish ledge; the second frame bobs lower and glows.
  // clang-format off
  const std::vector<std::string_view> arrow = {
      "........OOOOOOOOOOOO........",
      "........OYYYYYYYYYYO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "........OYWYYYYYYYyO........",
      "..OOOOOOOYWYYYYYYYyOOOOOOOO.",
      "...OYYYYYYYYYYYYYYYYYYYYyO..",
      "....OYYYYYYYYYYYYYYYYYYyO...",
      ".....OYYYYYYYYYYYYYYYYyO....",
      "......OYYYYYYYYYYYYYYyO.....",
      ".......OYYYYYYYYYYYYyO......",
      "........OYYYYYYYYYYyO.......",
      ".........OYYYYYYYYyO........",
      "..........OYYYYYYyO.........",
      "...........OYYYYyO..........",
      "............OYYyO...........",
      ".............OO.............",
  };
  // clang-format on
  const std::vector<PaletteEntry> dim = {
      {'O', {120, 70, 20}}, {'Y', {236, 180, 40}}, {'y', {190, 130, 30}}, {'W', {250, 230, 150}}};
  const std::vector<PaletteEntry> bright = {
      {'O', {150, 90, 20}}, {'Y', {250, 214, 70}}, {'y', {220, 160, 40}}, {'W', {250, 244, 200}}};
  Canvas sheet(kArrowFrameWidth * 2, 35, kWhite);
  sheet.Paste(FromGrid(arrow, dim, kWhite), 6, 4, kWhite);
  sheet.Paste(FromGrid(arrow, bright, kWhite), kArrowFrameWidth + 6, 9, kWhite);
  return sheet;
}

// ---- blood ------------------------------------------------------------------------------------

Canvas BloodSheet() {
  Canvas sheet(kBloodFrameWidth * kBloodFrames, 30, kWhite);
  Dice dice(0xB100D);
  struct Drop {
    double angle, speed, size;
  };
  std::vector<Drop> drops;
  for (int i = 0; i < 14; ++i) {
    drops.push_back({dice.Range(0, 6.2832), dice.Range(0.5, 1.0), dice.Range(0.8, 2.2)});
  }
  struct Feather {
    double angle, speed;
  };
  std::vector<Feather> feathers;
  for (int i = 0; i < 4; ++i) {
    feathers.push_back({dice.Range(0, 6.2832), dice.Range(0.6, 1.0)});
  }
  const Rgb reds[3] = {{200, 20, 30}, {150, 14, 24}, {100, 16, 22}};
  for (int f = 1; f < kBloodFrames; ++f) {
    Canvas frame(kBloodFrameWidth, 30, kWhite);
    double t = f / 7.0;          // 0..1 through the splash
    double spread = 2 + 11 * t;  // the drops fly out
    double core = f <= 3 ? 2.5 + f * 1.2 : std::max(0.0, 6.1 - (f - 3) * 1.6);
    Rgb red = reds[f <= 3 ? 0 : f <= 5 ? 1 : 2];
    frame.FillDisc(15, 15, core, red);
    for (const Drop& d : drops) {
      double r = spread * d.speed;
      double x = 15 + std::cos(d.angle) * r;
      double y = 15 + std::sin(d.angle) * r + t * t * 4;  // they fall a little
      double size = d.size * (f <= 4 ? 1.0 : 1.0 - (f - 4) * 0.22);
      if (size > 0.4) {
        frame.FillDisc(x, y, size, red);
      }
    }
    for (const Feather& fe : feathers) {
      double r = spread * fe.speed * 0.9;
      int x = static_cast<int>(15 + std::cos(fe.angle) * r);
      int y = static_cast<int>(15 + std::sin(fe.angle) * r + t * 6);
      Rgb dark{36, 34, 44};
      frame.Line(x - 2, y + 1, x + 2, y - 1, dark);
      frame.Set(x, y + 1, dark);
    }
    // The splash fades by thinning out: late frames lose pixels in a fixed checker pattern.
    if (f >= 5) {
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < kBloodFrameWidth; ++x) {
          bool drop = f == 5   ? ((x + 2 * y) % 4 == 0)
                      : f == 6 ? ((x + y) % 2 == 0)
                               : ((x + y) % 4 != 0);
          if (drop) {
            frame.Set(x, y, kWhite);
          }
        }
      }
    }
    sheet.Paste(frame, f * kBloodFrameWidth, 0, kWhite);
  }
  // Frame 0 is never shown; a single drop keeps it from being empty.
  sheet.FillDisc(15, 15, 1.5, reds[0]);
  return sheet;
}

// ---- gifts and icons ---------------------------------------------------------------------------

namespace {

// clang-format off
const std::vector<std::string_view> kGift = {
    "......oo....oo......",
    ".....oLLo..oLLo.....",
    ".....oLlLooLlLo.....",
    "......oLLLLLLo......",
    ".OOOOOOOOLLOOOOOOOO.",
    ".OrRRRRRRLLRRRRRRrO.",
    ".OLLLLLLLLLLLLLLLLO.",
    ".OOOOOOOOLLOOOOOOOO.",
    "..ORRRRRRLLRRRRRRO..",
    "..OHRRRRRLLRRRRRrO..",
    "..OHRRRRRLLRRRRRrO..",
    "..ORRRRRRLLRRRRRrO..",
    "..ORRRRRRLLRRRRRrO..",
    "..ORRRRRRLLRRRRRrO..",
    "..ORRRRRRLLRRRRRrO..",
    "..ORRRRRRLLRRRRRrO..",
    "..OrrrrrrLLrrrrrrO..",
    "..OOOOOOOOOOOOOOOO..",
    "....................",
};
// clang-format on

const std::vector<PaletteEntry> kGiftPalette = {
    {'O', {70, 16, 24}},   {'R', {214, 40, 48}},  {'r', {150, 26, 36}}, {'H', {244, 120, 110}},
    {'L', {246, 208, 70}}, {'l', {190, 140, 30}}, {'o', {130, 90, 20}},
};

}  // namespace

Canvas Gift() { return FromGrid(kGift, kGiftPalette, kBlue); }

Canvas GiftEmpty() {
  // The ammunition row draws seven of these 10 pixels apart and then the gifts left over them, 20
  // pixels wide at the same spacing. So the empty place fills only the right half of the picture:
  // the empty places stand side by side without overlapping, the last gift covers the place under
  // it, and the first place without a gift starts just right of that gift.
  // clang-format off
  const std::vector<std::string_view> grid = {
      "....................",
      "....................",
      "....................",
      "....................",
      "............DD.DD...",
      "..........DDDDDDDDD.",
      "..........DdddddddD.",
      "..........DDDDDDDDD.",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DdddddD..",
      "...........DDDDDDD..",
      "....................",
  };
  // clang-format on
  return FromGrid(grid, {{'D', {124, 130, 156}}, {'d', {40, 44, 62}}}, kBlue);
}

Canvas Bonus() {
  // A golden gift with a green bow; nothing in the game draws it.
  std::vector<PaletteEntry> gold = {
      {'O', {110, 70, 10}}, {'R', {236, 186, 50}}, {'r', {190, 140, 30}}, {'H', {250, 230, 140}},
      {'L', {40, 150, 70}}, {'l', {20, 100, 50}},  {'o', {20, 80, 40}},
  };
  return FromGrid(kGift, gold, kBlue);
}

Canvas Snowflake(int kind) {
  // Three sizes of flake, drawn over the menu with black left out.
  // clang-format off
  static const std::vector<std::string_view> grids[3] = {
      {".s.",
       "sSs",
       ".s."},
      {".s.s.",
       "sSsSs",
       ".sSs.",
       "sSsSs",
       ".s.s."},
      {"...S...",
       ".s.S.s.",
       "..sSs..",
       "SSSSSSS",
       "..sSs..",
       ".s.S.s.",
       "...S..."},
  };
  // clang-format on
  return FromGrid(grids[std::clamp(kind, 0, 2)], {{'S', {226, 236, 250}}, {'s', {150, 170, 210}}},
                  kBlack);
}

Canvas Lens() {
  // A soft round glow; the menu adds it to what lies beneath, so black adds nothing.
  const int size = 64;
  Canvas c(size, size, kBlack);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double dx = (x + 0.5 - size / 2.0) / (size / 2.0);
      double dy = (y + 0.5 - size / 2.0) / (size / 2.0);
      double d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1.0) {
        continue;
      }
      // The faintest rim is cut off rather than left at values that 16 bits a pixel would turn
      // into the black key; added to the menu they would not show anyway.
      Rgb glow = Scale({150, 160, 190}, std::pow(1.0 - d, 1.6));
      if (glow.r >= 8 && glow.b >= 8) {
        c.Set(x, y, glow);
      }
    }
  }
  return c;
}

Canvas HealthBar() {
  // Stretched to the health left, so it shades only from top to bottom.
  const Rgb rows[20] = {{250, 150, 150}, {246, 110, 110}, {238, 80, 80}, {230, 60, 64},
                        {224, 50, 56},   {220, 44, 52},   {216, 40, 48}, {212, 38, 46},
                        {208, 36, 44},   {204, 34, 42},   {198, 32, 40}, {192, 30, 40},
                        {186, 28, 38},   {178, 26, 36},   {170, 24, 34}, {160, 22, 32},
                        {150, 20, 30},   {138, 18, 28},   {124, 16, 26}, {110, 14, 24}};
  Canvas c(100, 20);
  for (int y = 0; y < 20; ++y) {
    c.FillRect(0, y, 100, 1, rows[y]);
  }
  return c;
}

Canvas Clock() {
  // A round clock face, hands at three o'clock.
  // clang-format off
  const std::vector<std::string_view> grid = {
      "......OOOOO......",
      "....OOcccccOO....",
      "...OcccccccccO...",
      "..OcccccHcccccO..",
      ".OccccccHccccccO.",
      ".OccccccHccccccO.",
      "OcccccccHcccccccO",
      "OcccccccHcccccccO",
      "OHcccccchHHHHccHO",
      "OcccccccccccccccO",
      "OcccccccccccccccO",
      ".OcccccccccccccO.",
      ".OcccccccccccccO.",
      "..OcccccccccccO..",
      "...OccccHccccO...",
      "....OOcccccOO....",
      "......OOOOO......",
  };
  // clang-format on
  return FromGrid(
      grid,
      {{'O', {60, 50, 60}}, {'c', {246, 236, 206}}, {'H', {40, 40, 60}}, {'h', {200, 40, 40}}},
      kWhite);
}

Canvas Heart() {
  // clang-format off
  const std::vector<std::string_view> grid = {
      "..OOOO....OOOO..",
      ".OHHRRO..ORRRRO.",
      "OHHRRRROORRRRRrO",
      "OHRRRRRRRRRRRRrO",
      "ORRRRRRRRRRRRRrO",
      "ORRRRRRRRRRRRRrO",
      ".ORRRRRRRRRRRrO.",
      "..ORRRRRRRRRrO..",
      "...ORRRRRRRrO...",
      "....ORRRRRrO....",
      ".....ORRRrO.....",
      "......ORrO......",
      ".......OO.......",
  };
  // clang-format on
  return FromGrid(
      grid,
      {{'O', {90, 14, 24}}, {'R', {220, 40, 52}}, {'r', {160, 26, 38}}, {'H', {250, 160, 160}}},
      kWhite);
}

Canvas PlatformSmall() {
  Canvas c(32, 15, kWhite);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 32; ++x) {
      Rgb col = y < 4 ? Rgb{226, 234, 246} : (y % 5 == 0 ? Rgb{90, 60, 40} : Rgb{130, 88, 56});
      c.Set(x, y, col);
    }
  }
  return c;
}

}  // namespace datagen
