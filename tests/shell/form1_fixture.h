#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/form1.h"
#include "shell/host.h"
#include "shell/operations.h"
#include "support/recording_services.h"
#include "tests/shell/stand_in_parts.h"

// A main window on recording services. The stand-ins for the operations of other subsystems
// write into the same log as the services, so one ordered log shows every step of a handler.
namespace shelltest {

using game::RecordingServices;

// Logs each call with what the caller had set up for it. CREATELEVEL keeps the part of its
// contract the main window relies on: unless MenuStart is set it switches to the game tick, and
// it always clears MenuStart.
class FakeOperations final : public shell::Operations {
 public:
  explicit FakeOperations(RecordingServices& log) : log_(log) {}

  // When set, the frame step throws a GameError with this text.
  std::string frameError;
  void DXTimer1Timer(game::Context&) override {
    Add("frame");
    if (!frameError.empty()) {
      throw game::GameError(frameError);
    }
  }
  void NactiSouradnice(game::GameState&) override { Add("NactiSouradnice"); }
  void CREATELEVEL(game::Context& ctx, uint8_t level) override {
    Add("CREATELEVEL " + std::to_string(level) +
        " MenuStart=" + std::to_string(ctx.state.MenuStart) +
        " LevelCounter=" + std::to_string(ctx.state.LevelCounter));
    if (!ctx.state.MenuStart) {
      ctx.timers.SetEnabled(game::TimerId::DXTimer1, true);
      ctx.timers.SetEnabled(game::TimerId::MenuTimer, false);
      ctx.timers.SetEnabled(game::TimerId::timer1, false);
    }
    ctx.state.MenuStart = false;
  }
  void LoadLevel(game::Context& ctx, uint8_t level) override {
    Add("LoadLevel " + std::to_string(level) + " BirdCount=" + std::to_string(ctx.state.BirdCount));
  }
  // When set, the restart tick opens an information box with this message, as a level build
  // whose files fail does.
  std::optional<game::Message> restartBox;
  void timer1Timer(game::Context& ctx) override {
    Add("timer1Timer");
    if (restartBox) {
      ctx.dialogs.ShowInformation(*restartBox);
    }
  }
  // What SaveGame and LoadGame report.
  bool saved = true;
  bool loaded = true;
  // When set, the save opens a message box with this message, as a save on level 0 does.
  std::optional<game::Message> saveBox;
  bool SaveGame(game::Context& ctx) override {
    Add("SaveGame");
    if (saveBox) {
      ctx.dialogs.ShowMessage(*saveBox);
    }
    return saved;
  }
  bool LoadGame(game::Context& ctx) override {
    Add("LoadGame MenuStart=" + std::to_string(ctx.state.MenuStart));
    return loaded;
  }

 private:
  void Add(std::string line) {
    if (log_.recording) {
      log_.log.push_back("op " + std::move(line));
    }
  }
  RecordingServices& log_;
};

class FakeDevices final : public shell::InputDevices {
 public:
  game::InputStates keyboard;
  game::InputStates joystick;
  int samples = 0;
  void Sample(game::InputStates& k, game::InputStates& j) override {
    ++samples;
    k = keyboard;
    j = joystick;
  }
  shell::KeyAssignments assigns = shell::kAssigns;
  void SetKeyAssignments(const shell::KeyAssignments& a) override { assigns = a; }
};

class FakeWindow final : public shell::WindowControl {
 public:
  explicit FakeWindow(RecordingServices& log) : log_(log) {}
  int toggles = 0;
  bool boxShown = false;
  game::TRect okButton{290, 260, 350, 284};
  void ToggleFullScreen() override {
    ++toggles;
    log_.log.push_back("window toggle");
  }
  void ShowBox(shell::BoxKind, std::string_view title, std::string_view text) override {
    boxShown = true;
    log_.log.push_back("window box " + std::string(title) + ": " + std::string(text));
  }
  void HideBox() override {
    boxShown = false;
    log_.log.push_back("window box closed");
  }
  bool HitsBoxButton(int32_t x, int32_t y) const override {
    return boxShown && game::PtInRect(okButton, {x, y});
  }
  // The question box: the answers' buttons, and which answer was marked when last shown.
  game::TRect yesButton{240, 260, 315, 284};
  game::TRect noButton{327, 260, 402, 284};
  bool yesMarked = false;
  void ShowQuestion(std::string_view title, std::string_view text, std::string_view,
                    std::string_view, bool yesFocused) override {
    boxShown = true;
    yesMarked = yesFocused;
    log_.log.push_back("window question " + std::string(title) + ": " + std::string(text));
  }
  int AnswerAt(int32_t x, int32_t y) const override {
    return !boxShown                           ? -1
           : game::PtInRect(yesButton, {x, y}) ? 1
           : game::PtInRect(noButton, {x, y})  ? 0
                                               : -1;
  }
  // The desktop's room for the window, in pictures.
  int32_t largest = shell::kMaxWindowScale;
  int32_t LargestWindowScale() const override { return largest; }
  // The paused sign, as the last call left it.
  bool paused = false;
  void ShowPaused(bool on) override { paused = on; }

 private:
  RecordingServices& log_;
};

// One main window with everything it needs. `dialogs` and `timers` default to the recording
// services.
struct ShellWorld {
  explicit ShellWorld(game::Dialogs* dialogs = nullptr, game::Timers* timers = nullptr)
      : form(StandInParts(services, operations, devices, window, timers, dialogs)) {}

  RecordingServices services;
  FakeOperations operations{services};
  FakeDevices devices;
  FakeWindow window{services};
  shell::Form1 form;

  bool On(game::TimerId t) { return form.Ctx().timers.Enabled(t); }
  // Puts the timers in one of the four modes without logging it.
  void Mode(bool game, bool menu, bool restart) {
    const bool rec = services.recording;
    services.recording = false;
    game::Timers& timers = form.Ctx().timers;
    timers.SetEnabled(game::TimerId::DXTimer1, game);
    timers.SetEnabled(game::TimerId::MenuTimer, menu);
    timers.SetEnabled(game::TimerId::timer1, restart);
    services.recording = rec;
  }
  std::vector<std::string> Log() const { return services.log; }
  void ClearLog() { services.log.clear(); }
};

// The log joined into one line per entry, for failure messages.
inline std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += "  " + line + "\n";
  }
  return out;
}

}  // namespace shelltest
