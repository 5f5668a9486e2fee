#include "game/rules.h"
#include "game/wrap.h"

namespace game {

namespace {

constexpr int32_t kBirdSpeed = 5;
constexpr int32_t kShotLeftEnd = -20;
constexpr int32_t kShotRightEnd = 660;
constexpr uint8_t kLastBloodFrame = 7;

}  // namespace

void PlaceBirds(GameState& s, Random& random) {
  const int birds = BirdsInPlay(s.BirdCount);
  for (int k = 0; k < birds; ++k) {
    // x is drawn before y; replays depend on this order.
    s.Birds[k].x = random(kScreenWidth);
    s.Birds[k].y = random(450);
  }
}

void MoveBird(GameState& s, Random& random, int bird) {
  TPoint& b = s.Birds[bird];
  if (b.x < wrap::Add(s.ScrollX, kScreenWidth)) {
    b.x = wrap::Add(b.x, kBirdSpeed);
  } else {
    b.x = s.ScrollX;
    b.y = random(kScreenHeight);
  }
}

void KresliEnemy(Context& ctx) {
  GameState& s = ctx.state;
  ctx.scene.DrawPlatforms(s);
  const int birds = BirdsInPlay(s.BirdCount);
  for (int j = 0; j < birds; ++j) {
    // Drawn where it stood, then moved: the frame's hit points match the drawn bird.
    ctx.scene.DrawBird(s, j);
    MoveBird(s, ctx.random, j);
  }
}

void Shoot(Context& ctx) {
  GameState& s = ctx.state;
  if (s.ShotReady) {
    // Ammo never goes below 0. A launch itself does not ask for Ammo: the frame step's fire
    // tests do, before they call.
    if (s.Ammo > 0) {
      s.Ammo = wrap::Sub(s.Ammo, 1);
    }
    s.ShotX = s.PlayerX;
    s.ShotY = wrap::Add(s.PlayerY, 20);
    s.ShotReady = false;
  }
  s.ShotX = wrap::Sub(s.ShotX, s.ShotStep);
  const int32_t worldX = wrap::Add(s.ShotX, s.ScrollX);
  s.ShotBox = {worldX, wrap::Sub(s.ShotY, 5), wrap::Add(worldX, 35), wrap::Add(s.ShotY, 25)};
  ctx.scene.DrawShot(s);
  if (s.ShotX > kShotRightEnd || s.ShotX < kShotLeftEnd) {
    s.ShotX = s.PlayerX;
    s.ShotReady = true;
    ctx.controls.Edit2 = "pripraven strilet";
    s.ShotBox = {};
  }
}

void Krev(Context& ctx, int32_t x, int32_t y) {
  GameState& s = ctx.state;
  // Frame 0 is never shown: 1..7, then 7 once more while the splash switches itself off.
  if (s.BloodFrame < kLastBloodFrame) {
    ++s.BloodFrame;
  } else {
    s.BloodActive = false;
  }
  ctx.scene.DrawBlood(s, x, y);
}

}  // namespace game
