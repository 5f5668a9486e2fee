#pragma once

#include <cstdint>
#include <random>

namespace game {

// The game's one random generator: the 32-bit Mersenne Twister (std::mt19937, whose output
// sequence the C++ standard fixes), mapped to 0..n-1 by a 64-bit multiply and shift. The same
// seed gives the same numbers on every machine and standard library.
class Random {
 public:
  explicit Random(uint32_t seed = 0) : engine_(seed) {}

  void Seed(uint32_t seed) { engine_.seed(seed); }

  // A uniform whole number from 0 to n - 1; 0 when n <= 0.
  int32_t operator()(int32_t n) {
    uint64_t draw = engine_();
    if (n <= 0) {
      return 0;
    }
    return static_cast<int32_t>((draw * static_cast<uint64_t>(n)) >> 32);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace game
