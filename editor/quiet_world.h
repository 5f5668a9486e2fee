#pragma once

#include <array>
#include <string_view>

#include "game/services.h"

// A rules world whose services draw, sound and show nothing: the frame step alone, fed one set of
// keys per frame. The route finder and its replays run in it, inside the game as in the tools.
namespace route {

class QuietServices final : public game::Scene,
                            public game::Audio,
                            public game::Timers,
                            public game::Input,
                            public game::Assets,
                            public game::Dialogs,
                            public game::Sequences {
 public:
  // The keys the next UpdateInput hands out; the controller gives nothing.
  game::InputStates keys;

  void DrawSky(const game::GameState&) override {}
  void DrawFinishArrow(const game::GameState&) override {}
  void DrawPlatforms(const game::GameState&) override {}
  void DrawBird(const game::GameState&, int) override {}
  void DrawPlayer(const game::GameState&) override {}
  void DrawLevelStrip(const game::GameState&) override {}
  void KresliStatus(const game::GameState&, int32_t) override {}
  void DrawHealthBar(const game::GameState&) override {}
  void DrawSummary(const game::GameState&) override {}
  void DrawGameOver(const game::GameState&) override {}
  void DrawShot(const game::GameState&) override {}
  void kreslinaboje(const game::GameState&) override {}
  void DrawBlood(const game::GameState&, int32_t, int32_t) override {}
  void ClearToBlack() override {}
  void DrawMenuPicture() override {}
  void DrawFlake(const game::GameState&, int) override {}
  void XdrawLens(game::TPoint) override {}
  void DrawMenuCursor(const game::GameState&) override {}
  void Present() override {}

  void Play(std::string_view, bool) override {}
  void PlayIndex(int32_t, bool) override {}

  void SetEnabled(game::TimerId timer, bool on) override {
    timers_[static_cast<size_t>(timer)] = on;
  }
  bool Enabled(game::TimerId timer) const override { return timers_[static_cast<size_t>(timer)]; }
  int32_t FrameRate() const override { return 0; }

  void UpdateInput(game::InputStates& keyboard, game::InputStates& joystick) override {
    keyboard = keys;
    joystick.reset();
  }

  void ReloadCatalogue(uint8_t) override {}
  void CreatePozadi(game::GameState&) override {}
  // No pictures: only where blood is drawn depends on a frame size, and nothing is drawn.
  game::FrameSize PictureFrameSize(std::string_view) override { return {}; }

  void ShowMessage(game::Message) override {}
  void ShowInformation(game::Message) override {}

  void LevelFinishSequence(game::Context&) override {}
  void GameOverSequence(game::Context&) override {}

 private:
  std::array<bool, 3> timers_{true, false, false};  // the game tick runs
};

struct QuietWorld {
  game::GameState state;
  game::Controls controls;
  game::Random random;
  QuietServices services;
  game::Context ctx{state,    controls, random,   services, services,
                    services, services, services, services, services};

  QuietWorld() = default;
  // The context refers to this world's own members.
  QuietWorld(const QuietWorld&) = delete;
  QuietWorld& operator=(const QuietWorld&) = delete;
};

}  // namespace route
