// The whole main window (loop, real catalogue, real level builds) over a small data folder with
// one file damaged or missing: the damage is told, and play goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "form1_fixture.h"
#include "level/level.h"
#include "present/presentation.h"
#include "shell/form1.h"
#include "shell/loop.h"
#include "shell/program.h"
#include "shell/timers.h"
#include "tests/present/game_files.h"

namespace {

namespace fs = std::filesystem;
using game::TimerId;
using shell::EventKind;
using shell::HostEvent;
using shelltest::Join;
using Lines = std::vector<std::string>;

const std::string kPictureMessage =
    "box V adresáři files chybí nebo jsou poškozeny soubory obrázků (*.bmp). Prosím, stáhněte si "
    "z domovské stránky výrobce správné soubory.";
const std::string kSoundMessage =
    "box V adresáři files/sounds chybí nebo jsou poškozeny soubory zvuků (*.wav). Prosím, "
    "stáhněte si z domovské stránky výrobce správné soubory.";

// Whether no line comes twice.
bool NoneTwice(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return std::adjacent_find(lines.begin(), lines.end()) == lines.end();
}

// Boxes as they open and close, the deepest nesting of open boxes, and a hook after every tick.
class BoxWatch final : public shell::LoopObserver {
 public:
  Lines boxes;
  int depth = 0;
  int deepest = 0;
  std::function<void(TimerId)> afterTick;

  void OnBoxOpened(shell::BoxKind kind, std::string_view text) override {
    boxes.push_back((kind == shell::BoxKind::Error ? "error " : "box ") + std::string(text));
    deepest = std::max(deepest, ++depth);
  }
  void OnBoxClosed(shell::BoxKind) override { --depth; }
  void AfterTick(TimerId timer, uint64_t) override {
    if (afterTick) {
      afterTick(timer);
    }
  }
};

// Plays on a portable data folder of its own (there are no layouts: the levels have no platforms
// but the pads).
class DamagedData : public ::testing::Test {
 protected:
  void SetUp() override {
    game_files::WriteGameFiles(folder, 0);
    game_files::WriteGameFiles(folder, 1);
  }

  // The program as the window starts it: the start-up sequence, then the drawing surface. Boxes
  // that start-up opens are closed by the first scripted events.
  void Start() {
    program.presentation.SetPresentSink([this](const platform::Surface&) { ++presents; });
    ASSERT_TRUE(program.StartUp(7));
  }

  static HostEvent Enter() { return {EventKind::KeyDown, shell::kKeyEnter, false, 0, 0}; }
  static HostEvent Space() { return {EventKind::KeyDown, shell::kKeySpace, false, 0, 0}; }

