#include "tools/datagen/layouts.h"

#include <stdexcept>
#include <vector>

namespace datagen {

namespace {

// A slot that the level does not use still has a gift "present" where its rectangle lies; left
// at (0, 0, 0) that gift would show in the top left corner of the first screen. Unused slots are
// therefore parked far above and left of the world: no width, nothing drawn, nothing in reach.
constexpr Span kParked{-200, -200, -200};

struct Piece {
  int32_t X, Y, X2;
  bool swings;  // placed in a slot divisible by 5, which swings sideways by up to 98 pixels
};

// Level 0: wide ledges, short gaps and small steps that even the first, lowest jump (39 pixels)
// clears; two swinging ledges with easy reach at both ends of their way.
const std::vector<Piece> kLevel0 = {
    {92, 440, 192, false},    {232, 414, 330, false},   {372, 424, 452, false},
    {494, 398, 592, false},   {626, 404, 690, true},    {826, 396, 926, false},
    {966, 368, 1056, false},  {1096, 340, 1186, false}, {1130, 296, 1176, false},  // a gift above
    {1228, 366, 1318, false}, {1360, 396, 1460, false}, {1500, 426, 1590, false},
    {1624, 412, 1690, true},  {1826, 404, 1926, false}, {1966, 378, 2056, false},
    {2098, 352, 2188, false}, {2120, 310, 2166, false},  // a gift above
    {2230, 378, 2320, false}, {2362, 404, 2452, false}, {2494, 426, 2584, false},
    {2624, 440, 2700, false},
};

// Level 1: narrow ledges 40 wide, gaps of 50 to 60 pixels, steps up to 42 pixels that only the
// jump after a landing (48) clears, pairs of swinging ledges to jump between while they move, and
// two gifts on small ledges 68 pixels above a ledge that one steps down onto from the ledge
// before: the jump after that fall (67) lands beside them, a well-timed jump from the ledge
// before snatches them in the air.
const std::vector<Piece> kLevel1 = {
    {96, 430, 140, false},    {196, 396, 236, false},   {292, 364, 330, false},
    {390, 394, 430, false},   {470, 380, 520, true},    {660, 372, 700, false},
    {760, 330, 800, false},   {860, 296, 900, false},   {940, 330, 990, true},
    {1054, 310, 1100, true},  {1240, 300, 1280, false}, {1300, 340, 1360, false},
    {1322, 272, 1362, false},  // high gift
    {1436, 372, 1476, false}, {1530, 408, 1570, false}, {1610, 420, 1650, true},
    {1800, 430, 1840, false}, {1894, 392, 1934, false}, {1990, 356, 2030, false},
    {2084, 320, 2124, false}, {2170, 340, 2216, true},  {2360, 360, 2400, false},
    {2410, 400, 2480, false}, {2428, 332, 2468, false},  // high gift
    {2540, 420, 2590, true},
};

std::array<Span, kSlots> Build(const std::vector<Piece>& pieces) {
  std::array<Span, kSlots> slots;
  slots.fill(kParked);
  int nextFixed = 1;
  int nextSwing = 0;
  for (const Piece& p : pieces) {
    int slot = 0;
    if (p.swings) {
      slot = nextSwing;
      nextSwing += 5;
    } else {
      if (nextFixed % 5 == 0) {
        ++nextFixed;
      }
      slot = nextFixed++;
    }
    if (slot >= kSlots) {
      throw std::runtime_error("layout has more platforms than slots");
    }
    slots[slot] = {p.X, p.Y, p.X2};
  }
  return slots;
}

}  // namespace

std::array<Span, kSlots> Layout(int file) {
  if (file == 0) {
    return Build(kLevel0);
  }
  if (file == 1) {
    return Build(kLevel1);
  }
  throw std::runtime_error("there are layouts 0 and 1 only");
}

bool IsPlatform(const Span& s) { return s.X2 > s.X; }

std::string LayoutIni(int file) {
  std::array<Span, kSlots> slots = Layout(file);
  std::string text;
  const char* sections[3] = {"X", "Y", "X2"};
  for (int part = 0; part < 3; ++part) {
    text += std::string(part == 0 ? "" : "\n") + "[" + sections[part] + "]\n";
    for (int i = 0; i < kSlots; ++i) {
      int32_t value = part == 0 ? slots[i].X : part == 1 ? slots[i].Y : slots[i].X2;
      text += std::string(part == 1 ? "y" : "x") + std::to_string(i) + "=" + std::to_string(value) +
              "\n";
    }
  }
  return text;
}

}  // namespace datagen
