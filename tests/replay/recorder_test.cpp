/*
 * Runs the game with a Recorder listening, then plays the written replay back in a fresh
 * DriverWorld and expects the same observed lines. The input comes either from replay text or from
 * a simulated window, whose events and held keys follow a virtual clock, so tick numbers are
 * exact. The recorder is attached to the loop and the form and added to the observers before the
 * run, and Finish completes the file before it is read. The last two tests use a recorder with no
 * loop, for its key filter and its file handling.
 */
#include "replay/recorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_world.h"
#include "tests/system/system.h"

namespace replay {
namespace {

using headlesstest::DriverWorld;
using headlesstest::File;
using Lines = std::vector<std::string>;

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("scrollin_recorder_" + std::to_string(test_system::ProcessId()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    // Binary, so that line ends are compared exactly as the recorder wrote them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir_;
};

// A replay recorded while it is played back gives the same run when played back in turn.
TEST_F(RecorderTest, RecordingOfAReplayReproducesItsRun) {
  const std::string source = File(
      "0 mouse 100 100\n"
      "0 K up\n"
      "2 K -\n"
      "3 click 300 320\n"  // the save's box on level 0; the menu ticks behind it
      "6 close\n"
      "6 mouse 5 6\n"
      "7 click 300 320\n"  // closes at once: the next line is not `close`
      "8 J down\n"
      "9 key space\n"
      "10 K right,b1\n"
      "12 key esc\n"
      "13 J -\n"
      "15 end\n");
  DriverWorld original(source);
  Recorder recorder(Path("a.replay"), original.replay.seed);
  recorder.Attach(original.loop, original.form);
  original.observers.Add(recorder);
  const Lines run = original.Run();
  ASSERT_TRUE(recorder.Finish());

  const std::string recorded = Read(Path("a.replay"));
  // One line more than the source: `7 close`. The source's box at tick 7 closed at once because no
  // `close` followed its click; the recorder writes that closing down, so playback no longer
  // depends on what the next line happens to be.
  EXPECT_EQ(recorded, File("0 mouse 100 100\n"
                           "0 K up\n"
                           "2 K -\n"
                           "3 click 300 320\n"
                           "6 close\n"
                           "6 mouse 5 6\n"
                           "7 click 300 320\n"
                           "7 close\n"
                           "8 J down\n"
                           "9 key space\n"
                           "10 K right,b1\n"
                           "12 key esc\n"
                           "13 J -\n"
                           "15 end\n"));
  DriverWorld again(recorded);
  EXPECT_EQ(again.Run(), run);
  EXPECT_EQ(again.form.State().MenuCursorY, original.form.State().MenuCursorY);
  EXPECT_EQ(again.form.Pointer(), original.form.Pointer());
}

// The question before a new game in a run: its answers are kept, each in the tick that asked.
TEST_F(RecorderTest, AnAnswerIsRecordedAndGivesTheSameRunAgain) {
  const std::string source = File(
      "0 key space\n"
      "2 key esc\n"  // a run is in progress now
      "3 K down\n"   // to "new game"
      "4 K -\n"
      "5 K b2\n"
      "5 answer no\n"
      "6 K -\n"
      "7 K b2\n"
      "7 answer yes\n"
      "8 K -\n"
      "10 end\n");
  DriverWorld original(source);
  // Sends the form's question to the loop, where the replay's `answer` lines can reply. The second
  // world needs the same wiring, or it would not run under the same conditions.
  original.form.onAsk = [&original](present::Question q) { return original.loop.Ask(q); };
  Recorder recorder(Path("a.replay"), original.replay.seed);
  recorder.Attach(original.loop, original.form);
  original.observers.Add(recorder);
  const Lines run = original.Run();
  ASSERT_TRUE(recorder.Finish());
  // Esc at tick 2 went back to the menu and the `no` of tick 5 started nothing, so a running game
  // timer at the end shows that the `yes` of tick 7 was obeyed.
  EXPECT_TRUE(original.form.Ctx().timers.Enabled(game::TimerId::DXTimer1)) << "the yes acted";
  const std::string recorded = Read(Path("a.replay"));
  EXPECT_EQ(recorded, source);
  DriverWorld again(recorded);
  again.form.onAsk = [&again](present::Question q) { return again.loop.Ask(q); };
  EXPECT_EQ(again.Run(), run);
}

// Events as a window delivers them, with their times on the clock.
class WindowEvents final : public shell::EventSource {
 public:
  // The events must come in order of time, since NextEvent looks only at the front of the queue.
  WindowEvents(VirtualClock& clock, std::vector<std::pair<int64_t, shell::HostEvent>> events)
      : clock_(clock), events_(events.begin(), events.end()) {}
  // Plays the part of waiting: instead of sleeping, it moves the clock. With a first event at 30,
  // a deadline of 25 sets the clock to 25 and returns nothing, so a timer can fire; a later
  // deadline of 50 sets it to 30 and delivers the event. An event exactly at the deadline is
  // delivered first, and so acts before the tick due at that moment.
  std::optional<shell::HostEvent> NextEvent(int64_t deadline) override {
    if (!events_.empty() && events_.front().first <= deadline) {
      clock_.AdvanceTo(events_.front().first);
      shell::HostEvent event = events_.front().second;
      events_.pop_front();
      return event;
    }
    // Without a deadline there is no time to move the clock to, so Stop ends the loop instead of
    // asking for ever.
    if (deadline == shell::kNoDeadline) {
      return shell::HostEvent{shell::EventKind::Stop};
    }
    clock_.AdvanceTo(deadline);
    return std::nullopt;
  }

 private:
  VirtualClock& clock_;
  std::deque<std::pair<int64_t, shell::HostEvent>> events_;
};

// What the devices hold, by the number of ticks run.
class WindowDevices final : public shell::InputDevices {
 public:
  // Not owned, and must be set before the first Sample. It is filled in later because the loop is
  // built after the devices.
  const shell::Loop* loop = nullptr;
  std::vector<std::pair<uint64_t, game::InputStates>> keyboard;  // from tick, set
  // The last entry whose tick has come wins, so entries must be in ascending order. The tick in
  // progress is already counted, hence the minus one: in tick 12 TicksRun() is 13, and {12, right}
  // applies. Sampling before any tick has been counted is outside its use, as the subtraction is
  // unsigned. The controller's set is left alone.
  void Sample(game::InputStates& k, game::InputStates&) override {
    for (const auto& [from, set] : keyboard) {
      if (loop->TicksRun() - 1 >= from) {
        k = set;
      }
    }
  }
};

TEST_F(RecorderTest, WindowPlayRecordsWhatTheGameTookAndReplaysToTheSameState) {
  auto Key = [](uint16_t k, bool alt = false) {
    return shell::HostEvent{shell::EventKind::KeyDown, k, alt, 0, 0};
  };
  auto Move = [](int32_t x, int32_t y) {
    return shell::HostEvent{shell::EventKind::MouseMove, 0, false, x, y};
  };
  auto Click = [](int32_t x, int32_t y) {
    return shell::HostEvent{shell::EventKind::MouseDown, 0, false, x, y};
  };
  game::InputStates up, right, down;
  up.set(game::StateUp);
  right.set(game::StateRight);
  down.set(game::StateDown);

  VirtualClock clock;
  shell::TimerScheduler timers(clock);
  // Menu ticks fall every 25 ms, tick 0 at 25, so the click at 160 comes before tick 6 at 175.
  // Space at 300 is delivered ahead of the menu tick due then, and game ticks follow every 28 ms:
  // tick 11 at 328, tick 14 at 412, after alt+enter at 400. Esc at 500 precedes tick 18, and Close
  // at 600 precedes tick 21, which becomes the `end` line. Moving an event across one of these
  // times changes the expected recording.
  WindowEvents events(
      clock, {
                 {30, Move(1, 1)},
                 {35, Move(2, 2)},
                 {40, Move(3, 3)},  // one line: the last position
                 {60, Key(65)},     // a key the window ignores
                 {80, shell::HostEvent{shell::EventKind::Deactivated}},  // samples empty meanwhile
                 {140, shell::HostEvent{shell::EventKind::Activated}},
                 {160, Click(300, 320)},              // the save's box on level 0
                 {170, Move(50, 60)},                 // moves under the box
                 {240, Key(shell::kKeyEnter)},        // closes the box
                 {300, Key(shell::kKeySpace)},        // play
                 {400, Key(shell::kKeyEnter, true)},  // full screen
                 {500, Key(shell::kKeyEsc)},
                 {600, shell::HostEvent{shell::EventKind::Close}},  // the window's close box
             });
  WindowDevices devices;
  // Up is let go from tick 5, the first tick after the window is active again at 140 ms, so no
  // second `K up` is recorded.
  devices.keyboard = {{0, up}, {5, {}}, {12, right}, {14, down}, {16, {}}};
  game::RecordingServices services;
  services.recording = false;
  headlesstest::StepOperations operations;
  HeadlessWindow window;
  headlesstest::Watcher watcher(clock);
  ObserverFan observers;
  observers.Add(watcher);
  // The loop keeps the address of the fan, so the recorder can still join it below, once the loop
  // it attaches to exists.
  shell::Loop loop(timers, events, window, &observers);
  devices.loop = &loop;
  shell::Form1 form(shelltest::StandInParts(services, operations, devices, window, &timers, &loop));
  loop.Attach(form);
  Recorder recorder(Path("w.replay"), 4242);
  recorder.Attach(loop, form);
  observers.Add(recorder);
  // The same seed as in the recorder's header: a replay starts the game from the header, so a
  // different number here could make the runs part ways.
  form.FormCreate(4242);
  ASSERT_TRUE(loop.Run()) << "the window's close ends the program";
  ASSERT_TRUE(recorder.Finish());
  const std::string recorded = Read(Path("w.replay"));
  // The Enter that closed the box appears as `close`, not as a key. The move made under the box is
  // written after it, because the menu ticks on behind a box in playback only when `close` is the
  // line right after the click.
  EXPECT_EQ(recorded,
            "scrollin-replay 1\n"
            "seed 4242\n"
            "0 K up\n"
            "1 mouse 3 3\n"  // moved between ticks 0 and 1
            "3 K -\n"        // inactive from tick 3 (80 ms): nothing counts
            "6 click 300 320\n"
            "9 close\n"        // menu ticks 6, 7 and 8 ran behind the box
            "9 mouse 50 60\n"  // where the pointer went under the box
            "11 key space\n"
            "12 K right\n"
            "14 key alt+enter\n"
            "14 K down\n"
            "16 K -\n"
            "18 key esc\n"
            "21 end\n")
      << recorded;

  // The window's close becomes the `end` line: the replay stops where the window closed.
  ASSERT_EQ(watcher.lines.back(), "quit");
  // The closing window adds a "quit" that a playback stopped by `end` does not have, so it is
  // dropped before the comparison.
  watcher.lines.pop_back();
  DriverWorld again(recorded);
  EXPECT_EQ(again.Run(), watcher.lines);
  // The watcher's lines show ticks, input and boxes; the cursor, delay, pointer and timer are
  // compared separately because a difference there need not show in them.
  EXPECT_EQ(again.form.State().MenuCursorY, form.State().MenuCursorY);
  EXPECT_EQ(again.form.State().MenuDelay, form.State().MenuDelay);
  EXPECT_EQ(again.form.Pointer(), form.Pointer());
  EXPECT_EQ(again.timers.Enabled(game::TimerId::MenuTimer),
            timers.Enabled(game::TimerId::MenuTimer));
}

// Events go straight to OnEvent and no tick runs, so each line is at tick 0. Alt counts only with
// Enter: alt+Esc and alt+Space come out as plain `esc` and `space`. Codes 65 and 113, Activated
// and Close leave no line.
TEST_F(RecorderTest, WritesOnlyTheKeysOfTheKeyHandler) {
  Recorder recorder(Path("k.replay"), 1);
  const shell::HostEvent keys[] = {
      {shell::EventKind::KeyDown, shell::kKeyEnter, false, 0, 0},
      {shell::EventKind::KeyDown, shell::kKeyEnter, true, 0, 0},
      {shell::EventKind::KeyDown, shell::kKeyEsc, true, 0, 0},
      {shell::EventKind::KeyDown, shell::kKeySpace, true, 0, 0},
      {shell::EventKind::KeyDown, 65, false, 0, 0},
      {shell::EventKind::KeyDown, 113, true, 0, 0},
      {shell::EventKind::KeyDown, shell::kKeyM, false, 0, 0},
      {shell::EventKind::Activated, 0, false, 0, 0},
      {shell::EventKind::Close, 0, false, 0, 0},
  };
  for (const shell::HostEvent& key : keys) {
    recorder.OnEvent(key);
  }
  ASSERT_TRUE(recorder.Finish());
  EXPECT_EQ(Read(Path("k.replay")),
            File("0 key enter\n0 key alt+enter\n0 key esc\n0 key space\n0 key m\n0 end\n"));
}

// A file that cannot be opened is reported by the constructor, before any play is lost. A second
// Finish succeeds again but adds no second `end`.
TEST_F(RecorderTest, UnwritablePathIsRefusedAndFinishIsOnce) {
  EXPECT_THROW(Recorder(Path("no/such/dir/r.replay"), 1), std::runtime_error);
  Recorder recorder(Path("r.replay"), 9);
  EXPECT_TRUE(recorder.Finish());
  EXPECT_TRUE(recorder.Finish());
  EXPECT_EQ(Read(Path("r.replay")), "scrollin-replay 1\nseed 9\n0 end\n");
}

}  // namespace
}  // namespace replay
