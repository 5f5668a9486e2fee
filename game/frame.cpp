#include "game/rules.h"
#include "game/wrap.h"

namespace game {

namespace {

constexpr int32_t kBlinkPeriod = 15;

bool Has(const InputStates& states, InputState state) { return states.test(state); }

// Every game tick switches the restart timer off, whether it was on or not.
void StopRestartTimer(Context& ctx) { ctx.timers.SetEnabled(TimerId::timer1, false); }

// Taken once from the position at the start of the frame; every contact test of the frame,
// the jump's landing test included, uses these.
void TakeFootAndGripPoints(GameState& s) {
  s.LeftFoot = {s.PlayerX, wrap::Add(s.PlayerY, 45)};
  s.RightFoot = {wrap::Add(s.PlayerX, 30), wrap::Add(s.PlayerY, 45)};
  s.GripPoint = {wrap::Add(s.PlayerX, 14), wrap::Add(s.PlayerY, 35)};
}

// The joystick's Button2 and the keyboard's Up start a jump (not the other way round). The second
// test sees Jumping already set, so at most one jump starts per frame. Nothing else is asked: a
// jump starts while falling and while dead as well.
void StartJump(Context& ctx) {
  GameState& s = ctx.state;
  const bool requests[] = {Has(ctx.controls.JoystickStates, StateButton2),
                           Has(ctx.controls.KeyboardStates, StateUp)};
  for (bool requested : requests) {
    if (requested && !s.Jumping) {
      s.Jumping = true;
      if (ctx.controls.zvuky) {
        ctx.audio.PlayIndex(0, false);
      }
    }
  }
}

bool EitherDevice(const Controls& c, InputState state) {
  return Has(c.KeyboardStates, state) || Has(c.JoystickStates, state);
}

void ClampView(GameState& s) {
  if (s.ScrollX > kMaxScrollX) {
    s.ScrollX = kMaxScrollX;
  }
  if (s.BackdropX > kMaxBackdropX) {
    s.BackdropX = kMaxBackdropX;
  }
  if (s.ScrollX < 0) {
    s.ScrollX = 0;
  }
  if (s.BackdropX < 0) {
    s.BackdropX = 0;
  }
}

TRect Shifted(const TRect& world, int32_t scroll) {
  return {wrap::Sub(world.left, scroll), world.top, wrap::Sub(world.right, scroll), world.bottom};
}

void PlacePads(GameState& s) {
  s.StartPad = Shifted(kStartPadWorld, s.ScrollX);
  s.FinishPad = Shifted(kFinishPadWorld, s.ScrollX);
}

void TakePlayerBox(GameState& s) {
  const int32_t worldX = wrap::Add(s.PlayerX, s.ScrollX);
  s.PlayerBox = {wrap::Add(worldX, 4), wrap::Add(s.PlayerY, 4), wrap::Add(worldX, 27),
                 wrap::Add(s.PlayerY, 45)};
}

// Each device is tested on its own: Down on one device with a direction on the other crouches.
void CrouchPerDevice(Context& ctx) {
  for (const InputStates* states : {&ctx.controls.KeyboardStates, &ctx.controls.JoystickStates}) {
    if (Has(*states, StateDown) && !Has(*states, StateLeft) && !Has(*states, StateRight)) {
      Crouch(ctx);
    }
  }
}

void CheckFallOut(Context& ctx) {
  GameState& s = ctx.state;
  // Only a position inside the band kills; a fall that steps over it goes on for ever.
  if (s.PlayerY > 880 && s.PlayerY < 900) {
    s.Dead = true;
    s.Score = 0;
    PlaySound(ctx, "die");
  }
}

void BlinkAndCountFrame(GameState& s) {
  if (s.FrameCount % kBlinkPeriod == 0) {
    s.BlinkPhase = static_cast<uint8_t>(1 - s.BlinkPhase);
  }
  s.FrameCount = wrap::Add(s.FrameCount, 1);
}

void StandOrFall(Context& ctx) {
  // The contact test runs in every frame, whatever else holds: its pickups and hits count.
  const bool standing = OverKolize(ctx);
  if (!standing && !ctx.state.Jumping) {
    FallStep(ctx);
  }
}

// Three independent tests: a held button moves a gift in flight once per device, and a gift in
// flight moves once more. The joystick's test sees Ammo as the keyboard's call left it.
void Throw(Context& ctx) {
  GameState& s = ctx.state;
  if (s.Ammo > 0 && Has(ctx.controls.KeyboardStates, StateButton1)) {
    Shoot(ctx);
  }
  if (s.Ammo > 0 && Has(ctx.controls.JoystickStates, StateButton1)) {
    Shoot(ctx);
  }
  if (!s.ShotReady) {
    Shoot(ctx);
  }
}

// The crouched pose was drawn this frame already; it lasts past the frame only while Down is
// held on both devices.
void ReleaseCrouch(Context& ctx) {
  GameState& s = ctx.state;
  if (s.PlayerFrame == kPoseCrouching && !(Has(ctx.controls.KeyboardStates, StateDown) &&
                                           Has(ctx.controls.JoystickStates, StateDown))) {
    s.PlayerFrame = kPoseStanding;
  }
}

void ContinueJump(Context& ctx) {
  if (ctx.state.Jumping) {
    skakej(ctx);
  }
}

// Right runs before left; with both held both run. Nothing walks while dead.
void WalkRight(Context& ctx) {
  if (EitherDevice(ctx.controls, StateRight) && !ctx.state.Dead) {
    PohybDoprava(ctx);
  }
}

void WalkLeft(Context& ctx) {
  if (EitherDevice(ctx.controls, StateLeft) && !ctx.state.Dead) {
    PohybDoleva(ctx);
  }
}

void DrawStatus(Context& ctx) {
  PlaceHealthBar(ctx.state);
  ctx.scene.KresliStatus(ctx.state, ctx.timers.FrameRate());
  ctx.scene.DrawHealthBar(ctx.state);
}

void DrawAmmoRow(Context& ctx) {
  PlaceAmmoRow(ctx.state);
  ctx.scene.kreslinaboje(ctx.state);
}

void CheckHealth(GameState& s) {
  if (s.Health < 1) {
    s.Dead = true;
  }
}

// Both sequences stop the game tick, yet the frame runs on to its end and is shown.
void FinishLevel(Context& ctx) {
  if (ctx.state.LevelDone) {
    ctx.sequences.LevelFinishSequence(ctx);
  }
}

void GameOver(Context& ctx) {
  if (ctx.state.Dead) {
    ctx.sequences.GameOverSequence(ctx);
  }
}

void ShowBlood(Context& ctx) {
  if (ctx.state.BloodActive) {
    Krev(ctx, ctx.state.BloodX, ctx.state.BloodY);
  }
}

}  // namespace

void PlaySound(Context& ctx, std::string_view name) {
  if (ctx.controls.zvuky) {
    ctx.audio.Play(name, false);
  }
}

// The order of the steps is part of the behaviour: several read what an earlier step of the same
// frame wrote, others still see the previous frame's values.
void DXTimer1Timer(Context& ctx) {
  GameState& s = ctx.state;
  Controls& c = ctx.controls;
  ctx.input.UpdateInput(c.KeyboardStates, c.JoystickStates);
  StopRestartTimer(ctx);
  TakeFootAndGripPoints(s);
  StartJump(ctx);
  ContinueJump(ctx);
  WalkRight(ctx);
  WalkLeft(ctx);
  ClampView(s);
  ctx.scene.DrawSky(s);
  NactiSouradnice(s);  // the swing's step, then platforms, gifts and bird hit points for ScrollX
  PlacePads(s);
  TakePlayerBox(s);
  CrouchPerDevice(ctx);
  ctx.scene.DrawFinishArrow(s);
  KresliEnemy(ctx);  // platforms, gifts and pads, then each bird drawn and moved
  ctx.scene.DrawPlayer(s);
  ctx.scene.DrawLevelStrip(s);
  DrawStatus(ctx);
  CheckFallOut(ctx);
  BlinkAndCountFrame(s);
  StandOrFall(ctx);
  CheckHealth(s);
  FinishLevel(ctx);
  GameOver(ctx);
  Throw(ctx);
  ReleaseCrouch(ctx);
  DrawAmmoRow(ctx);
  ShowBlood(ctx);
  ctx.scene.Present();
}

}  // namespace game
