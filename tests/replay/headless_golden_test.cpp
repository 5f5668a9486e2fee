#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "replay/headless.h"
#include "replay/window_replay.h"
#include "tests/system/system.h"

// The golden replays of tests/golden, run headless on a scratch copy of the shipped data (a
// portable data folder, as in a source checkout), against the output they were recorded with.
// tests/golden/make_golden.py writes them; a difference means the game's behaviour changed.
namespace replay {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The "Name=value" lines of a dump by name; trace and event lines are left out.
std::map<std::string, std::string> DumpValues(const std::string& output) {
  std::map<std::string, std::string> values;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("tick=", 0) == 0) {
      continue;
    }
    const size_t eq = line.find('=');
    if (eq != std::string::npos) {
      values[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return values;
}

std::vector<std::string> Lines(const std::string& output, const std::string& containing) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(containing) != std::string::npos) {
      found.push_back(line);
    }
  }
  return found;
}

class GoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("scrollin_golden_" + std::to_string(test_system::ProcessId()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
    paths_ = level::DataPaths::Portable(dir_ / "files");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static fs::path Golden(const std::string& name) {
    return fs::path(SCROLLIN_SOURCE_DIR) / "tests" / "golden" / name;
  }

  // Runs `replay` (a path) with the options its "# options:" line names plus `more`; the
  // output, with the exit status checked.
  std::string Run(const fs::path& replay, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--headless", "--replay", replay.string()};
    std::istringstream text(ReadText(replay));
    std::string line;
    while (std::getline(text, line)) {
      if (line.rfind("# options:", 0) == 0) {
        std::istringstream words(line.substr(10));
        std::string word;
        while (words >> word) {
          args.push_back(word);
        }
      }
    }
    args.insert(args.end(), more.begin(), more.end());
    replay::CommandLine command = replay::ParseCommandLine(args);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunHeadless(command.headless, paths_, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    return out.str();
  }

  // Runs a golden replay twice, each time in a fresh copy of the data (a run may write into
  // it), and checks both outputs against the expected one.
  std::string RunGolden(const std::string& name) {
    const std::string expected = ReadText(Golden(name + ".expected"));
    const std::string first = Run(Golden(name + ".replay"));
    fs::remove_all(dir_ / "files");
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
    const std::string second = Run(Golden(name + ".replay"));
    EXPECT_EQ(first, second) << name << ": two runs of one replay differ";
    EXPECT_EQ(first, expected) << name << ": the output differs from " << name << ".expected";
    return first;
  }

  fs::path dir_;
  level::DataPaths paths_;
};

TEST_F(GoldenTest, NewGameFinishesLevelZeroAlongTheRoute) {
  const std::string out = RunGolden("level0_route");
  std::map<std::string, std::string> v = DumpValues(out);
  // Ended in the first frame of the next level.
  EXPECT_EQ(v["Level"], "1");
  EXPECT_EQ(v["LevelCounter"], "1");
  EXPECT_EQ(v["LevelDone"], "0");
  EXPECT_EQ(v["Dead"], "0");
  EXPECT_EQ(v["FrameCount"], "1");
  EXPECT_EQ(v["DXTimer1"], "1");
  EXPECT_TRUE(Lines(out, " message ").empty() && Lines(out, " error ").empty()) << out;
  EXPECT_FALSE(Lines(out, "sound darek_sebran").empty()) << "the route picks up gifts";
}

TEST_F(GoldenTest, NewGameGoesOnThroughLevelOneAlongItsRoute) {
  const std::string out = RunGolden("level1_route");
  std::map<std::string, std::string> v = DumpValues(out);
  EXPECT_EQ(v["Level"], "2");
  EXPECT_EQ(v["LevelCounter"], "2");
  EXPECT_EQ(v["Dead"], "0");
  EXPECT_EQ(v["FrameCount"], "1");
  EXPECT_TRUE(Lines(out, " message ").empty() && Lines(out, " error ").empty()) << out;
}

TEST_F(GoldenTest, FallingOutEndsTheGameAndRebuildsTheLevel) {
  const std::string out = RunGolden("fall_out");
  std::map<std::string, std::string> v = DumpValues(out);
  // Both the fall-out and the game over's first frame play the death sound, in one tick.
  const std::vector<std::string> deaths = Lines(out, "sound die");
  ASSERT_EQ(deaths.size(), 2u) << out;
  EXPECT_EQ(deaths[0], deaths[1]);
  EXPECT_EQ(v["Level"], "0");
  EXPECT_EQ(v["Score"], "0");
  EXPECT_EQ(v["Dead"], "0");
  EXPECT_EQ(v["PlayerY"], "415");
  EXPECT_EQ(v["FrameCount"], "1");
  EXPECT_EQ(v["timer1"], "0");
}

TEST_F(GoldenTest, SaveAtLevelOneAndLoadRebuildsIt) {
  const std::string out = RunGolden("save_load");
  std::map<std::string, std::string> v = DumpValues(out);
  ASSERT_EQ(Lines(out, "sound vranaHigh").size(), 2u) << "saving and loading each play it: " << out;
  EXPECT_EQ(v["Level"], "1");
  EXPECT_EQ(v["LevelCounter"], "1");
  EXPECT_EQ(v["DXTimer1"], "1");
  EXPECT_EQ(v["MenuTimer"], "0");
  const std::string saved = ReadText(dir_ / "files" / "tirulena.ini");
  // The saved game's own key names; the loaded level has the numbers that were saved.
  const std::pair<const char*, const char*> keys[] = {
      {"Hasla", "Level"},    {"HaslaActual", "LevelCounter"},
      {"Strelnice", "Ammo"}, {"MegaHu", "BirdCount"},
      {"Pts", "Score"},      {"Hlt", "Health"}};
  for (const auto& [key, field] : keys) {
    EXPECT_NE(saved.find(std::string(key) + "=" + v[field] + "\n"), std::string::npos)
        << field << "=" << v[field] << " is not what was saved:\n"
        << saved;
  }
}

// The ticks of the lines that contain `containing`, in order.
std::vector<int> TicksOf(const std::string& output, const std::string& containing) {
  std::vector<int> ticks;
  for (const std::string& line : Lines(output, containing)) {
    ticks.push_back(std::stoi(line.substr(line.find('=') + 1)));
  }
  return ticks;
}

TEST_F(GoldenTest, MenuCursorMovesAtThePressAndRepeatsWhileHeld) {
  const std::string out = RunGolden("menu_divider");
  // Down held from tick 0 to 18: at the press, then 300 ms later and every third tick; keyboard
  // and controller up pressed together at 21: a move each; keyboard up and controller down at 25.
  EXPECT_EQ(TicksOf(out, "sound dopad"), (std::vector<int>{0, 12, 15, 18, 21, 21, 25, 25})) << out;
  EXPECT_NE(out.find("tick=18 timer=menu MenuCursorY=350"), std::string::npos) << out;
  EXPECT_NE(out.find("tick=21 timer=menu MenuCursorY=250"), std::string::npos) << out;
  EXPECT_NE(out.find("tick=25 timer=menu MenuCursorY=250"), std::string::npos) << out;
}

TEST_F(GoldenTest, MenuChoosesOncePerPressAndNotWithTheKeyThatClosedTheBox) {
  const std::string out = RunGolden("menu_choose");
  // X held from 8 to 13 (the box closed at 10 under it), pressed again at 15; the Enter of
  // Alt+Enter at 20 brings no box.
  EXPECT_EQ(TicksOf(out, "message Co mám uložit"), (std::vector<int>{8, 15})) << out;
}

TEST_F(GoldenTest, KeysChosenInTheSettingsScreenDriveThePlay) {
  const std::string out = RunGolden("settings_keys");
  // W, made the jump key at tick 30, jumps at 40; K, the old jump key, does nothing at 70; L
  // still walks at 100. The sound was switched off in the screen: the jump is silent.
  EXPECT_NE(out.find("tick=41 timer=game MenuCursorY=200 PlayerX=25 PlayerY=400"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("tick=75 timer=game MenuCursorY=200 PlayerX=25 PlayerY=415"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("tick=105 timer=game MenuCursorY=200 PlayerX=49 PlayerY=415"),
            std::string::npos)
      << out;
  EXPECT_TRUE(TicksOf(out, "sound skok").empty()) << out;
}

TEST_F(GoldenTest, ABindLineGivesTheKeysARecordingWasPlayedWith) {
  const std::string out = RunGolden("bind_keys");
  // D walks from the first game tick, D and W together jump at 14.
  EXPECT_EQ(TicksOf(out, "sound skok"), (std::vector<int>{14})) << out;
  EXPECT_NE(out.find("tick=8 timer=game PlayerX=45 PlayerY=415"), std::string::npos) << out;
}

TEST_F(GoldenTest, RecordingMadeHeadlessReproducesItsSource) {
  const std::string source =
      Run(Golden("level0_route.replay"), {"--record", (dir_ / "again.replay").string()});
  fs::remove_all(dir_ / "files");
  fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
  const std::string again = Run(dir_ / "again.replay", {"--events", "--dump"});
  EXPECT_EQ(again, source);
}

// The player's keys travel with a recording: a `bind` line for keys in force from the start, the
// key a settings row took as a `key` line; either way the recording replays the same.
TEST_F(GoldenTest, RecordingKeepsThePlayersKeys) {
  struct Row {
    const char* golden;
    const char* mustHold;
    std::vector<std::string> options;  // the golden replay's own
  };
  const Row rows[] = {
      {"bind_keys",
       "\n0 bind left=a right=d jump=w crouch=s throw=f\n",
       {"--trace", "PlayerX,PlayerY", "--events"}},
      {"settings_keys", "\n30 key w\n", {"--trace", "MenuCursorY,PlayerX,PlayerY", "--events"}},
  };
  for (const Row& row : rows) {
    const fs::path recording = dir_ / (std::string(row.golden) + ".again");
    const std::string source =
        Run(Golden(std::string(row.golden) + ".replay"), {"--record", recording.string()});
    EXPECT_NE(ReadText(recording).find(row.mustHold), std::string::npos) << ReadText(recording);
    fs::remove_all(dir_ / "files");
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
    EXPECT_EQ(Run(recording, row.options), source) << row.golden;
  }
}

// The events of a run, each with the tick during which it happened or, between ticks, the tick
// before which it happened; the program's own quit ends the run with status 0.
TEST_F(GoldenTest, EventsNameTheirTickAndQuitEndsTheRun) {
  {
    std::ofstream replay(dir_ / "events.replay");
    replay << "scrollin-replay 1\nseed 7\n"
              "0 K down\n2 K -\n"  // the cursor moves at the press, with its sound
              "3 click 300 320\n"  // save on level 0: a message box
              "6 close\n"          // menu ticks 3, 4 and 5 run behind it
              "8 click 300 430\n"  // quit by mouse: at once, no sound
              "50 end\n";
  }
  std::ostringstream out;
  std::ostringstream err;
  const replay::CommandLine command =
      replay::ParseCommandLine({"--headless", "--replay", (dir_ / "events.replay").string(),
                                "--events", "--trace", "MenuTimer"});
  ASSERT_EQ(RunHeadless(command.headless, paths_, out, err), 0) << err.str();
  const std::string expected =
      "tick=0 sound dopad\n"
      "tick=0 timer=menu MenuTimer=1\n"
      "tick=1 timer=menu MenuTimer=1\n"
      "tick=2 timer=menu MenuTimer=1\n"
      "tick=3 message Co mám uložit?! Tvé putování je teprve na začátku.. :)\n"
      "tick=3 timer=menu MenuTimer=1\n"
      "tick=4 timer=menu MenuTimer=1\n"
      "tick=5 timer=menu MenuTimer=1\n"
      "tick=6 timer=menu MenuTimer=1\n"
      "tick=7 timer=menu MenuTimer=1\n"
      "tick=8 quit\n";
  EXPECT_EQ(out.str(), expected);
}

// M switches the sounds of play off and on again, from the press on.
TEST_F(GoldenTest, MSwitchesThePlaysSoundsOffAndOnAgain) {
  // A new game, then three jumps; M pressed or not before the second and before the third.
  auto jumpSounds = [this](bool mBeforeSecond, bool mBeforeThird) {
    const fs::path replay = dir_ / "m.replay";
    std::ofstream(replay) << "scrollin-replay 1\nseed 7\n"
                             "0 K down\n1 K -\n3 K b2\n4 K -\n"
                             "10 K up\n11 K -\n"
                          << (mBeforeSecond ? "50 key m\n" : "") << "60 K up\n61 K -\n"
                          << (mBeforeThird ? "100 key m\n" : "")
                          << "110 K up\n111 K -\n"
                             "160 end\n";
    return TicksOf(Run(replay, {"--events"}), "sound skok");
  };
  EXPECT_EQ(jumpSounds(false, false), (std::vector<int>{10, 60, 110}));
  EXPECT_EQ(jumpSounds(true, false), (std::vector<int>{10}));
  EXPECT_EQ(jumpSounds(true, true), (std::vector<int>{10, 110}));
}

// The language picked in the settings screen speaks from then on, headless as in the window.
TEST_F(GoldenTest, TheLanguagePickedInTheSettingsScreenSpeaksAtOnce) {
  const fs::path replay = dir_ / "language.replay";
  std::ofstream(replay) << "scrollin-replay 1\nseed 7\n"
                           "0 K down\n1 K -\n2 K down\n3 K -\n4 K down\n5 K -\n6 K down\n7 K -\n"
                           "8 K b2\n9 K -\n"       // the settings screen, on its language row
                           "10 K right\n11 K -\n"  // Czech -> English
                           "12 key esc\n"
                           "13 K up\n14 K -\n15 K b2\n16 K -\n"  // save on level 0: a message box
                           "20 close\n30 end\n";
  EXPECT_EQ(Lines(Run(replay, {"--events"}), " message "),
            (std::vector<std::string>{"tick=15 message Save what?! Your journey has only just "
                                      "begun. :)"}));
}

// Screenshots are the pictures presented by their ticks; one whose tick never comes is an
// error, not a silent success.
TEST_F(GoldenTest, ScreenshotsAreThePicturesPresentedByTheirTicks) {
  replay::HeadlessOptions options;
  options.replayPath = Golden("menu_divider.replay").string();
  const auto at = [this](const char* name) { return (dir_ / name).string(); };
  options.screenshots = {{0, at("first.png")}, {25, at("last.png")}, {12, at("middle.png")}};
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunHeadless(options, paths_, out, err), 0) << err.str();
  std::map<std::string, platform::RgbImage> pictures;
  for (const char* name : {"first.png", "middle.png", "last.png"}) {
    std::string error;
    ASSERT_TRUE(platform::ReadPng(at(name), pictures[name], error)) << error;
    EXPECT_EQ(pictures[name].width, 640) << name;
    EXPECT_EQ(pictures[name].height, 480) << name;
  }
  // The snow falls and the cursor moves from tick to tick.
  EXPECT_NE(pictures["first.png"].pixels, pictures["middle.png"].pixels);
  EXPECT_NE(pictures["middle.png"].pixels, pictures["last.png"].pixels);

  options.screenshots = {{3, at("early.png")}, {29, at("never.png")}};
  err.str("");
  EXPECT_EQ(RunHeadless(options, paths_, out, err), 1);
  EXPECT_NE(err.str().find("never.png"), std::string::npos) << err.str();
  EXPECT_TRUE(fs::exists(dir_ / "early.png"));
  EXPECT_FALSE(fs::exists(dir_ / "never.png"));
}

// The window at the normal pace (SDL's dummy video driver: no display needed), replaying a
// golden file and recording at once, records the lines a headless replay records, the replay's
// `bind` lines among them; the recording played headless gives the golden output.
TEST_F(GoldenTest, WindowReplayAtNormalPaceRecordsWhatHeadlessRecords) {
  test_system::SetEnvUnlessSet("SDL_VIDEODRIVER", "dummy");
  test_system::SetEnvUnlessSet("SDL_AUDIODRIVER", "dummy");
  struct Row {
    const char* golden;
    std::vector<std::string> options;  // the golden replay's own
  };
  const Row rows[] = {
      {"menu_divider", {"--trace", "MenuCursorY,MenuDelay", "--events"}},
      {"bind_keys", {"--trace", "PlayerX,PlayerY", "--events"}},
  };
  for (const Row& row : rows) {
    const fs::path replay = Golden(std::string(row.golden) + ".replay");
    const fs::path headless = dir_ / (std::string(row.golden) + ".headless");
    Run(replay, {"--record", headless.string()});

    fs::remove_all(dir_ / "files");
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
    replay::HeadlessOptions options;
    options.replayPath = replay.string();
    options.recordPath = (dir_ / (std::string(row.golden) + ".window")).string();
    std::ostringstream err;
    ASSERT_EQ(PlayInWindowWith(options, paths_, err), 0) << row.golden << ": " << err.str();
    EXPECT_EQ(ReadText(options.recordPath), ReadText(headless)) << row.golden;

    fs::remove_all(dir_ / "files");
    fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", dir_ / "files", fs::copy_options::recursive);
    EXPECT_EQ(Run(options.recordPath, row.options),
              ReadText(Golden(std::string(row.golden) + ".expected")))
        << row.golden;
  }
}

}  // namespace
}  // namespace replay
