// The main window on the real rules and level builds (recording services stand in for drawing,
// sound and boxes), in a temporary folder holding the shipped layouts.
#include <gtest/gtest.h>

#include <filesystem>

#include "form1_fixture.h"
#include "level/level.h"
#include "platform/atomic_file.h"
#include "shell/form1.h"
#include "shell/game_operations.h"
#include "tests/system/system.h"

namespace {

namespace fs = std::filesystem;
using game::TimerId;

// Members are built in declaration order and destroyed in reverse. The paths and the writer come
// before the operations and sequences that take them, and those come before the form, so moving
// the form up would hand it objects that are not yet constructed.
class Form1Game : public ::testing::Test {
 protected:
  void SetUp() override {
    // copy_file without options fails when the target exists, so a folder left by a run that
    // stopped before TearDown has to go first.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "files");
    for (const char* name : {"souradnice0.ini", "souradnice1.ini"}) {
      fs::copy_file(fs::path(SCROLLIN_SOURCE_DIR) / "files" / name, dir_ / "files" / name);
    }
    services.recording = false;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The process id keeps test processes running at the same time out of each other's folder, which
  // SetUp would otherwise delete.
  const fs::path dir_ = fs::temp_directory_path() /
                        ("scrollin_form1_game_" + std::to_string(test_system::ProcessId()));
  const level::DataPaths paths_ = level::DataPaths::Portable(dir_ / "files");
  game::RecordingServices services;
  platform::AtomicFileWriter files_;
  shell::GameOperations operations{paths_, files_};
  level::LevelSequences sequences{paths_, files_};
  shelltest::FakeDevices devices;
  shelltest::FakeWindow window{services};
  shell::Form1 form{
      shelltest::StandInParts(services, operations, devices, window, nullptr, nullptr, &sequences)};
};

// Counts the slots with a non-zero X, Y or X2. A slot with zeros in all three is taken as not
// filled by the layout.
int PlatformsRead(const game::GameState& s) {
  int n = 0;
  for (const game::PlatformSpan& p : s.Platforms) {
    n += (p.X != 0 || p.Y != 0 || p.X2 != 0) ? 1 : 0;
  }
  return n;
}

TEST_F(Form1Game, ContinueAfterStartUpPlaysLevelZeroWithTenBirdsNewGameWithEleven) {
  form.FormCreate(4242);
  ASSERT_TRUE(services.Enabled(TimerId::MenuTimer));
  ASSERT_FALSE(services.Enabled(TimerId::DXTimer1));
  EXPECT_GT(PlatformsRead(form.State()), 10) << "the layout of level 0 was read";
  EXPECT_EQ(form.State().BirdCount, 9);
  // BirdCount is one less than the number in play: 9 gives ten birds here, and the 10 expected
  // after New game means eleven.
  EXPECT_EQ(game::BirdsInPlay(form.State().BirdCount), 10);

  const game::TRect cont = form.State().MenuItemRects[0];
  form.DXDraw1MouseDown(cont.left, cont.top);
  EXPECT_TRUE(services.Enabled(TimerId::DXTimer1));
  EXPECT_EQ(form.State().BirdCount, 9) << "continue rebuilds nothing";

  form.FormKeyDown(shell::kKeyEsc, false);
  ASSERT_TRUE(services.Enabled(TimerId::MenuTimer));
  // Non-zero values, so that the zeros checked below must come from New game's own reset.
  form.State().LevelCounter = 3;
  form.State().Level = 2;
  const game::TRect newGame = form.State().MenuItemRects[1];
  form.DXDraw1MouseDown(newGame.left, newGame.top);
  EXPECT_EQ(form.State().BirdCount, 10);
  EXPECT_EQ(form.State().Level, 0);
  EXPECT_EQ(form.State().LevelCounter, 0);
  EXPECT_FALSE(form.State().MenuStart) << "the build clears it";
  EXPECT_TRUE(services.Enabled(TimerId::DXTimer1));
  EXPECT_FALSE(services.Enabled(TimerId::MenuTimer));
  EXPECT_FALSE(services.Enabled(TimerId::timer1));
}

TEST_F(Form1Game, EnterDuringTheSummaryBuildsTheNextLevelAtOnce) {
  form.FormCreate(1);
  form.FormKeyDown(shell::kKeySpace, false);
  game::GameState& s = form.State();
  // The state a finished level 0 leaves: Level advanced, the restart timer running.
  s.Level = 1;
  s.LevelDone = true;
  // No frame is run to finish the level, so the timers are swapped by hand. Enter must swap them
  // back, or the restart timer would still be running in the new level.
  services.SetEnabled(TimerId::DXTimer1, false);
  services.SetEnabled(TimerId::timer1, true);
  form.FormKeyDown(shell::kKeyEnter, false);
  EXPECT_FALSE(s.LevelDone);
  EXPECT_EQ(s.BirdCount, 15);
  EXPECT_TRUE(services.Enabled(TimerId::DXTimer1));
  EXPECT_FALSE(services.Enabled(TimerId::timer1));
}

}  // namespace
