#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/types.h"

namespace game {

constexpr int kPlatformSlots = 251;
constexpr int kBirdSlots = 256;
constexpr int kFlakeSlots = 151;
constexpr int kMenuItems = 6;

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kWorldWidth = 2800;
constexpr int32_t kMaxScrollX = 2160;
constexpr int32_t kMaxBackdropX = 1080;
constexpr int32_t kPlatformHeight = 15;

constexpr TRect kStartPadWorld{15, 460, 58, 480};
constexpr TRect kFinishPadWorld{2725, 445, 2800, 465};

// Every variable of the game. One instance lives from program start to end; the shell creates it
// and hands it to whoever works on it. Initial values are those of a freshly created record;
// start-up and each level build assign most of them.
struct GameState {
  // Level and progress
  uint8_t Level = 0;
  int32_t LevelCounter = 0;
  bool LevelDone = false;
  int32_t Score = 0;
  int32_t Health = 100;
  int32_t Ammo = 0;
  int32_t BirdCount = 0;  // birds in play - 1; only the low 8 bits count (BirdsInPlay)
  bool Dead = false;
  bool DeathSoundPlayed = false;
  uint8_t RestartTicks = 0;
  bool MenuStart = false;
  int32_t FrameCount = 0;

  // Player
  int32_t PlayerX = 0;
  int32_t PlayerY = 0;
  std::string PlayerSprite;
  uint8_t PlayerFrame = 0;
  TPoint LeftFoot;
  TPoint RightFoot;
  TPoint GripPoint;
  TRect PlayerBox;  // world x

  // Jump
  bool Jumping = false;
  bool JumpFalling = false;
  uint8_t JumpLength = 0;
  uint8_t JumpTick = 0;
  double VerticalSpeed = 0.0;
  double JumpSpeed = 0.0;

  // View and sky
  int32_t ScrollX = 0;
  int32_t BackdropX = 0;
  uint32_t BackdropSurface = 0;  // handle of the presentation's backdrop surface; 0 = none
  int32_t CloudX = 0;
  uint8_t BlinkPhase = 0;
  TRect ScreenRect;
  TRect HealthBar;

  // Platforms and pads
  std::array<PlatformSpan, kPlatformSlots> Platforms{};
  std::array<TRect, kPlatformSlots> PlatformRects{};
  std::array<TRect, kPlatformSlots> GiftRects{};
  std::array<bool, kPlatformSlots> GiftPresent{};
  int32_t SwingOffset = 0;
  bool SwingBack = false;
  TRect StartPad;
  TRect FinishPad;

  // Birds, shot and blood
  std::array<TPoint, kBirdSlots> Birds{};
  std::array<TPoint, kBirdSlots> BirdHitPoints{};
  bool ShotReady = true;
  int32_t ShotX = 0;
  int32_t ShotY = 0;
  TRect ShotBox;
  bool BloodActive = false;
  int32_t BloodX = 0;
  int32_t BloodY = 0;
  uint8_t BloodFrame = 0;

  // Main menu and snow
  int32_t MenuCursorY = 150;
  uint8_t MenuDelay = 0;
  std::array<TRect, kMenuItems> MenuItemRects{};
  int32_t SnowHead = 0;
  std::array<TPoint, kFlakeSlots> Flakes{};
  std::array<int32_t, kFlakeSlots> FlakeSpeed{};
  std::array<int32_t, kFlakeSlots> FlakeKind{};

  // Status display
  int32_t AmmoIconX = 420;

  // Fixed steps; nothing changes them.
  uint8_t WalkStep = 4;
  uint8_t ShotStep = 8;
};

// Number of birds in play: (BirdCount + 1) mod 256, where 0 means 256. Always 1..256, so every
// loop over the birds stays inside the 256 slots whatever a saved game brings.
constexpr int BirdsInPlay(int32_t birdCount) {
  int n = static_cast<int>((static_cast<uint32_t>(birdCount) + 1u) & 0xFFu);
  return n == 0 ? 256 : n;
}

}  // namespace game
