#pragma once

#include <cmath>
#include <cstdint>

// The game's numbers are 32-bit two's complement and wrap like machine integers. Every sum,
// difference or product that a value from a file can reach goes through these helpers, so no
// input can cause signed overflow.
namespace game::wrap {

constexpr int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t Neg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

// Truncation toward zero. Values beyond the 32-bit range wrap modulo 2^32 like the low word of a
// 64-bit conversion would; NaN gives 0. Only pathological speeds ever get there.
inline int32_t Trunc(double v) {
  if (std::isnan(v)) {
    return 0;
  }
  double t = std::trunc(v);
  if (t >= -2147483648.0 && t <= 2147483647.0) {
    return static_cast<int32_t>(t);
  }
  double m = std::fmod(t, 4294967296.0);
  if (m < 0) {
    m += 4294967296.0;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// Halves and other quotients of integers truncate toward zero; INT32_MIN / -1 wraps.
constexpr int32_t Div(int32_t a, int32_t b) {
  if (b == -1) {
    return Neg(a);
  }
  return a / b;
}

}  // namespace game::wrap
