/*
 * Drives the level subsystem in a headless world whose services log what they are asked to do, and
 * checks that log, the game state and the files on disk. The tests put a LevelWorld into a known
 * state, often with MidGame and then InPause or InPlay, which clear the log, and then call a
 * build, a layout read, a finish, a game over, a restart tick or Enter. A finish or game over
 * stops the game tick and starts the restart timer; the third tick, or Enter during a summary,
 * builds the level. Worlds share nothing but the test's temporary folder.
 */
#include "level/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "game/rules.h"
#include "level/ini.h"
#include "tests/level/level_world.h"
#include "tests/system/system.h"

namespace level {
namespace {

namespace fs = std::filesystem;
using game::GameState;
using game::TimerId;
using level_test::BuildLog;
using level_test::InTempDir;
using level_test::LevelWorld;

// Lies outside the 640 by 450 area where a build puts birds, so a slot still holding it was not
// placed.
constexpr game::TPoint kUnplaced{-9999, -9999};

// A game in full swing, far from any level's start: every field that a build resets or keeps
// holds a value that no build would give it.
void MidGame(GameState& s, uint8_t level, int32_t health) {
  s.Level = level;
  s.LevelCounter = 3;
  s.Score = 400;
  s.Ammo = 2;
  s.Health = health;
  s.BirdCount = 40;
  s.Dead = true;
  s.LevelDone = true;
  s.DeathSoundPlayed = true;
  s.RestartTicks = 2;
  s.FrameCount = 500;
  s.PlayerX = 301;
  s.PlayerY = 200;
  s.PlayerSprite = "maincharLeva";
  s.PlayerFrame = 5;
  s.JumpTick = 7;
  s.Jumping = true;
  s.JumpFalling = true;
  s.VerticalSpeed = 1.5;
  s.JumpSpeed = 2.85;
  s.JumpLength = 10;
  s.ScrollX = 1000;
  s.BackdropX = 500;
  s.SwingOffset = 40;
  s.SwingBack = false;
  s.BlinkPhase = 1;
  s.ShotReady = false;
  s.ShotBox = {1, 2, 3, 4};
  s.ShotX = 77;
  s.ShotY = 88;
  s.BloodActive = true;
  s.BloodX = 900;
  s.BloodY = 300;
  s.BloodFrame = 3;
  // Both pads are the level-start ones moved left by the ScrollX of 1000: 15 - 1000 = -985 and
  // 2725 - 1000 = 1725. A build that resets the view has to bring them back as well.
  s.StartPad = {-985, 460, -942, 480};
  s.FinishPad = {1725, 445, 1800, 465};
  s.Birds.fill(kUnplaced);
  // A slot that the layout does not name must come out as zeros, so the old content is made
  // nonzero here.
  s.Platforms.fill({1, 1, 9});
  s.GiftPresent.fill(false);
}

// Layout files whose platform 1 tells which file a build read.
void WriteLayouts(const std::filesystem::path& files) {
  // File 0 gives x1 = 111, file 1 gives 222 and file 3 gives 444; X2 is ten times that through the
  // appended 0. File 3 is a decoy: a build of level 3 is expected to read file 1, so 444 in a
  // result means the wrong file was taken.
  for (int file : {0, 1, 3}) {
    const std::string x = std::to_string(111 * (file + 1));
    InTempDir::WriteText(LayoutPath(files, static_cast<uint8_t>(file)),
                         "[X]\nx1=" + x + "\n[Y]\ny1=200\n[X2]\nx1=" + x + "0\n");
  }
}

bool AllGiftsPresent(const GameState& s) {
  return std::ranges::all_of(s.GiftPresent, [](bool present) { return present; });
}

// Birds 0..count-1 placed on the first screen, the rest untouched.
void ExpectBirdsPlaced(const GameState& s, int count, const std::string& row) {
  // Walks all slots, so it catches a missing bird as well as one too many. The caller must have
  // filled Birds with kUnplaced before the build, or the untouched slots cannot be told apart.
  for (int k = 0; k < game::kBirdSlots; ++k) {
    const game::TPoint b = s.Birds[k];
    if (k < count) {
      EXPECT_TRUE(b.x >= 0 && b.x < 640 && b.y >= 0 && b.y < 450)
          << row << ": bird " << k << " at " << b.x << "," << b.y;
    } else {
      EXPECT_EQ(b, kUnplaced) << row << ": bird " << k << " should not be in play";
    }
  }
}

class LevelBuildTest : public InTempDir {};

// The first two fields are the state before the build, the others what is expected after it,
// starting from MidGame's Score 400, Ammo 2 and BirdCount 40.
struct BuildCase {
  uint8_t level;
  int32_t healthBefore;
  int32_t birdCount;
  int32_t score;
  int32_t ammo;
  int32_t health;
  int32_t platform1X;  // 111: layout 0, 222: layout 1
};

TEST_F(LevelBuildTest, BuildsEachLevelFromItsStart) {
  WriteLayouts(At("files"));
  // Level 0 resets score, ammo and health; later levels keep them, except that a health of exactly
  // 0 becomes 100, while -5 stays -5. Levels 0 to 4 set a fixed bird count, but level 5 adds to
  // the old one: 40 + 5 = 45.
  const BuildCase cases[] = {
      {0, 35, 10, 0, 7, 100, 111},  {1, 35, 15, 400, 2, 35, 222}, {1, 0, 15, 400, 2, 100, 222},
      {2, -5, 20, 400, 2, -5, 222}, {3, 0, 25, 400, 2, 100, 222}, {4, 35, 30, 400, 2, 35, 222},
      {5, 35, 45, 400, 2, 35, 222}, {5, 0, 45, 400, 2, 100, 222},
  };
  for (const BuildCase& c : cases) {
    const std::string row =
        "level " + std::to_string(c.level) + " health " + std::to_string(c.healthBefore);
    LevelWorld lw(Paths());
    GameState& s = lw.s();
    MidGame(s, c.level, c.healthBefore);
    // Comes last in the set-up because it clears the log, so what is compared below was written by
    // the build.
    lw.InPause();

    CREATELEVEL(lw.ctx, lw.paths, c.level);

    EXPECT_EQ(lw.log(), BuildLog(c.level)) << row;
    EXPECT_TRUE(lw.On(TimerId::DXTimer1)) << row;
    EXPECT_FALSE(lw.On(TimerId::timer1)) << row;
    EXPECT_FALSE(lw.On(TimerId::MenuTimer)) << row;
    // The level's own numbers.
    EXPECT_EQ(s.BirdCount, c.birdCount) << row;
    EXPECT_EQ(s.Score, c.score) << row;
    EXPECT_EQ(s.Ammo, c.ammo) << row;
    EXPECT_EQ(s.Health, c.health) << row;
    EXPECT_EQ(s.Platforms[1], (game::PlatformSpan{c.platform1X, 200, c.platform1X * 10})) << row;
    EXPECT_EQ(s.Platforms[2], game::PlatformSpan{}) << row;
    EXPECT_TRUE(AllGiftsPresent(s)) << row;
    // BirdCount is the index of the last bird, not the number of birds: a count of 10 means slots
    // 0 to 10, eleven birds.
    ExpectBirdsPlaced(s, c.birdCount + 1, row);
    // The platform rectangles were derived once, after the layout and before the view went back
    // to the start, so they still stand for the old ScrollX until the first frame.
    EXPECT_EQ(s.PlatformRects[1].left, c.platform1X - 1000) << row;
    // The absolute value accepts 38 and 42, so the direction of the swing is not fixed by this
    // test.
    EXPECT_EQ(std::abs(s.SwingOffset - 40), 2) << row << ": the swing moves one step";
    // Reset for the start of the level.
    EXPECT_FALSE(s.Dead) << row;
    EXPECT_FALSE(s.LevelDone) << row;
    EXPECT_FALSE(s.DeathSoundPlayed) << row;
    EXPECT_FALSE(s.MenuStart) << row;
    EXPECT_EQ(s.ScrollX, 0) << row;
    EXPECT_EQ(s.BackdropX, 0) << row;
    EXPECT_EQ(s.PlayerX, 25) << row;
    EXPECT_EQ(s.PlayerY, 415) << row;
    EXPECT_EQ(s.PlayerSprite, "maincharPrava") << row;
    EXPECT_EQ(s.PlayerFrame, 0) << row;
    EXPECT_EQ(s.FrameCount, 0) << row;
    EXPECT_EQ(s.JumpTick, 0) << row;
    EXPECT_EQ(s.StartPad, (game::TRect{15, 460, 58, 480})) << row;
    EXPECT_EQ(s.FinishPad, (game::TRect{2725, 445, 2800, 465})) << row;
    EXPECT_TRUE(s.ShotReady) << row;
    EXPECT_EQ(s.ShotBox, game::TRect{}) << row;
    // Kept as they were.
    EXPECT_EQ(s.Level, c.level) << row;
    EXPECT_EQ(s.LevelCounter, 3) << row;
    // The build leaves the tick count alone, which is why a pause cut short by Enter makes the
    // following one shorter; EnterDuringTheSummaryKeepsTheTicksCounted relies on this.
    EXPECT_EQ(s.RestartTicks, 2) << row;
    EXPECT_TRUE(s.Jumping && s.JumpFalling) << row;
    EXPECT_EQ(s.VerticalSpeed, 1.5) << row;
    EXPECT_EQ(s.JumpSpeed, 2.85) << row;
    EXPECT_EQ(s.JumpLength, 10) << row;
    EXPECT_EQ(s.BlinkPhase, 1) << row;
    EXPECT_EQ(s.ShotX, 77) << row;
    EXPECT_EQ(s.ShotY, 88) << row;
    EXPECT_TRUE(s.BloodActive) << row;
    EXPECT_EQ(s.BloodX, 900) << row;
    EXPECT_EQ(s.BloodY, 300) << row;
    EXPECT_EQ(s.BloodFrame, 3) << row;
  }
}

// With MenuStart set, the build must skip the timer switch that it makes after a game over, and
// must clear the flag so that the next build switches again.
TEST_F(LevelBuildTest, MenuStartLeavesTheTimersAloneAndIsCleared) {
  for (uint8_t level : {0, 3}) {
    LevelWorld lw(Paths());
    lw.InPlay();  // the menu has already switched to the game tick
    lw.s().Level = level;
    lw.s().MenuStart = true;
    CREATELEVEL(lw.ctx, lw.paths, level);
    // InPlay cleared its own timer lines from the log, so one found here would come from the
    // build.
    EXPECT_TRUE(lw.w.services.Lines("timer").empty()) << "level " << int{level};
    EXPECT_FALSE(lw.s().MenuStart) << "level " << int{level};
  }
}

// No layout files exist here; a build without them still places its birds, so the count can be
// tested alone.
TEST_F(LevelBuildTest, LevelFiveAddsFiveBirdsAtEveryBuild) {
  struct Case {
    int32_t before;
    int32_t after;
    int birdsInPlay;
  };
  // Birds in play are the low byte of BirdCount plus one. 255 gives 256 birds, but 260 is 4 in the
  // low byte and gives 5. The last row wraps round 32 bits: 2147483645 + 5 becomes -2147483646,
  // whose low byte is 2, giving 3.
  const Case cases[] = {{30, 35, 36},    {35, 40, 41},  {40, 45, 46},
                        {250, 255, 256}, {255, 260, 5}, {2147483645, -2147483646, 3}};
  for (const Case& c : cases) {
    LevelWorld lw(Paths());
    lw.s().Level = 5;
    lw.s().BirdCount = c.before;
    lw.s().Birds.fill(kUnplaced);
    CREATELEVEL(lw.ctx, lw.paths, 5);
    const std::string row = "BirdCount " + std::to_string(c.before);
    EXPECT_EQ(lw.s().BirdCount, c.after) << row;
    ExpectBirdsPlaced(lw.s(), c.birdsInPlay, row);
  }
}

TEST_F(LevelBuildTest, NumbersAboveFiveBuildLevelFive) {
  WriteLayouts(At("files"));
  // 6 is the first number past the last level and 255 the largest that the type holds.
  for (int n : {6, 7, 200, 255}) {
    LevelWorld lw(Paths());
    MidGame(lw.s(), static_cast<uint8_t>(n), 0);
    lw.InPause();
    CREATELEVEL(lw.ctx, lw.paths, static_cast<uint8_t>(n));
    const std::string row = "level " + std::to_string(n);
    // The build writes the corrected number back into the state, so a save or finish after it sees
    // 5.
    EXPECT_EQ(lw.s().Level, 5) << row;
    EXPECT_EQ(lw.log(), BuildLog(5)) << row;
    // MidGame's 40 plus the five that a level 5 build adds, so the build ran once.
    EXPECT_EQ(lw.s().BirdCount, 45) << row;
    EXPECT_EQ(lw.s().Health, 100) << row;
    EXPECT_EQ(lw.s().Platforms[1].X, 222) << row;
    EXPECT_EQ(lw.s().PlayerX, 25) << row;
  }
}

class LayoutTest : public InTempDir {};

TEST_F(LayoutTest, ReadsPlatformsWithTheIntegerRule) {
  // Section and key names differ in letter case on purpose; they must match regardless. Both 0x78
  // and $78 are hexadecimal, 7 * 16 + 8 = 120, and X80 is 128. Text that is not wholly an integer,
  // such as 120px, 12.5 or nothing, counts as 0 instead of its leading digits.
  WriteText(At("files/souradnice0.ini"),
            "[x]\nX0=100\nx3= 0x78\nx4=$78\nx6=120px\nx7=12.5\nx8=\nx9=-40\nx250=7\nx251=99\n"
            "[Y]\ny0=300\nY3=1\n[X2]\nx0=180\nx3=X80\n");
  LevelWorld lw(Paths());
  lw.s().Platforms.fill({5, 5, 5});
  // Loading a layout places birds by the count it finds: 9 stands for the ten birds expected at
  // the end.
  lw.s().BirdCount = 9;
  lw.s().Birds.fill(kUnplaced);
  LoadLevel(lw.ctx, lw.paths, 0);
  const GameState& s = lw.s();
  struct Case {
    int slot;
    game::PlatformSpan expected;
  };
  // A slot is filled from three separate sections, so a key missing in one leaves just that member
  // 0: slot 4 has an x but no y or x2 and becomes {120, 0, 0}.
  const Case cases[] = {{0, {100, 300, 180}},
                        {1, {}},
                        {3, {120, 1, 128}},
                        {4, {120, 0, 0}},
                        {6, {}},
                        {7, {}},
                        {8, {}},
                        {9, {-40, 0, 0}},
                        {250, {7, 0, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.Platforms[c.slot], c.expected) << "slot " << c.slot;
  }
  EXPECT_TRUE(AllGiftsPresent(s));
  ExpectBirdsPlaced(s, 10, "layout 0");
}

TEST_F(LayoutTest, MissingOrUnreadableFileGivesNoPlatforms) {
  // Pipe stands last because the loop skips it where the system cannot make one. Opening a pipe
  // for reading can block until something opens it for writing, so a plain open would hang the
  // test.
  enum class Place { Nothing, Folder, Pipe };
  for (Place place : {Place::Nothing, Place::Folder, Place::Pipe}) {
    // The previous pass may have left a folder or a pipe under the layout's name.
    fs::remove_all(At("files"));
    if (place == Place::Folder) {
      fs::create_directories(At("files/souradnice1.ini"));
    }
    if (place == Place::Pipe) {
      if (!test_system::HasNamedPipes()) {
        std::cout << "[   NOTE   ] no named pipes among the files here\n";
        continue;
      }
      fs::create_directories(At("files"));
      ASSERT_TRUE(test_system::MakeNamedPipe(At("files/souradnice1.ini")));
    }
    LevelWorld lw(Paths());
    lw.s().Platforms.fill({5, 5, 5});
    LoadLevel(lw.ctx, lw.paths, 1);  // must neither fail nor wait for a writer
    // Compares the whole array with a zeroed one, which shows that the old fives were cleared in
    // all slots and not just in those a layout would name.
    EXPECT_EQ(lw.s().Platforms, decltype(lw.s().Platforms){}) << "place " << int(place);
    EXPECT_TRUE(AllGiftsPresent(lw.s()));
    EXPECT_TRUE(lw.log().empty()) << "no message for a missing layout";
  }
}

TEST_F(LayoutTest, RecordIsWrittenIntoTheLayoutKeepingItsKeys) {
  fs::create_directories(At("files"));
  // A copy is used because the finish below writes into the layout file itself; the fixture must
  // stay as it is for the next run.
  fs::copy_file(fs::path(SCROLLIN_FIXTURES) / "layout.ini", At("files/souradnice3.ini"));
  LevelWorld lw(Paths());
  lw.InPlay();
  lw.s().Score = 649;
  KonecLevelu(lw.ctx, lw.paths, lw.files, 3);
  EXPECT_EQ(ReadText(At("files/souradnice3.ini")),
            ReadText(fs::path(SCROLLIN_FIXTURES) / "layout_after_record.ini"));
  // A finish draws its summary first, then starts the restart timer before it stops the game tick.
  EXPECT_EQ(lw.log(),
            (std::vector<std::string>{"draw summary", "timer timer1 on", "timer DXTimer1 off"}));

  // The layout still reads as before.
  LoadLevel(lw.ctx, lw.paths, 3);
  // LoadLevel takes the number of the file, so 3 reads the file just written, unlike a build of
  // level 3, which would read file 1.
  EXPECT_EQ(lw.s().Platforms[0], (game::PlatformSpan{100, 300, 180}));
  EXPECT_EQ(lw.s().Platforms[1], (game::PlatformSpan{300, 250, 360}));
}

TEST_F(LayoutTest, RecordIsTruncatedScoreOverFiftyWrittenEveryTime) {
  struct Case {
    int32_t score;
    // The record is the score divided by 50 and cut towards zero: 649 / 50 = 12.98 gives 12, and
    // -75 / 50 = -1.5 gives -1, where rounding down would give -2.
    const char* darky;
  };
  // One file across the rows: each finish replaces the record, better or not.
  const Case cases[] = {{649, "12"},
                        {100, "2"},
                        {49, "0"},
                        {-49, "0"},
                        {-75, "-1"},
                        {-100, "-2"},
                        {2147483647, "42949672"}};
  fs::create_directories(At("files"));
  for (const Case& c : cases) {
    LevelWorld lw(Paths());
    lw.s().Score = c.score;
    KonecLevelu(lw.ctx, lw.paths, lw.files, 4);
    // The whole text is compared, so a second Darky line or a remnant of the longer number before
    // it would show.
    EXPECT_EQ(ReadText(At("files/souradnice4.ini")),
              "[Rekord]\nDarky=" + std::string(c.darky) + "\n")
        << "score " << c.score;
  }
}

// An installed game: the shipped layouts in a data folder it only reads, the records in the
// player's folder (made at the first finish), and the layouts still played after a record.
TEST_F(LayoutTest, InstalledRecordsGoToThePlayersFolderAndNeverHideTheLayout) {
  WriteLayouts(At("data"));
  // The player's folder does not exist yet; the first finish has to make it, and the second finds
  // it with a record inside.
  const level::DataPaths paths{At("data"), At("home/scrollin"), false, {}};
  const std::string shipped = ReadText(At("data/souradnice1.ini"));
  for (int finish = 0; finish < 2; ++finish) {
    LevelWorld lw(paths);
    // 400 / 50 = 8 for the first finish and 450 / 50 = 9 for the second, so the text below also
    // shows that the record was replaced.
    lw.s().Score = 400 + 50 * finish;
    KonecLevelu(lw.ctx, lw.paths, lw.files, 1);
    EXPECT_EQ(ReadText(At("home/scrollin/souradnice1.ini")),
              "[Rekord]\nDarky=" + std::to_string(8 + finish) + "\n");

    // The record file has the same name as the layout but holds no platforms. If the build looked
    // in the player's folder first, platform 1 would start at 0 and not at 222.
    CREATELEVEL(lw.ctx, lw.paths, 1);
    EXPECT_EQ(lw.s().Platforms[1].X, 222) << "finish " << finish << ": the shipped layout";
  }
  EXPECT_EQ(ReadText(At("data/souradnice1.ini")), shipped);
  // The listings also show that writing a record leaves no extra file behind in either folder.
  EXPECT_EQ(Listing(At("data")), "souradnice0.ini souradnice1.ini souradnice3.ini");
  EXPECT_EQ(Listing(At("home/scrollin")), "souradnice1.ini");
}

TEST_F(LayoutTest, FailedRecordWriteChangesNothingElse) {
  // A plain file under the folder's name makes it impossible to create the record below it.
  WriteText(At("files"), "a file where the folder should be");
  LevelWorld lw(Paths());
  lw.InPlay();
  lw.s().Score = 500;
  KonecLevelu(lw.ctx, lw.paths, lw.files, 2);
  // These are the lines of a successful finish: the game goes on to its pause, and the failed
  // write shows no message.
  EXPECT_EQ(lw.log(),
            (std::vector<std::string>{"draw summary", "timer timer1 on", "timer DXTimer1 off"}));
  EXPECT_EQ(ReadText(At("files")), "a file where the folder should be");
}

class LifecycleTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    // These worlds keep records in the same folder as the layouts, so finishing level 1 writes
    // into the file that later builds read.
    WriteLayouts(At("files"));
  }
  // Runs that many ticks of the restart timer.
  static void Tick(LevelWorld& lw, int ticks) {
    // Calls the handler directly, whether or not timer1 is enabled, so tests that care about the
    // timer check it with On.
    for (int i = 0; i < ticks; ++i) {
      timer1Timer(lw.ctx, lw.paths);
    }
  }
};

// One world runs through all rows: each row checks what the ticks of the row before built, then
// finishes that level. ASSERT stops at the first wrong row, since the later ones would fail just
// because of it.
TEST_F(LifecycleTest, NewGameRunsThroughTheLevelsAndRepeatsTheLast) {
  LevelWorld lw(Paths());
  GameState& s = lw.s();
  CREATELEVEL(lw.ctx, lw.paths, 0);
  struct Row {
    uint8_t level;    // level being played
    int32_t counter;  // the welcome line's number
    int birdsInPlay;
    uint8_t recordFile;  // file that finishing it writes
  };
  // After level 5 the level stays while the counter goes on. Level 4 leaves BirdCount 30, so the
  // three plays of level 5 have 35, 40 and 45, one bird more each in play, and all write file 5.
  const Row rows[] = {{0, 0, 11, 0}, {1, 1, 16, 1}, {2, 2, 21, 2}, {3, 3, 26, 3},
                      {4, 4, 31, 4}, {5, 5, 36, 5}, {5, 6, 41, 5}, {5, 7, 46, 5}};
  for (const Row& r : rows) {
    const std::string row =
        "play of level " + std::to_string(r.level) + " counter " + std::to_string(r.counter);
    ASSERT_EQ(s.Level, r.level) << row;
    ASSERT_EQ(s.LevelCounter, r.counter) << row;
    ASSERT_EQ(game::BirdsInPlay(s.BirdCount), r.birdsInPlay) << row;
    // Gives a record of its own to each row, counter + 1, so the last three writes to file 5 can
    // be told apart.
    s.Score = 50 * (r.counter + 1);
    s.LevelDone = true;
    lw.log().clear();
    lw.sequences.LevelFinishSequence(lw.ctx);
    EXPECT_EQ(ReadString(LayoutPath(At("files"), r.recordFile), "Rekord", "Darky"),
              std::to_string(r.counter + 1))
        << row;
    EXPECT_TRUE(lw.On(TimerId::timer1)) << row;
    EXPECT_FALSE(lw.On(TimerId::DXTimer1)) << row;
    Tick(lw, 3);
  }
}

TEST_F(LifecycleTest, RebuildComesAtTheThirdTick) {
  LevelWorld lw(Paths());
  GameState& s = lw.s();
  MidGame(s, 3, 0);
  // MidGame leaves 2 here, with which the very first tick would build.
  s.RestartTicks = 0;
  lw.InPause();
  const std::vector<std::string> expected[] = {{}, {}, BuildLog(3), {}, {}, BuildLog(3)};
  // The tick that builds also sets the count back to 0, so the second round takes three ticks
  // again.
  const uint8_t ticksAfter[] = {1, 2, 0, 1, 2, 0};
  for (int tick = 0; tick < 6; ++tick) {
    timer1Timer(lw.ctx, lw.paths);
    EXPECT_EQ(lw.log(), expected[tick]) << "tick " << tick + 1;
    EXPECT_EQ(s.RestartTicks, ticksAfter[tick]) << "tick " << tick + 1;
    lw.log().clear();
    // The build at the third tick switched to the game timers; this restores the pause for the
    // next round.
    lw.InPause();
  }
}

TEST_F(LifecycleTest, DeathAtLevelThreeRebuildsItWithTheScoreKept) {
  LevelWorld lw(Paths());
  GameState& s = lw.s();
  // A build alone would keep a health of -5 and an ammo of 2. That the level restarts with 100 and
  // 7 is therefore the work of the game over before it.
  MidGame(s, 3, -5);
  s.Dead = true;
  s.LevelDone = false;
  s.DeathSoundPlayed = false;
  s.RestartTicks = 0;
  lw.InPlay();
  lw.w.services.frameRate = 35;

  lw.sequences.GameOverSequence(lw.ctx);
  // The status line already shows health 0 and ammo 7, so both are changed before it is drawn; 35
  // is the frame rate set above. The 0 is what lets the build give 100.
  EXPECT_EQ(lw.log(), (std::vector<std::string>{"draw status 0 7 35", "draw gameover", "sound die",
                                                "timer timer1 on", "timer DXTimer1 off"}));
  EnterPressed(lw.ctx, lw.paths);  // does nothing during game over
  Tick(lw, 2);
  // The five lines are those of the game over itself, so this covers Enter as well as the two
  // ticks.
  EXPECT_EQ(lw.log().size(), 5u) << "nothing before the third tick";
  Tick(lw, 1);
  EXPECT_EQ(s.Level, 3);
  EXPECT_EQ(s.Score, 400);
  EXPECT_EQ(s.Ammo, 7);
  EXPECT_EQ(s.Health, 100);
  EXPECT_EQ(game::BirdsInPlay(s.BirdCount), 26);
  EXPECT_TRUE(lw.On(TimerId::DXTimer1));
}

TEST_F(LifecycleTest, DeathAtLevelZeroStartsItAfresh) {
  LevelWorld lw(Paths());
  GameState& s = lw.s();
  MidGame(s, 0, 20);
  lw.InPlay();
  lw.sequences.GameOverSequence(lw.ctx);
  s.RestartTicks = 0;
  Tick(lw, 3);
  // Unlike at level 3, the score of 400 is lost, because a level 0 build resets it.
  EXPECT_EQ(s.Score, 0);
  EXPECT_EQ(s.Ammo, 7);
  EXPECT_EQ(s.Health, 100);
  EXPECT_EQ(game::BirdsInPlay(s.BirdCount), 11);
}

TEST_F(LifecycleTest, DeathSoundOncePerGameOverAndOnlyWithSound) {
  struct Case {
    bool zvuky;
    bool playedBefore;
    bool expectSound;
  };
  const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    LevelWorld lw(Paths());
    lw.w.controls.zvuky = c.zvuky;
    lw.s().DeathSoundPlayed = c.playedBefore;
    lw.sequences.GameOverSequence(lw.ctx);
    EXPECT_EQ(lw.w.services.Lines("sound").size(), c.expectSound ? 1u : 0u)
        << "zvuky " << c.zvuky << " played before " << c.playedBefore;
    // The flag is set even when the sound is switched off, so it records that the game over was
    // handled, not that something was heard.
    EXPECT_TRUE(lw.s().DeathSoundPlayed);
  }
}

