#pragma once

// A complete data folder of tiny pictures and sounds made by the tests: every file the catalogue
// asks for, each picture in a colour of its own, so that a drawn pixel tells which picture it is.

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/random.h"
#include "game/rules.h"
#include "tests/platform/media_fixtures.h"

namespace game_files {

using platform::Rgb;

struct PictureFile {
  const char* path;  // below "files/"; "level/" stands for the level folder
  int32_t width;
  int32_t height;
  Rgb colour;
};

constexpr Rgb kCloudFrame0{0, 0, 150};
constexpr Rgb kCloudFrame1{0, 150, 0};
constexpr Rgb kCloudTail{150, 0, 0};
constexpr Rgb kPlatform{0, 160, 0};
constexpr Rgb kGift{200, 0, 200};
constexpr Rgb kEmptySlot{128, 128, 128};
constexpr Rgb kHealth{200, 0, 0};
constexpr Rgb kLens{200, 200, 200};
constexpr Rgb kBackdrop{40, 80, 160};
constexpr Rgb kBird{90, 40, 10};
constexpr Rgb kGameOver{120, 0, 0};

// Every picture but the cloud and the backdrop, which have parts of several colours.
inline const std::vector<PictureFile>& SolidPictures() {
  static const std::vector<PictureFile> files = {
      {"level/slunko.jpg", 16, 16, {250, 200, 0}},
      {"maincharprava.bmp", 64, 45, {10, 10, 200}},
      {"maincharleva.bmp", 64, 45, {10, 200, 10}},
      {"maincharprava2.bmp", 64, 45, {30, 30, 30}},
      {"maincharleva2.bmp", 64, 45, {31, 31, 31}},
      {"level/ptak.bmp", 40, 20, kBird},
      {"ptak2.bmp", 40, 20, {91, 40, 10}},
      {"lens.bmp", 150, 150, kLens},
      {"plos_small.bmp", 10, 5, {0, 161, 0}},
      {"level/plosina.bmp", 10, 5, kPlatform},
      {"gameover.bmp", 64, 48, kGameOver},
      {"level/level.bmp", 20, 10, {60, 60, 60}},
      {"health.bmp", 10, 10, kHealth},
      {"darek.bmp", 8, 8, kGift},
      {"vlocka1.bmp", 2, 2, {230, 230, 230}},
      {"vlocka2.bmp", 2, 2, {231, 231, 231}},
      {"vlocka3.bmp", 2, 2, {232, 232, 232}},
      {"finis.bmp", 10, 10, {1, 100, 200}},
      {"Hodiny.bmp", 10, 10, {2, 100, 200}},
      {"zdravi.bmp", 10, 10, {3, 100, 200}},
      {"menu.jpg", 64, 48, {20, 20, 120}},
      {"arrow.bmp", 80, 20, {170, 170, 0}},
      {"darekEmpty.bmp", 8, 8, kEmptySlot},
      {"krev.bmp", 240, 30, {150, 0, 1}},
      {"bonus.bmp", 8, 8, {4, 100, 200}},
  };
  return files;
}

inline const std::vector<const char*>& SoundFiles() {
  static const std::vector<const char*> files = {
      "skok.wav", "au.wav", "die.wav", "dopad.wav", "darek.wav", "vranaHigh.wav", "vranaLow.wav"};
  return files;
}

inline std::string LevelPath(const std::string& path, int level) {
  if (path.rfind("level/", 0) == 0) {
    return "files/level" + std::to_string(level) + path.substr(5);
  }
  return "files/" + path;
}

// Writes every picture of one level folder and of the common folder, and the seven sounds.
inline void WriteGameFiles(const media_fixtures::TempFolder& folder, int level = 0) {
  for (const PictureFile& file : SolidPictures()) {
    media_fixtures::WritePicture(folder, LevelPath(file.path, level),
                                 media_fixtures::Solid(file.width, file.height, file.colour));
  }
  // The cloud: two 40-pixel frames and 10 columns that belong to no frame.
  platform::Surface cloud = media_fixtures::Solid(90, 20, kCloudFrame0);
  cloud.FillRect({40, 0, 80, 20}, kCloudFrame1);
  cloud.FillRect({80, 0, 90, 20}, kCloudTail);
  media_fixtures::WritePicture(folder, "files/mrak.bmp", cloud);
  // The backdrop: black on the left (left out when drawn), coloured on the right.
  platform::Surface backdrop = media_fixtures::Solid(96, 48, kBackdrop);
  backdrop.FillRect({0, 0, 48, 48}, {0, 0, 0});
  media_fixtures::WritePicture(folder, LevelPath("level/vrstva2.jpg", level), backdrop);
  for (const char* sound : SoundFiles()) {
    folder.Write(std::string("files/sounds/") + sound, media_fixtures::WavBytes(441));
  }
}

// A level in full swing: all 251 platforms (40 to 120 pixels wide, spread over the whole world)
// with their gifts, all 256 birds in play, and the player on the start pad with the start-up
// values of the jump, the clouds, the ammunition and the pads.
inline void FillLevel(game::GameState& g, game::Random& random) {
  for (int i = 0; i < game::kPlatformSlots; ++i) {
    const int32_t x = 40 + i * 11;
    g.Platforms[static_cast<size_t>(i)] = {x, 140 + (i * 37) % 310, x + 40 + (i * 13) % 81};
    g.GiftPresent[static_cast<size_t>(i)] = true;
  }
  g.BirdCount = 255;
  game::PlaceBirds(g, random);
  game::PutOnStartPad(g);
  g.JumpLength = 10;
  g.JumpSpeed = 2.85;
  g.VerticalSpeed = 2.85;
  g.CloudX = 480;
  g.Ammo = 7;
  g.ScreenRect = {0, 0, 640, 480};
  game::NactiSouradnice(g);
}

}  // namespace game_files
