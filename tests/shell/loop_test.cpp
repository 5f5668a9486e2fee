#include "shell/loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "form1_fixture.h"
#include "present/text_catalogue.h"

namespace {

using game::TimerId;
using shell::EventKind;
using shell::HostEvent;
using shelltest::Join;
using Lines = std::vector<std::string>;

// Notes ticks (with their clock time), boxes and quits in one log.
class Notes final : public shell::LoopObserver {
 public:
  explicit Notes(const shelltest::FakeClock& clock) : clock_(clock) {}
  Lines lines;
  void BeforeTick(TimerId t, uint64_t tick) override {
    lines.push_back(std::to_string(tick) + " " + std::string(game::TimerWord(t)) + "@" +
                    std::to_string(clock_.now));
  }
  void OnBoxOpened(shell::BoxKind kind, std::string_view text) override {
    lines.push_back(std::string(kind == shell::BoxKind::Error ? "error " : "box ") +
                    std::string(text));
  }
  void OnBoxClosed(shell::BoxKind) override { lines.push_back("closed"); }
  void OnQuit() override { lines.push_back("quit"); }

 private:
  const shelltest::FakeClock& clock_;
};

struct LoopWorld {
  LoopWorld() {
    loop.Attach(w.form);
    w.services.recording = false;
  }
  shelltest::FakeClock clock;
  shell::TimerScheduler timers{clock};
  shelltest::ScriptedEvents events{clock};
  game::RecordingServices windowLog;
  shelltest::FakeWindow window{windowLog};
  Notes notes{clock};
  shell::Loop loop{timers, events, window, &notes};
  shelltest::ShellWorld w{&loop, &timers};
};

HostEvent Key(uint16_t key, bool alt = false) { return {EventKind::KeyDown, key, alt, 0, 0}; }
HostEvent Click(int32_t x, int32_t y) { return {EventKind::MouseDown, 0, false, x, y}; }

TEST(Loop, TicksAtTheIntervalsAndHandlesEventsBetweenTicks) {
  LoopWorld lw;
  lw.events.At(60, Key(shell::kKeySpace));
  lw.events.StopAt(130);
  EXPECT_FALSE(lw.loop.Run()) << "stopped by the host, not quit";
  // Menu ticks at 25 and 50; Space at 60 starts play, whose ticks come 28 ms apart from there.
  EXPECT_EQ(lw.notes.lines, (Lines{"0 menu@25", "1 menu@50", "2 game@88", "3 game@116"}))
      << Join(lw.notes.lines);
  EXPECT_EQ(lw.loop.TicksRun(), 4u);
}

TEST(Loop, TheGameTickWaitsWhileTheWindowIsInactive) {
  LoopWorld lw;
  lw.events.At(0, Key(shell::kKeySpace));
  lw.events.At(30, {EventKind::Deactivated});
  lw.events.At(500, {EventKind::Activated});
  lw.events.StopAt(560);
  lw.loop.Run();
  EXPECT_EQ(lw.notes.lines, (Lines{"0 game@28", "1 game@528", "2 game@556"}))
      << Join(lw.notes.lines);
}

TEST(Loop, ThePausedSignShowsWhileTheFrozenGameIsInTheBackground) {
  struct Row {
    const char* name;
    bool play;
    bool backInFront;
    bool paused;
  };
  const Row rows[] = {
      {"play freezes in the background", true, false, true},
      {"and goes on in front", true, true, false},
      {"the menu animates on in the background", false, false, false},
  };
  for (const Row& row : rows) {
    LoopWorld lw;
    if (row.play) {
      lw.events.At(0, Key(shell::kKeySpace));
    }
    lw.events.At(30, {EventKind::Deactivated});
    if (row.backInFront) {
      lw.events.At(120, {EventKind::Activated});
    }
    lw.events.StopAt(150);
    lw.loop.Run();
    EXPECT_EQ(lw.window.paused, row.paused) << row.name;
  }
}

TEST(Loop, WindowCloseEndsTheProgramAtOnceInAnyMode) {
  LoopWorld lw;
  lw.events.At(0, Key(shell::kKeySpace));
  lw.events.At(40, {EventKind::Close});
  lw.events.StopAt(1000);
  EXPECT_TRUE(lw.loop.Run());
  EXPECT_EQ(lw.notes.lines, (Lines{"0 game@28", "quit"}));
}

TEST(Loop, AnErrorInATickIsShownAndPlayGoesOnAfterTheBox) {
  LoopWorld lw;
  lw.w.operations.frameError = "Image 'ptak' not found";
  lw.events.At(0, Key(shell::kKeySpace));
  lw.events.At(1000, Key(shell::kKeyEnter));  // closes the error box opened at 28
  lw.events.StopAt(1040);
  lw.loop.Run();
  // No frame tick runs behind the error box; the next comes one interval after the last fired.
  EXPECT_EQ(lw.notes.lines, (Lines{"0 game@28", "error Image 'ptak' not found", "closed",
                                   "1 game@1000", "error Image 'ptak' not found"}))
      << Join(lw.notes.lines);
}

TEST(Loop, TheRestartTimerTicksBehindTheErrorBox) {
  LoopWorld lw;
  lw.w.operations.frameError = "boom";
  lw.events.At(0, Key(shell::kKeySpace));
  lw.events.StopAt(2100);
  // The frame step's error opens a box at 28; the sequence that would have started the restart
  // timer is simulated by switching it on from the test before the run.
  lw.timers.SetEnabled(TimerId::timer1, true);
  lw.loop.Run();
  EXPECT_EQ(lw.notes.lines, (Lines{"0 game@28", "error boom", "1 restart@1000", "2 restart@2000"}))
      << Join(lw.notes.lines);
}

TEST(Loop, TheMenuTicksBehindAMessageBoxOfAClickWithEmptyInputAndTakesNoClicks) {
  LoopWorld lw;
  lw.w.form.FormCreate(1);
  lw.w.operations.saveBox = game::Message::NothingToSave;
  lw.events.At(30, Click(300, 320));  // save, which answers with a box
  lw.events.At(40, Click(300, 160));  // continue's rectangle: the window takes no clicks now
  lw.events.At(45, Click(10, 10));    // not the OK button
  lw.events.At(80, Click(300, 270));  // OK
  lw.events.StopAt(101);
  lw.loop.Run();
  EXPECT_EQ(lw.notes.lines,
            (Lines{"0 menu@25", "box Co mám uložit?! Tvé putování je teprve na začátku.. :)",
                   "1 menu@50", "2 menu@75", "closed", "3 menu@100"}))
      << Join(lw.notes.lines);
  EXPECT_TRUE(lw.timers.Enabled(TimerId::MenuTimer)) << "the click on continue went nowhere";
}

// A timer's handler never runs inside itself: while a box opened by it is open, the timer does
// not tick; the others do. Once the handler has returned, the timer that waited fires at once,
// one tick, not the ticks it missed.
TEST(Loop, ATimerWhoseHandlerOpenedABoxWaitsUntilTheHandlerReturns) {
  const std::string saveBox = "box Co mám uložit?! Tvé putování je teprve na začátku.. :)";
  {
    SCOPED_TRACE("the menu's own choice");
    LoopWorld lw;
    lw.w.form.FormCreate(1);
    lw.w.operations.saveBox = game::Message::NothingToSave;
    lw.w.form.State().MenuCursorY = 300;  // save, which answers with a box
    lw.w.devices.keyboard.set(game::StateButton2);
    lw.events.At(80, Click(300, 270));  // OK
    lw.events.StopAt(101);
    lw.loop.Run();
    // The menu tick waits out its box and fires once at its close; the choose key still held then
    // does not choose again until it is released.
    EXPECT_EQ(lw.notes.lines, (Lines{"0 menu@25", saveBox, "closed", "1 menu@80"}))
        << Join(lw.notes.lines);
  }
  {
    SCOPED_TRACE("a restart tick's box with the game tick on");
    LoopWorld lw;
    lw.w.operations.restartBox = game::Message::PicturesDamaged;
    lw.w.Mode(true, false, true);
    lw.events.At(2500, Key(shell::kKeyEnter));
    lw.events.StopAt(2530);
    lw.loop.Run();
    Lines restarts;
    int gameTicksBehind = 0;
    for (const std::string& line : lw.notes.lines) {
      if (line.find("restart") != std::string::npos || line.rfind("box", 0) == 0 ||
          line == "closed") {
        restarts.push_back(line);
      } else {
        ++gameTicksBehind;
      }
    }
    const std::string box = "box " + std::string(present::Say(present::Language::Czech,
                                                              game::Message::PicturesDamaged));
    EXPECT_EQ(restarts, (Lines{"35 restart@1000", box, "closed", "90 restart@2500", box}))
        << Join(lw.notes.lines);
    EXPECT_EQ(gameTicksBehind, 90) << "the game tick goes on behind the box";
  }
}

TEST(Loop, BoxesCloseByEnterSpaceEscOrTheOkButtonOnly) {
  struct Row {
    const char* name;
    HostEvent event;
    bool closes;
  };
  const Row rows[] = {
      {"Enter", Key(13), true},
      {"Space", Key(32), true},
      {"Esc", Key(27), true},
      {"X", Key(88), false},
      {"a click on OK", Click(300, 270), true},
      {"a click beside OK", Click(289, 270), false},
      {"a replay's close", {EventKind::CloseBox}, true},
  };
  for (const Row& row : rows) {
    LoopWorld lw;
    lw.events.At(5, row.event);
    lw.events.StopAt(6);
    lw.loop.ShowMessage(game::Message::NothingToSave);
    EXPECT_EQ(lw.notes.lines.back() == "closed", row.closes) << row.name << "\n"
                                                             << Join(lw.notes.lines);
    EXPECT_FALSE(lw.window.boxShown) << row.name;
  }
}

TEST(Loop, BoxesBeforeTheLoopRunsTickNothing) {
  LoopWorld lw;
  lw.events.At(500, Key(shell::kKeyEnter));
  lw.loop.ShowInformation(game::Message::SoundsDamaged);
  const std::string text(present::Say(present::Language::Czech, game::Message::SoundsDamaged));
  EXPECT_EQ(lw.notes.lines, (Lines{"box " + text, "closed"})) << Join(lw.notes.lines);
  EXPECT_EQ(lw.windowLog.log.front(), "window box Information: " + text);
}

// Each kind of box in each language: its title and text come from the catalogue in the language
// set; an error's own text shows as it comes.
TEST(Loop, BoxesSpeakTheLanguageSetAndErrorsShowAsTheyCome) {
  using present::Language;
  using present::Say;
  struct Row {
    const char* what;
    std::function<void(shell::Loop&)> open;
    std::function<std::string(Language)> shown;  // as the window shows it: "title: text"
  };
  const Row rows[] = {
      {"message", [](shell::Loop& l) { l.ShowMessage(game::Message::SaveFailed); },
       [](Language l) { return "scrollin: " + std::string(Say(l, game::Message::SaveFailed)); }},
      {"information", [](shell::Loop& l) { l.ShowInformation(game::Message::PicturesDamaged); },
       [](Language l) {
         return std::string(Say(l, present::Text::InformationTitle)) + ": " +
                std::string(Say(l, game::Message::PicturesDamaged));
       }},
      {"error", [](shell::Loop& l) { l.ShowError("Image 'menu' not found"); },
       [](Language) { return std::string("scrollin: Image 'menu' not found"); }},
  };
  for (const Row& row : rows) {
    for (const present::LanguageInfo& language : present::kLanguages) {
      LoopWorld lw;
      lw.loop.SetLanguage(language.language);
      lw.events.At(5, Key(shell::kKeyEnter));
      row.open(lw.loop);
      EXPECT_EQ(lw.windowLog.log.front(), "window box " + row.shown(language.language))
          << row.what << " in " << language.code;
    }
  }
  // The languages' texts differ, so the rows above tell them apart.
  EXPECT_NE(Say(Language::Czech, game::Message::SaveFailed),
            Say(Language::German, game::Message::SaveFailed));
}

TEST(Loop, ClosingTheWindowUnderABoxQuits) {
  LoopWorld lw;
  lw.w.operations.saveBox = game::Message::NothingToSave;
  lw.w.form.State().MenuCursorY = 300;
  lw.w.devices.keyboard.set(game::StateButton2);
  lw.events.At(30, {EventKind::Close});
  lw.events.StopAt(1000);
  EXPECT_TRUE(lw.loop.Run());
  EXPECT_EQ(
      lw.notes.lines,
      (Lines{"0 menu@25", "box Co mám uložit?! Tvé putování je teprve na začátku.. :)", "quit"}))
      << Join(lw.notes.lines);
}

TEST(Loop, TheMenusQuitEndsTheLoop) {
  LoopWorld lw;
  lw.w.form.FormCreate(1);
  lw.events.At(10, Click(300, 430));
  lw.events.StopAt(1000);
  EXPECT_TRUE(lw.loop.Run());
  EXPECT_EQ(lw.notes.lines, (Lines{"quit"}));
}

TEST(Loop, KeyAndMouseEventsReachTheWindow) {
  LoopWorld lw;
  lw.w.form.FormCreate(1);
  lw.events.At(5, {EventKind::MouseMove, 0, false, 17, 23});
  lw.events.At(30, Key(shell::kKeyEnter, true));
  lw.events.StopAt(31);
  lw.loop.Run();
  EXPECT_EQ(lw.w.form.Controls().Edit1, "Xsveta := 17 ; Y := 23");
  EXPECT_EQ(lw.w.window.toggles, 1);
}

}  // namespace