TEST_F(LifecycleTest, FinishWithHealthLeftKeepsIt) {
  LevelWorld lw(Paths());
  GameState& s = lw.s();
  CREATELEVEL(lw.ctx, lw.paths, 0);
  s.Health = 35;
  s.LevelDone = true;
  lw.sequences.LevelFinishSequence(lw.ctx);
  // Enter builds the next level at once, without a tick of the restart timer.
  EnterPressed(lw.ctx, lw.paths);
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.Health, 35);
}

TEST_F(LifecycleTest, FinishAndDeathInOneFrameBuildTheNextLevel) {
  for (bool byEnter : {true, false}) {
    const std::string how = byEnter ? "by Enter" : "by the timer";
    LevelWorld lw(Paths());
    GameState& s = lw.s();
    s.Level = 2;
    CREATELEVEL(lw.ctx, lw.paths, 2);
    s.Score = 400;
    s.Health = 0;  // dies in this frame
    // On the screen the finish pad now starts at 2725 - 2160 = 565, so a player at 571 is over it.
    // BackdropX is half of ScrollX, as in MidGame.
    s.ScrollX = 2160;
    s.BackdropX = 1080;
    s.PlayerX = 571;  // feet on the finish pad
    s.PlayerY = 410;
    lw.log().clear();

    game::DXTimer1Timer(lw.ctx);

    // The summary is drawn, then covered by the game-over picture, and the frame is shown.
    std::vector<std::string> closing;
    // Keeps just the lines that close the frame, in their order; what the frame draws before them
    // is not this test's concern.
    for (const std::string& line : lw.log()) {
      if (line == "draw summary" || line == "draw gameover" || line.starts_with("sound") ||
          line.starts_with("timer") || line == "present") {
        closing.push_back(line);
      }
    }
    EXPECT_EQ(closing,
              (std::vector<std::string>{"draw summary", "timer timer1 on", "timer DXTimer1 off",
                                        "draw gameover", "sound die", "present"}))
        << how;
    EXPECT_TRUE(s.LevelDone && s.Dead) << how;
    // The finish has already raised the level before any build, and the death does not undo it.
    // The build below must not raise it a second time.
    EXPECT_EQ(s.Level, 3) << how;
    EXPECT_EQ(s.LevelCounter, 1) << how;
    // The record goes to the level just finished, 2, with the score from before: 400 / 50 = 8.
    EXPECT_EQ(ReadString(LayoutPath(At("files"), 2), "Rekord", "Darky"), "8") << how;

    s.RestartTicks = 0;
    if (byEnter) {
      // Enter works here although the player is dead, because LevelDone is set too; after a death
      // alone it does nothing.
      EnterPressed(lw.ctx, lw.paths);
    } else {
      Tick(lw, 3);
    }
    EXPECT_EQ(s.Level, 3) << how;
    EXPECT_EQ(s.Health, 100) << how;
    EXPECT_EQ(s.Ammo, 7) << how;
    EXPECT_FALSE(s.Dead) << how;
    EXPECT_EQ(game::BirdsInPlay(s.BirdCount), 26) << how;
    EXPECT_TRUE(lw.On(TimerId::DXTimer1)) << how;
  }
}

