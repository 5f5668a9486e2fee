// One game frame of the rules alone, with 256 birds in play and all 251 platforms filled.
// BM_GameFrame* stand drawing, sound, timers and input in with empty services, so they measure
// the rules; BM_GameFrameRecordingOff uses RecordingServices with recording off, whose calls
// still format their log lines before dropping them.
#include <benchmark/benchmark.h>

#include "game/recording_services.h"
#include "game/rules.h"

namespace {

using namespace game;

// Every service does nothing; the bird picture answers 20 x 20 like the real catalogue.
class NullServices final : public Scene,
                           public Audio,
                           public Timers,
                           public Input,
                           public Assets,
                           public Dialogs,
                           public Sequences {
 public:
  InputStates keyboard;

  void DrawSky(const GameState&) override {}
  void DrawFinishArrow(const GameState&) override {}
  void DrawPlatforms(const GameState&) override {}
  void DrawBird(const GameState&, int) override {}
  void DrawPlayer(const GameState&) override {}
  void DrawLevelStrip(const GameState&) override {}
  void KresliStatus(GameState&, int32_t) override {}
  void DrawHealthBar(const GameState&) override {}
  void DrawSummary(const GameState&) override {}
  void DrawGameOver(const GameState&) override {}
  void DrawShot(const GameState&) override {}
  void kreslinaboje(GameState&) override {}
  void DrawBlood(const GameState&, int32_t, int32_t) override {}
  void ClearToBlack() override {}
  void DrawMenuPicture() override {}
  void Snih(GameState&, Random&) override {}
  void XdrawLens(TPoint) override {}
  void DrawMenuCursor(const GameState&) override {}
  void Present() override {}
  void Play(std::string_view, bool) override {}
  void PlayIndex(int32_t, bool) override {}
  void SetEnabled(TimerId, bool) override {}
  bool Enabled(TimerId) const override { return false; }
  int32_t FrameRate() const override { return 35; }
  void UpdateInput(InputStates& k, InputStates& j) override {
    k = keyboard;
    j.reset();
  }
  void ReloadCatalogue(uint8_t) override {}
  void CreatePozadi(GameState&) override {}
  FrameSize PictureFrameSize(std::string_view) override { return {20, 20}; }
  void ShowMessage(std::string_view) override {}
  void ShowInformation(std::string_view) override {}
  void LevelFinishSequence(Context&) override {}
  void GameOverSequence(Context&) override {}
};

struct NullWorld {
  GameState state;
  Controls controls;
  Random random;
  NullServices services;
  Context ctx{state, controls, random, services, services, services,
              services, services, services, services};
};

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
  s.PlayerX = 25;
  s.PlayerY = 415;
  s.PlayerSprite = "maincharPrava";
  s.JumpLength = 10;
  s.JumpSpeed = 2.85;
  s.VerticalSpeed = 2.85;
  s.Ammo = 7;
  s.StartPad = kStartPadWorld;
  s.FinishPad = kFinishPadWorld;
  NactiSouradnice(s);
}

// Standing still: birds, swing, contact test and the drawing calls run every frame.
void BM_GameFrame(benchmark::State& bench) {
  NullWorld w;
  FillWorld(w.state, w.random);
  for (auto _ : bench) {
    DXTimer1Timer(w.ctx);
  }
  benchmark::DoNotOptimize(w.state.Score);
}
BENCHMARK(BM_GameFrame);

// Walking right while jumping and throwing, back to the start at the right end.
void BM_GameFrameWalkingThrowing(benchmark::State& bench) {
  NullWorld w;
  FillWorld(w.state, w.random);
  w.services.keyboard.set(StateRight).set(StateButton1).set(StateUp);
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

void BM_GameFrameRecordingOff(benchmark::State& bench) {
  HeadlessWorld w;
  w.services.recording = false;
  FillWorld(w.state, w.random);
  for (auto _ : bench) {
    DXTimer1Timer(w.ctx);
  }
  benchmark::DoNotOptimize(w.state.Score);
}
BENCHMARK(BM_GameFrameRecordingOff);

}  // namespace

BENCHMARK_MAIN();