  media_fixtures::TempFolder folder;
  level::DataPaths paths = level::DataPaths::Portable(folder.Root() / "files");
  shelltest::FakeClock clock;
  shelltest::ScriptedEvents events{clock};
  game::RecordingServices windowLog;
  shelltest::FakeWindow window{windowLog};
  BoxWatch watch;
  shelltest::FakeDevices devices;
  shell::Program program{
      shell::Surroundings{clock, events, window, devices, &watch, paths, shell::AudioStart::Never}};
  shell::TimerScheduler& timers = program.timers;
  shell::Loop& loop = program.loop;
  shell::Form1& form = program.form;
  int presents = 0;
};

TEST_F(DamagedData, ABoxLeftOpenDuringARestartBuildsNoFurtherBoxesBehindIt) {
  folder.Write("files/level1/vrstva2.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
  Start();
  ASSERT_TRUE(watch.boxes.empty()) << Join(watch.boxes);
  // The pause after a game over in level 1, with the player away from the keys: the third
  // restart tick (3000 ms) builds level 1, whose picture load fails and opens its box.
  game::GameState& s = form.State();
  s.Level = 1;
  s.Dead = true;
  timers.SetEnabled(TimerId::MenuTimer, false);
  timers.SetEnabled(TimerId::timer1, true);
  int gameTicksAfter = 0;
  const int64_t closed = 5'000'000;  // some 5000 restart intervals later
  watch.afterTick = [&](TimerId timer) {
    if (timer == TimerId::DXTimer1 && clock.now > closed) {
      ++gameTicksAfter;
    }
  };
  // Closes the build's box, then the errors of the first uses of the pictures it lacks.
  for (int64_t t = closed; t < closed + 5000; t += 100) {
    events.At(t, Enter());
  }
  events.StopAt(closed + 10'000);
  loop.Run();

  // The load ended at the backdrop, so every later picture of the level is missing too; each is
  // told at its first use.
  ASSERT_GE(watch.boxes.size(), 3u) << Join(watch.boxes);
  EXPECT_EQ(watch.boxes[0], kPictureMessage);
  EXPECT_EQ(watch.boxes[1], "error Image 'vrstva2' not found");
  EXPECT_EQ(watch.boxes[2], "error Image 'arrow' not found");
  EXPECT_TRUE(NoneTwice(watch.boxes)) << Join(watch.boxes);
  EXPECT_EQ(watch.deepest, 1);
  EXPECT_FALSE(loop.BoxOpen());
  // The build that the error cut short is made again by the restart timer, now quietly, without
  // a backdrop; then the level is played.
  EXPECT_EQ(s.Level, 1);
  EXPECT_FALSE(s.Dead);
  EXPECT_TRUE(timers.Enabled(TimerId::DXTimer1));
  EXPECT_GT(gameTicksAfter, 100);
  EXPECT_EQ(s.BackdropSurface, 0u);
}

// Start-up's boxes come before the window shows; closing the window in one ends the program
// there, unshown, and its loop must not run.
TEST_F(DamagedData, StartUpShowsItsBoxesBeforeTheWindowAndAQuitInOneEndsItUnshown) {
  struct Row {
    const char* name;
    HostEvent answer;
    bool runs;
    Lines seen;
  };
  const Row rows[] = {
      {"enter closes the box", Enter(), true, {kSoundMessage, "shown"}},
      {"the window closes", {EventKind::Close, 0, false, 0, 0}, false, {kSoundMessage}},
  };
  fs::remove(folder.Root() / "files/sounds/dopad.wav");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shelltest::ScriptedEvents script{clock};
    script.At(0, row.answer);
    BoxWatch seen;
    shell::Program fresh{shell::Surroundings{clock, script, window, devices, &seen, paths,
                                             shell::AudioStart::Never}};
    EXPECT_EQ(fresh.StartUp(7, [&seen] { seen.boxes.push_back("shown"); }), row.runs);
    EXPECT_EQ(seen.boxes, row.seen) << Join(seen.boxes);
    EXPECT_EQ(fresh.form.QuitRequested(), !row.runs);
  }
}

TEST_F(DamagedData, AMissingSoundIsToldOnceAtStartAndOnceAtItsFirstPlayThenStaysSilent) {
  fs::remove(folder.Root() / "files/sounds/dopad.wav");
  events.At(0, Enter());  // closes start-up's sound message
  Start();
  ASSERT_EQ(watch.boxes, Lines{kSoundMessage});
  events.At(10, Space());  // play
  devices.keyboard.set(game::StateUp);
  // Jumps on the start pad, one after the other; every landing plays "dopad".
  std::vector<int32_t> heights;
  watch.afterTick = [&](TimerId timer) {
    if (timer == TimerId::DXTimer1 && !loop.BoxOpen()) {
      heights.push_back(form.State().PlayerY);
    }
  };
  for (int64_t t = 500; t < 20'000; t += 500) {
    events.At(t, Enter());  // closes whatever error box is open
  }
  events.StopAt(20'000);
  loop.Run();

  EXPECT_EQ(watch.boxes, (Lines{kSoundMessage, "error Wave 'dopad' not found"}))
      << Join(watch.boxes);
  int landings = 0;
  for (size_t i = 1; i < heights.size(); ++i) {
    landings += heights[i] == 415 && heights[i - 1] != 415 ? 1 : 0;
  }
  EXPECT_GE(landings, 10) << "the player goes on jumping and landing";
}

TEST_F(DamagedData, AMissingPictureIsToldOnceAtItsFirstDrawAndTheFramesAreShownWithoutIt) {
  fs::remove(folder.Root() / "files/arrow.bmp");  // entry 23: 24 to 26 are never loaded either
  events.At(0, Enter());
  Start();
  ASSERT_EQ(watch.boxes, Lines{kPictureMessage});
  events.At(10, Space());
  for (int64_t t = 500; t < 3000; t += 500) {
    events.At(t, Enter());
  }
  events.StopAt(5000);
  loop.Run();

  // Each frame ends at the first picture it lacks, until each has been told once.
  ASSERT_GE(watch.boxes.size(), 3u) << Join(watch.boxes);
  EXPECT_EQ(watch.boxes[1], "error Image 'arrow' not found");
  EXPECT_EQ(watch.boxes[2], "error Image 'DarekEmpty' not found");
  EXPECT_TRUE(NoneTwice(watch.boxes)) << Join(watch.boxes);
  EXPECT_GT(presents, 100) << "the game frames after the errors are shown";
  EXPECT_TRUE(timers.Enabled(TimerId::DXTimer1));
}

}  // namespace