// The question box on its own loop: each call for an event runs one step of a script, which may
// change what the controller holds before handing out an event or letting the time pass.
TEST(Loop, AQuestionTakesNoByDefaultAndYesOnlyWhenChosen) {
  using Step = std::function<std::optional<HostEvent>(shelltest::FakeDevices&)>;
  auto event = [](HostEvent e) { return Step([e](shelltest::FakeDevices&) { return e; }); };
  auto pad = [](std::initializer_list<game::InputState> list) {
    // A copy: the list's own array ends with the call that made it.
    return Step([held = std::vector<game::InputState>(list)](
                    shelltest::FakeDevices& d) -> std::optional<HostEvent> {
      d.joystick.reset();
      for (game::InputState s : held) {
        d.joystick.set(s);
      }
      return std::nullopt;
    });
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    bool yes;
  };
  const Row rows[] = {
      {"Enter at once", {event(Key(shell::kKeyEnter))}, false},
      {"Space at once", {event(Key(shell::kKeySpace))}, false},
      {"right, Enter", {event(Key(shell::kKeyRight)), event(Key(shell::kKeyEnter))}, true},
      {"left, Space", {event(Key(shell::kKeyLeft)), event(Key(shell::kKeySpace))}, true},
      {"Tab twice, Enter",
       {event(Key(shell::kKeyTab)), event(Key(shell::kKeyTab)), event(Key(shell::kKeyEnter))},
       false},
      {"right, Esc", {event(Key(shell::kKeyRight)), event(Key(shell::kKeyEsc))}, false},
      {"a key that answers nothing, then Enter",
       {event(Key('Y')), event(Key(shell::kKeyEnter))},
       false},
      {"click on Yes", {event(Click(250, 270))}, true},
      {"click on No after moving to Yes",
       {event(Key(shell::kKeyRight)), event(Click(330, 270))},
       false},
      {"click beside the buttons, then Enter",
       {event(Click(320, 270)), event(Key(shell::kKeyEnter))},
       false},
      {"a replay's close", {event({EventKind::CloseBox})}, false},
      {"a replay's answer yes", {event({EventKind::Answer, 1})}, true},
      {"a replay's answer no", {event({EventKind::Answer, 0})}, false},
      {"the controller: button held from before, let go, stick across, button",
       {pad({game::StateButton1}), pad({}), pad({game::StateRight}), pad({game::StateButton1})},
       true},
      {"the controller's button at once", {pad({}), pad({game::StateButton1})}, false},
      {"the controller's second button on Yes",
       {pad({game::StateLeft}), pad({game::StateButton2})},
       false},
  };
  for (const Row& row : rows) {
    struct Scripted final : shell::EventSource {
      std::vector<Step> steps;
      shelltest::FakeDevices* devices = nullptr;
      size_t next = 0;
      std::optional<HostEvent> NextEvent(int64_t) override {
        if (next >= steps.size()) {
          return HostEvent{EventKind::Stop};
        }
        return steps[next++](*devices);
      }
    } events;
    shelltest::FakeClock clock;
    shell::TimerScheduler timers{clock};
    game::RecordingServices windowLog;
    shelltest::FakeWindow window{windowLog};
    shell::Loop loop{timers, events, window};
    shelltest::ShellWorld w{&loop, &timers};
    events.steps = row.steps;
    events.devices = &w.devices;
    w.devices.joystick.reset();
    if (!row.steps.empty()) {
      row.steps[0](w.devices);  // what is held as the box opens
    }
    events.next = 0;
    loop.Attach(w.form);
    loop.SetLanguage(present::Language::English);
    EXPECT_EQ(loop.Ask(present::Question::NewGame), row.yes) << row.name;
    EXPECT_EQ(events.next, row.steps.size()) << row.name << ": answered early or never";
    ASSERT_FALSE(windowLog.log.empty());
    EXPECT_EQ(windowLog.log.front(),
              "window question scrollin: This will end the game in progress. Start a new game?")
        << row.name;
    EXPECT_FALSE(window.boxShown) << row.name << ": the box went away";
  }
}
