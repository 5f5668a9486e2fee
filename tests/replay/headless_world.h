#pragma once

#include <optional>
#include <string>
#include <vector>

#include "replay/headless.h"
#include "replay/headless_output.h"
#include "replay/replay_driver.h"
#include "shell/form1.h"
#include "shell/loop.h"
#include "shell/timers.h"
#include "support/recording_services.h"
#include "tests/shell/stand_in_parts.h"

// The main window on recording services, driven by a replay on a virtual clock, with a watcher
// that writes down every tick with the sets it sampled, every box and the quit.
namespace headlesstest {

using namespace replay;

using Lines = std::vector<std::string>;

// The frame step samples input like the real one and, while b9 is held, fails (an error box) or,
// while b10 is held, opens a message box: enough to watch the driver without the rules.
class StepOperations final : public shell::Operations {
 public:
  void DXTimer1Timer(game::Context& ctx) override {
    ctx.input.UpdateInput(ctx.controls.KeyboardStates, ctx.controls.JoystickStates);
    if (ctx.controls.KeyboardStates[game::StateButton(9)]) {
      throw game::GameError("step failed");
    }
    if (ctx.controls.KeyboardStates[game::StateButton(10)]) {
      ctx.dialogs.ShowMessage(game::Message::SaveFailed);
    }
  }
  void NactiSouradnice(game::GameState&) override {}
  void CREATELEVEL(game::Context& ctx, uint8_t) override {
    if (!ctx.state.MenuStart) {
      ctx.timers.SetEnabled(game::TimerId::DXTimer1, true);
      ctx.timers.SetEnabled(game::TimerId::MenuTimer, false);
      ctx.timers.SetEnabled(game::TimerId::timer1, false);
    }
    ctx.state.MenuStart = false;
  }
  void LoadLevel(game::Context&, uint8_t) override {}
  void timer1Timer(game::Context&) override {}
  // Saving answers with a box, as the real save does on level 0.
  bool SaveGame(game::Context& ctx) override {
    ctx.dialogs.ShowMessage(game::Message::NothingToSave);
    return false;
  }
  bool LoadGame(game::Context&) override { return false; }
};

// Writes what happened, one line each: "3 game K=right J=-" for a tick and the sets it sampled,
// "box TEXT", "closed", "quit".
class Watcher final : public shell::LoopObserver {
 public:
  explicit Watcher(const VirtualClock& clock) : clock_(clock) {}
  Lines lines;
  void BeforeTick(game::TimerId timer, uint64_t tick) override {
    current_ = std::to_string(tick) + " " + std::string(game::TimerWord(timer));
    times.push_back(clock_.NowMs());
  }
  void AfterTick(game::TimerId, uint64_t) override {
    if (!current_.empty()) {
      lines.push_back(current_);
      current_.clear();
    }
  }
  void OnSample(const game::InputStates& keyboard, const game::InputStates& joystick) override {
    current_ += " K=" + FormatStates(keyboard) + " J=" + FormatStates(joystick);
    lines.push_back(current_);
    current_.clear();
  }
  void OnBoxOpened(shell::BoxKind kind, std::string_view text) override {
    lines.push_back((kind == shell::BoxKind::Error ? "error " : "box ") + std::string(text));
  }
  void OnBoxClosed(shell::BoxKind) override { lines.push_back("closed"); }
  void OnQuit() override { lines.push_back("quit"); }
  std::vector<int64_t> times;

 private:
  const VirtualClock& clock_;
  std::string current_;
};

// The main window with the replay driver on a virtual clock; the scene, sound and level
// sequences are recording stand-ins.
struct DriverWorld {
  explicit DriverWorld(const std::string& text, std::optional<uint64_t> ticks = {})
      : replay(ParseReplay(text)),
        driver(replay, ticks, [this](int64_t deadline) -> std::optional<shell::HostEvent> {
          clock.AdvanceTo(deadline);
          return std::nullopt;
        }) {
    services.recording = false;
    driver.Attach(loop);
    loop.Attach(form);
    observers.Add(watcher);
  }
  Lines Run() {
    form.FormCreate(replay.seed);
    loop.Run();
    return watcher.lines;
  }

  Replay replay;
  VirtualClock clock;
  shell::TimerScheduler timers{clock};
  ReplayDriver driver;
  HeadlessWindow window;
  Watcher watcher{clock};
  ObserverFan observers;
  shell::Loop loop{timers, driver, window, &observers};
  game::RecordingServices services;
  StepOperations operations;
  shell::Form1 form{shelltest::StandInParts(services, operations, driver, window, &timers, &loop)};
};

inline std::string File(const std::string& body) { return "scrollin-replay 1\nseed 1\n" + body; }

}  // namespace headlesstest
