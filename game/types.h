#pragma once

#include <bitset>
#include <cstdint>

namespace game {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are exclusive. A rectangle with right <= left or bottom <= top holds no point.
struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

// One platform of a level layout, in world coordinates.
struct PlatformSpan {
  int32_t X = 0;   // left end
  int32_t Y = 0;   // top edge
  int32_t X2 = 0;  // right end (exclusive)
  friend bool operator==(const PlatformSpan&, const PlatformSpan&) = default;
};

constexpr bool PtInRect(const TRect& r, const TPoint& p) {
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// The 36 logical input states of one device.
enum InputState : uint8_t {
  StateUp = 0,
  StateDown = 1,
  StateLeft = 2,
  StateRight = 3,
  StateButton1 = 4,
  StateButton2 = 5,
  StateButton9 = 12,
  StateButton32 = 35,
};
constexpr int kInputStateCount = 36;

// Button k (1..32) is state 3 + k.
constexpr InputState StateButton(int k) { return static_cast<InputState>(3 + k); }

using InputStates = std::bitset<kInputStateCount>;

}  // namespace game