TEST_F(LifecycleTest, EnterDuringTheSummaryKeepsTheTicksCounted) {
  LevelWorld lw(Paths());
  GameState& s = lw.s();
  CREATELEVEL(lw.ctx, lw.paths, 0);
  s.LevelDone = true;
  lw.sequences.LevelFinishSequence(lw.ctx);
  Tick(lw, 1);
  lw.log().clear();
  EnterPressed(lw.ctx, lw.paths);
  ASSERT_EQ(lw.log(), BuildLog(1));
  EXPECT_EQ(s.RestartTicks, 1);

  // The next pause ends after two ticks instead of three.
  s.Dead = true;
  lw.sequences.GameOverSequence(lw.ctx);
  lw.log().clear();
  Tick(lw, 1);
  EXPECT_TRUE(lw.log().empty());
  Tick(lw, 1);
  EXPECT_EQ(lw.log(), BuildLog(1));
}

TEST_F(LifecycleTest, EnterOutsideTheSummaryDoesNothing) {
  LevelWorld lw(Paths());
  MidGame(lw.s(), 2, 0);
  // MidGame sets LevelDone, which would make Enter build the level.
  lw.s().LevelDone = false;
  lw.InPause();
  EnterPressed(lw.ctx, lw.paths);
  EXPECT_TRUE(lw.log().empty());
  // A build would have moved the player to 25.
  EXPECT_EQ(lw.s().PlayerX, 301);
  EXPECT_TRUE(lw.On(TimerId::timer1));
}

TEST_F(LifecycleTest, BuildEndsAThrowInFlight) {
  LevelWorld lw(Paths());
  // A throw under way has ShotReady false and a box that is not empty; the build must reset both
  // together.
  lw.s().ShotReady = false;
  lw.s().ShotBox = {100, 200, 120, 219};
  CREATELEVEL(lw.ctx, lw.paths, 1);
  EXPECT_TRUE(lw.s().ShotReady);
  EXPECT_EQ(lw.s().ShotBox, game::TRect{});
}

}  // namespace
}  // namespace level
