#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// The two level layouts: souradnice0.ini (level 0, an easy introduction) and souradnice1.ini
// (levels 1 to 5, the real thing).
namespace datagen {

constexpr int kSlots = 251;

struct Span {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t X2 = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

// Every slot of layout `file` (0 or 1) as the file holds it, parked slots included.
std::array<Span, kSlots> Layout(int file);

// Whether slot i is a platform of the level (not a parked slot).
bool IsPlatform(const Span& s);

// The INI text of layout `file`: sections X, Y and X2 with keys x<i>, y<i>, x<i>.
std::string LayoutIni(int file);

}  // namespace datagen
