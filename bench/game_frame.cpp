// One game frame of the rules alone, with 256 birds in play and all 251 platforms filled, and
// null drawing, sound, timers and input.
#include <benchmark/benchmark.h>

#include "game/rules.h"
#include "support/recording_services.h"

namespace {

using namespace game;

// A level-like layout: platforms 60 to 120 pixels wide, staggered across the whole world at
// heights between 150 and 449, every gift present; the player on the start pad.
void FillWorld(GameState& s, Random& random) {
  random.Seed(42);
  for (int i = 0; i < kPlatformSlots; ++i) {
    const int32_t x = 60 + i * 11;
    s.Platforms[i] = {x, 150 + (i * 53) % 300, x + 60 + (i * 7) % 61};
    s.GiftPresent[i] = true;
  }
  s.BirdCount = 255;
  PlaceBirds(s, random);
  PutOnStartPad(s);
  s.JumpLength = 10;
  s.JumpSpeed = 2.85;
  s.VerticalSpeed = 2.85;
  s.Ammo = 7;
  NactiSouradnice(s);
}

// Standing still: birds, swing, contact test and the drawing calls run every frame.
void BM_GameFrame(benchmark::State& bench) {
  HeadlessWorld w;
  w.services.recording = false;  // null services: every request returns at once
  FillWorld(w.state, w.random);
  for (auto _ : bench) {
    DXTimer1Timer(w.ctx);
  }
  benchmark::DoNotOptimize(w.state.Score);
}
BENCHMARK(BM_GameFrame);

// Walking right while jumping and throwing, back to the start at the right end.
void BM_GameFrameWalkingThrowing(benchmark::State& bench) {
  HeadlessWorld w;
  w.services.recording = false;  // null services: every request returns at once
  FillWorld(w.state, w.random);
  w.services.nextKeyboard.set(StateRight).set(StateButton1).set(StateUp);
  w.state.Ammo = 1 << 30;
  for (auto _ : bench) {
    DXTimer1Timer(w.ctx);
    if (w.state.ScrollX == kMaxScrollX) {
      w.state.ScrollX = 0;
      w.state.BackdropX = 0;
      w.state.PlayerX = 25;
      w.state.PlayerY = 415;
    }
  }
  benchmark::DoNotOptimize(w.state.Score);
}
BENCHMARK(BM_GameFrameWalkingThrowing);

}  // namespace

BENCHMARK_MAIN();
