#include "game/rules.h"
#include "game/wrap.h"

namespace game {

namespace {

// The head runs 1, 2, ..., 149, 0, 1, ...: slot 150 is never placed anew and only drifts.
constexpr int32_t kSnowHeadEnd = 150;
constexpr int32_t kFlakeSpeeds = 15;  // 2..16 pixels a tick
constexpr int32_t kSlowestFlake = 2;
constexpr int32_t kFlakeKinds = 3;

}  // namespace

void RespawnNextFlake(GameState& s, Random& random) {
  s.SnowHead = wrap::Add(s.SnowHead, 1);
  if (s.SnowHead == kSnowHeadEnd) {
    s.SnowHead = 0;
  }
  // SnowHead comes only from here and start-up; a value outside the ring respawns nothing.
  if (s.SnowHead >= 0 && s.SnowHead < kFlakeSlots) {
    const size_t head = static_cast<size_t>(s.SnowHead);
    // x, speed and kind are drawn in this order; replays depend on it.
    s.Flakes[head].x = random(kScreenWidth);
    s.Flakes[head].y = 0;
    s.FlakeSpeed[head] = wrap::Add(random(kFlakeSpeeds), kSlowestFlake);
    s.FlakeKind[head] = random(kFlakeKinds);
  }
}

void MoveFlake(GameState& s, Random& random, int flake) {
  const size_t i = static_cast<size_t>(flake);
  TPoint& at = s.Flakes[i];
  at.y = wrap::Add(at.y, s.FlakeSpeed[i]);
  // One draw or two: the second is asked only when the first does not drift left.
  if (random(5) == 4) {
    at.x = wrap::Sub(at.x, 1);
  } else if (random(5) == 3) {
    at.x = wrap::Add(at.x, 1);
  }
}

void Snih(Context& ctx) {
  GameState& s = ctx.state;
  RespawnNextFlake(s, ctx.random);
  for (int flake = 0; flake < kFlakeSlots; ++flake) {
    // Each flake is moved and drawn before the next moves: a drawing that fails ends the tick
    // with the later flakes unmoved and their random numbers not drawn.
    MoveFlake(s, ctx.random, flake);
    ctx.scene.DrawFlake(s, flake);
  }
}

}  // namespace game
