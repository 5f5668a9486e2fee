#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/surface.h"

// The game's tables of catalogue files and of the names its drawing steps use, shared by the
// presentation's own files (no other folder's code includes this).
namespace present {

constexpr platform::Rgb kBlack{0, 0, 0};
constexpr platform::Rgb kWhite{255, 255, 255};
constexpr platform::Rgb kBlue{0, 0, 255};

struct PictureFile {
  const char* file;  // in the data folder, or in the level folder when perLevel
  bool perLevel;
  const char* name;  // nullptr: the entry stays unnamed
  platform::Rgb key;
  int32_t patternWidth;
};

// In the order of adding: the game reaches some entries by index (10, 16 to 18), so every entry,
// drawn or not, must hold its place.
constexpr std::array<PictureFile, 27> kPictures{{
    {"mrak.bmp", false, "mrak", kWhite, 40},
    {"slunko.jpg", true, "slunko", kBlack, 0},
    {"maincharprava.bmp", false, "maincharprava", kBlue, 32},
    {"maincharleva.bmp", false, "maincharleva", kBlue, 32},
    {"maincharprava2.bmp", false, "maincharprava2", kWhite, 32},
    {"maincharleva2.bmp", false, "maincharleva2", kWhite, 32},
    {"ptak.bmp", true, "ptak", kWhite, 20},
    {"ptak2.bmp", false, "ptak2", kWhite, 20},
    {"lens.bmp", false, "lens", kBlack, 0},
    {"plos_small.bmp", false, "plos_small", kWhite, 0},
    {"plosina.bmp", true, "plos_middle", kWhite, 0},
    {"gameover.bmp", false, "gameover", kWhite, 0},
    {"vrstva2.jpg", true, "vrstva2", kWhite, 0},
    {"level.bmp", true, "level", kWhite, 0},
    {"health.bmp", false, "health", kBlack, 0},
    {"darek.bmp", false, "darek", kBlue, 0},
    {"vlocka1.bmp", false, nullptr, kBlack, 0},
    {"vlocka2.bmp", false, nullptr, kBlack, 0},
    {"vlocka3.bmp", false, nullptr, kBlack, 0},
    {"finis.bmp", false, "Finis", kWhite, 0},
    {"Hodiny.bmp", false, "Hodiny", kWhite, 0},
    {"zdravi.bmp", false, "zdraviSmall", kWhite, 0},
    {"menu.jpg", false, "menu", kBlack, 0},
    {"arrow.bmp", false, "arrow", kWhite, 40},
    {"darekEmpty.bmp", false, "darekEmpty", kBlue, 0},
    {"krev.bmp", false, "krev", kWhite, 30},
    {"bonus.bmp", false, "bonus", kBlue, 0},
}};
constexpr int kLensEntry = 8;

// The names the drawing steps look pictures up by, resolved once for each catalogue load. A
// missing one fails at its draw with the text of a lookup by the same name.
enum Named : uint8_t {
  kSun,
  kCloud,
  kArrow,
  kCrow,
  kLevelSign,
  kGift,
  kGiftEmpty,
  kFinish,
  kClock,
  kHealthSmall,
  kBlood,
  kMenu,
  kLens,
  kHealth,
  kGameOver,
  kNamedCount
};
constexpr std::array<const char*, kNamedCount> kNamedPictures{
    "slunko", "mrak",        "arrow", "Ptak", "level", "darek",  "DarekEmpty", "finis",
    "hodiny", "zdraviSmall", "Krev",  "menu", "lens",  "health", "gameover"};
constexpr int kPlatformEntry = 10;
constexpr int kFirstFlakeEntry = 16;

struct SoundFile {
  const char* file;  // in the data folder's sounds/
  const char* name;
};
constexpr std::array<SoundFile, 7> kSounds{{
    {"skok.wav", "skok"},
    {"au.wav", "au"},
    {"die.wav", "die"},
    {"dopad.wav", "dopad"},
    {"darek.wav", "darek_sebran"},
    {"vranaHigh.wav", "vranaHigh"},
    {"vranaLow.wav", "vranaLow"},
}};

}  // namespace present
