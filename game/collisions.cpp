#include "game/rules.h"
#include "game/wrap.h"

namespace game {

namespace {

constexpr int32_t kCarryStep = 2;
constexpr int32_t kCarryBackdropStep = 1;

bool FeetTouch(const GameState& s, const TRect& r) {
  return PtInRect(r, s.LeftFoot) || PtInRect(r, s.RightFoot);
}

// Walking's limits with a step of 2, except that the view scrolls right only while ScrollX < 2159
// and left only while ScrollX > 2. Each test sees what the one before left.
void Carry(GameState& s) {
  if (!s.SwingBack) {
    if (s.ScrollX < kMaxScrollX - 1 && s.PlayerX < 280) {
      s.PlayerX = wrap::Add(s.PlayerX, kCarryStep);
    }
    if (s.ScrollX == kMaxScrollX && s.PlayerX < 610) {
      s.PlayerX = wrap::Add(s.PlayerX, kCarryStep);
    }
    if (s.PlayerX > 280 && s.ScrollX < kMaxScrollX - 1) {
      s.ScrollX = wrap::Add(s.ScrollX, kCarryStep);
      s.BackdropX = wrap::Add(s.BackdropX, kCarryBackdropStep);
    }
  } else {
    if (s.PlayerX > 210 && s.ScrollX > 0) {
      s.PlayerX = wrap::Sub(s.PlayerX, kCarryStep);
    }
    if (s.ScrollX == 0 && s.PlayerX > 5) {
      s.PlayerX = wrap::Sub(s.PlayerX, kCarryStep);
    }
    if (s.PlayerX < 210 && s.ScrollX > 2) {
      s.ScrollX = wrap::Sub(s.ScrollX, kCarryStep);
      s.BackdropX = wrap::Sub(s.BackdropX, kCarryBackdropStep);
    }
  }
}

void StartBlood(Context& ctx, TPoint hitPoint) {
  GameState& s = ctx.state;
  const FrameSize bird = ctx.assets.PictureFrameSize("ptak");
  s.BloodX = wrap::Sub(hitPoint.x, bird.width);
  s.BloodY = wrap::Sub(hitPoint.y, bird.height);
  s.BloodFrame = 0;
  s.BloodActive = true;
}

void RestartBird(Context& ctx, int bird) {
  ctx.state.Birds[bird] = {ctx.state.ScrollX, ctx.random(kScreenHeight)};
}

}  // namespace

bool OverKolize(Context& ctx) {
  GameState& s = ctx.state;
  bool standing = false;
  for (int i = 0; i < kPlatformSlots; ++i) {
    const bool onPlatform = FeetTouch(s, s.PlatformRects[i]);
    if (onPlatform) {
      standing = true;
    }
    if (s.GiftPresent[i] && PtInRect(s.GiftRects[i], s.GripPoint)) {
      s.Score = wrap::Add(s.Score, 50);
      s.Ammo = wrap::Add(s.Ammo, 1);
      s.GiftPresent[i] = false;
      PlaySound(ctx, "darek_sebran");
    }
    // The feet and the rectangles are not renewed after a carry: a second swinging platform
    // under the same feet carries again.
    if (Swings(i) && onPlatform) {
      Carry(s);
    }
  }

  const int birds = BirdsInPlay(s.BirdCount);
  for (int k = 0; k < birds; ++k) {
    // The hit point is not renewed here, so a bird in both boxes counts for both, and the blood
    // of both lands at the old point.
    const TPoint hit = s.BirdHitPoints[k];
    if (PtInRect(s.ShotBox, hit)) {
      RestartBird(ctx, k);
      s.Score = wrap::Add(s.Score, 25);
      StartBlood(ctx, hit);
      // Drawn whether or not sound is on, so the random sequence does not depend on the switch.
      const bool high = ctx.random(2) == 1;
      PlaySound(ctx, high ? "vranaHigh" : "vranaLow");
    }
    if (PtInRect(s.PlayerBox, hit)) {
      RestartBird(ctx, k);
      s.Health = wrap::Sub(s.Health, 5);
      PlaySound(ctx, "au");
      StartBlood(ctx, hit);
    }
  }

  if (FeetTouch(s, s.StartPad)) {
    standing = true;
  }
  if (FeetTouch(s, s.FinishPad)) {
    standing = true;
    s.LevelDone = true;
  }
  return standing;
}

}  // namespace game
