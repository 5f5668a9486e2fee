#include "game/rules.h"
#include "game/wrap.h"

namespace game {

namespace {

constexpr double kSpeedStep = 0.2;
constexpr double kSpeedLimit = 3.3;

}  // namespace

void PutOnStartPad(GameState& s) {
  s.ScrollX = 0;
  s.BackdropX = 0;
  s.PlayerX = 25;
  s.PlayerY = 415;
  s.PlayerSprite = "maincharPrava";
  s.PlayerFrame = kPoseStanding;
  s.StartPad = kStartPadWorld;
  s.FinishPad = kFinishPadWorld;
}

namespace {

// The walk cycle runs even in the air; a jump then overrides the pose it chose.
void WalkPose(GameState& s) {
  s.PlayerFrame =
      s.PlayerFrame < kPoseLastWalk ? static_cast<uint8_t>(s.PlayerFrame + 1) : kPoseStanding;
  if (s.Jumping && !s.JumpFalling) {
    s.PlayerFrame = kPoseRising;
  }
  if (s.Jumping && s.JumpFalling) {
    s.PlayerFrame = kPoseFalling;
  }
}

// The vertical move of one frame. The speed is never reset by a fall, and after a level build in
// the middle of a rise it may pass below zero; the square still moves the player.
int32_t VerticalMove(const GameState& s) { return wrap::Trunc(s.VerticalSpeed * s.VerticalSpeed); }

void Accelerate(GameState& s) {
  if (s.VerticalSpeed < kSpeedLimit) {
    s.VerticalSpeed += kSpeedStep;
  }
}

}  // namespace

void PohybDoprava(Context& ctx) {
  GameState& s = ctx.state;
  // ScrollX is always even, so "below 2159" means "at most 2158". A scrolling step may overshoot
  // 2160; the frame's clamp brings it back.
  if (s.ScrollX < kMaxScrollX - 1 && s.PlayerX < 280) {
    s.PlayerX = wrap::Add(s.PlayerX, s.WalkStep);
  }
  if (s.ScrollX == kMaxScrollX && s.PlayerX < 610) {
    s.PlayerX = wrap::Add(s.PlayerX, s.WalkStep);
  }
  s.PlayerSprite = "maincharprava";
  WalkPose(s);
  if (s.PlayerX > 280) {
    s.ScrollX = wrap::Add(s.ScrollX, s.WalkStep);
    s.BackdropX = wrap::Add(s.BackdropX, s.WalkStep / 2);
  }
}

void PohybDoleva(Context& ctx) {
  GameState& s = ctx.state;
  if (s.PlayerX > 210 && s.ScrollX > 0) {
    s.PlayerX = wrap::Sub(s.PlayerX, s.WalkStep);
  }
  if (s.ScrollX == 0 && s.PlayerX > 5) {
    s.PlayerX = wrap::Sub(s.PlayerX, s.WalkStep);
  }
  s.PlayerSprite = "maincharLeva";
  WalkPose(s);
  if (s.PlayerX < 210) {
    s.ScrollX = wrap::Sub(s.ScrollX, s.WalkStep);
    s.BackdropX = wrap::Sub(s.BackdropX, s.WalkStep / 2);
  }
}

void skakej(Context& ctx) {
  GameState& s = ctx.state;
  if (!s.JumpFalling) {
    // No landing test while rising: the player rises through platforms.
    s.PlayerY = wrap::Sub(s.PlayerY, VerticalMove(s));
    s.VerticalSpeed -= kSpeedStep;
    ++s.JumpTick;
    s.PlayerFrame = kPoseRising;
    if (s.JumpTick > s.JumpLength) {
      s.JumpFalling = true;
      s.PlayerFrame = kPoseTop;
    }
    return;
  }
  if (OverKolize(ctx)) {
    PlaySound(ctx, "dopad");
    s.Jumping = false;
    s.JumpFalling = false;
    s.PlayerFrame = kPoseStanding;
    s.VerticalSpeed = s.JumpSpeed;
    s.JumpTick = 0;
  } else {
    s.PlayerY = wrap::Add(s.PlayerY, VerticalMove(s));
  }
  // Also after a landing, so the next jump starts at 3.05 rather than 2.85.
  Accelerate(s);
}

void FallStep(Context& ctx) {
  GameState& s = ctx.state;
  s.PlayerY = wrap::Add(s.PlayerY, VerticalMove(s));
  Accelerate(s);
  s.PlayerFrame = kPoseFalling;
}

void Crouch(Context& ctx) {
  GameState& s = ctx.state;
  s.PlayerFrame = kPoseCrouching;
  const int32_t worldX = wrap::Add(s.PlayerX, s.ScrollX);
  s.PlayerBox = {wrap::Add(worldX, 4), wrap::Add(s.PlayerY, 25), wrap::Add(worldX, 27),
                 wrap::Add(s.PlayerY, 45)};
}

}  // namespace game
