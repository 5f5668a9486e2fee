#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/services.h"

namespace game {

// One object that stands in for every service: timers keep their on/off state, input gives the
// sets last put in, frame sizes come from a small table, and every other request only appends a
// line to `log` (when `recording` is set). With recording off it is the null implementation that
// lets frames run headless.
class RecordingServices final : public Scene,
                                public Audio,
                                public Timers,
                                public Input,
                                public Assets,
                                public Dialogs,
                                public Sequences {
 public:
  bool recording = true;
  std::vector<std::string> log;

  // What UpdateInput hands out.
  InputStates nextKeyboard;
  InputStates nextJoystick;
  // Frame size answered for "ptak" (any letter case); other names answer 0 x 0.
  FrameSize birdFrame{20, 20};
  int32_t frameRate = 0;

  // Scene
  void DrawSky(const GameState& s) override;
  void DrawFinishArrow(const GameState& s) override;
  void DrawPlatforms(const GameState& s) override;
  void DrawBird(const GameState& s, int bird) override;
  void DrawPlayer(const GameState& s) override;
  void DrawLevelStrip(const GameState& s) override;
  void KresliStatus(const GameState& s, int32_t frameRate) override;
  void DrawHealthBar(const GameState& s) override;
  void DrawSummary(const GameState& s) override;
  void DrawGameOver(const GameState& s) override;
  void DrawShot(const GameState& s) override;
  void kreslinaboje(const GameState& s) override;
  void DrawBlood(const GameState& s, int32_t worldX, int32_t y) override;
  void ClearToBlack() override;
  void DrawMenuPicture() override;
  void DrawFlake(const GameState& s, int flake) override;
  void XdrawLens(TPoint pointer) override;
  void DrawMenuCursor(const GameState& s) override;
  void Present() override;

  // Audio
  void Play(std::string_view name, bool wait) override;
  void PlayIndex(int32_t index, bool wait) override;

  // Timers
  void SetEnabled(TimerId timer, bool on) override;
  bool Enabled(TimerId timer) const override;
  int32_t FrameRate() const override { return frameRate; }

  // Input
  void UpdateInput(InputStates& keyboard, InputStates& joystick) override;

  // Assets
  void ReloadCatalogue(uint8_t level) override;
  void CreatePozadi(GameState& state) override;
  FrameSize PictureFrameSize(std::string_view name) override;

  // Dialogs
  void ShowMessage(Message message) override;
  void ShowInformation(Message message) override;

  // Sequences
  void LevelFinishSequence(Context& ctx) override;
  void GameOverSequence(Context& ctx) override;

  // Lines of the log that start with `prefix`, in order.
  std::vector<std::string> Lines(std::string_view prefix) const;

 private:
  // The line is only built while recording, so with recording off the services cost nothing.
  template <class MakeLine>
  void Note(MakeLine&& make) {
    if (recording) {
      log.push_back(make());
    }
  }
  std::array<bool, 3> timers_{false, true, false};  // DXTimer1 off, MenuTimer on, timer1 off
  uint32_t backdrops_ = 0;
};

// A complete world for headless runs and tests: the state, the controls, the random generator and
// a RecordingServices standing in for every service, bound into one Context.
struct HeadlessWorld {
  GameState state;
  Controls controls;
  Random random;
  RecordingServices services;
  Context ctx{state,    controls, random,   services, services,
              services, services, services, services, services};
};

}  // namespace game
