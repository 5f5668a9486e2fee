/*
 * Short replay scripts drive a game world, and the log of ticks and boxes that comes back is
 * compared with the expected one. A script line names a tick and acts before that tick runs; when
 * a box is open, the line that follows decides how long it stays. The second half turns argument
 * strings into a CommandLine and follows its options into the window setup and the session
 * options, where a settings file supplies what the command line leaves out. A world is built
 * afresh for each script, so no tick count or held key carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_world.h"

namespace shell {
namespace {

using headlesstest::DriverWorld;
using headlesstest::File;
using Lines = std::vector<std::string>;

// A held state lasts until the next line for the same device: `0 K left` still shows in tick 1,
// and `2 J left` leaves the keyboard's `right,b3` alone. Space acts before tick 3, so tick 3 is
// already a game tick, and its number follows on from the menu's tick 2 instead of starting again
// at 0.
TEST(ReplayDriver, LinesActBeforeTheTickTheyNameAndTicksCountAcrossTimers) {
  // States the menu ignores (keyboard left, right, b3; controller left), so the menu stays.
  DriverWorld w(
      File("0 K left\n"
           "2 K right,b3\n"
           "2 J left\n"
           "3 key space\n"
           "4 K b1\n"
           "5 J -\n"
           "6 key esc\n"
           "8 end\n"));
  const Lines expected = {
      "0 menu K=left J=-",        "1 menu K=left J=-",  "2 menu K=right,b3 J=left",
      "3 game K=right,b3 J=left", "4 game K=b1 J=left", "5 game K=b1 J=-",
      "6 menu K=b1 J=-",          "7 menu K=b1 J=-",
  };
  // `8 end` acts before tick 8, so ticks 0 to 7 run. Their times add up from the intervals: 75 +
  // 28 = 103 for the first game tick, and 159 + 25 = 184 for the first menu tick after Esc.
  EXPECT_EQ(w.Run(), expected);
  // The frame timers fire at their intervals of virtual time: the menu every 25 ms, the game
  // tick 28 ms after it was switched on.
  EXPECT_EQ(w.watcher.times, (std::vector<int64_t>{25, 50, 75, 103, 131, 159, 184, 209}));
}

// Whichever stop comes first ends the run: with `5 end`, a limit of 3 gives 3 ticks and a limit of
// 9 gives 5. Running out of lines stops the run only when there is no limit: `4 K up` alone gives
// 4 ticks, but with a limit of 7 the world ticks on past its last line to 7.
TEST(ReplayDriver, RunStopsAtEndAtTheTickLimitOrWhenTheLinesRunOut) {
  struct Row {
    std::string body;
    // Without a value the script alone decides where the run stops.
    std::optional<uint64_t> ticks;
    size_t ticksRun;
  };
  // Ticks count from 0, so stopping before tick 5 means that 5 ticks ran, and `0 end` means none.
  // In the last row the run ends at `3 end` although another line for tick 3 follows it.
  const Row rows[] = {
      {"5 end\n", std::nullopt, 5},
      {"5 end\n", 3, 3},
      {"5 end\n", 9, 5},
      {"0 end\n", std::nullopt, 0},
      {"4 K up\n", std::nullopt, 4},  // stops once the last line has been read
      {"4 K up\n", 7, 7},
      {"", 2, 2},
      {"", std::nullopt, 0},
      {"3 K up\n3 end\n3 K down\n", std::nullopt, 3},
  };
  for (const Row& row : rows) {
    DriverWorld w(File(row.body), row.ticks);
    w.Run();
    EXPECT_EQ(w.loop.TicksRun(), row.ticksRun)
        << row.body << " ticks " << (row.ticks ? std::to_string(*row.ticks) : "none");
  }
}

// An open box looks ahead one line. If that line is `close`, the menu may tick until the tick it
// names; with another line or none, the box closes at once, because nothing in the script would
// close it in time.
TEST(ReplayDriver, BoxTicksBehindItOnlyWhenCloseIsTheNextLine) {
  struct Row {
    std::string name;
    std::string body;
    Lines expected;
  };
  // The save's box on level 0, chosen by a click before tick 2; the menu ticks on behind the
  // box with empty input until the `close` line.
  const Row rows[] = {
      {"close is next",
       "0 K up\n2 click 300 320\n5 close\n6 end\n",
       {"0 menu K=up J=-", "1 menu K=up J=-",
        "box Co mám uložit?! Tvé putování je teprve na začátku.. :)", "2 menu K=- J=-",
        "3 menu K=- J=-", "4 menu K=- J=-", "closed", "5 menu K=up J=-"}},
      {"close at the same tick",
       "2 click 300 320\n2 close\n4 end\n",
       {"0 menu K=- J=-", "1 menu K=- J=-",
        "box Co mám uložit?! Tvé putování je teprve na začátku.. :)", "closed", "2 menu K=- J=-",
        "3 menu K=- J=-"}},
      {"another line is next",
       "2 click 300 320\n4 K up\n6 close\n6 end\n",
       {"0 menu K=- J=-", "1 menu K=- J=-",
        "box Co mám uložit?! Tvé putování je teprve na začátku.. :)", "closed", "2 menu K=- J=-",
        "3 menu K=- J=-", "4 menu K=up J=-", "5 menu K=up J=-"}},
      {"no line is next",
       "2 click 300 320\n",
       {"0 menu K=- J=-", "1 menu K=- J=-",
        "box Co mám uložit?! Tvé putování je teprve na začátku.. :)", "closed"}},
  };
  for (const Row& row : rows) {
    DriverWorld w(File(row.body));
    EXPECT_EQ(w.Run(), row.expected) << row.name;
  }
}

// Waiting for tick 5 would hang here, since no tick could run to bring the script there. The early
// close must not skip ticks either: after the box of tick 1 comes tick 2, not tick 5.
TEST(ReplayDriver, ErrorBoxRunsNoFrameTickSoItsCloseActsAtOnce) {
  // Tick 1 fails while b9 is held. The first error box has `5 close` next, but no timer ticks
  // behind an error box in play, so that line acts at once; the boxes of ticks 2 to 4 have
  // `5 K -` next and close at once. Close lines with no box open do nothing.
  DriverWorld w(File("0 key space\n1 K b9\n5 close\n5 K -\n9 close\n10 end\n"));
  // A tick is logged before its step runs, so its line stands ahead of the error it causes. Ticks
  // 1 to 4 fail because b9 stays held; `5 K -` acts before tick 5, which therefore passes.
  const Lines expected = {
      "0 game K=- J=-", "1 game K=b9 J=-", "error step failed",
      "closed",         "2 game K=b9 J=-", "error step failed",
      "closed",         "3 game K=b9 J=-", "error step failed",
      "closed",         "4 game K=b9 J=-", "error step failed",
      "closed",         "5 game K=- J=-",  "6 game K=- J=-",
      "7 game K=- J=-", "8 game K=- J=-",  "9 game K=- J=-",
  };
  EXPECT_EQ(w.Run(), expected);
}

TEST(ReplayDriver, ABoxOfTheGameTicksOwnHoldsTheGameTickSoItsCloseActsAtOnce) {
  // Once the box of tick 3 has used up `6 close`, that line is gone, which is why the boxes of
  // ticks 4 and 5 see `6 K -` as the next line. The count still goes 3, 4, 5, so using a line
  // early does not move the run forward.
  DriverWorld w(File("0 key space\n1 K b10\n1 close\n2 K -\n3 K b10\n6 close\n6 K -\n8 end\n"));
  // The box of tick 1 has `1 close` next and closes at once. The box of tick 3 has `6 close`
  // next, but the game tick does not run inside its own box and no other timer is on, so that
  // line acts at once too; b10 is still held in ticks 4 and 5, whose boxes close at once as
  // `6 K -` is next.
  const Lines expected = {
      "0 game K=- J=-",   "1 game K=b10 J=-", "box step box",   "closed",
      "2 game K=- J=-",   "3 game K=b10 J=-", "box step box",   "closed",
      "4 game K=b10 J=-", "box step box",     "closed",         "5 game K=b10 J=-",
      "box step box",     "closed",           "6 game K=- J=-", "7 game K=- J=-"};
  EXPECT_EQ(w.Run(), expected);
}

// Lines for the same tick act in the order written: in tick 3 the pointer moves to 10, 20 and then
// the click lands at 250, 160. The checks read the form and the timers as the run left them.
TEST(ReplayDriver, KeysClicksAndPointerReachTheWindow) {
  DriverWorld w(
      File("0 mouse 320 240\n1 key space\n2 key esc\n3 mouse 10 20\n3 click 250 160\n5 end\n"));
  w.Run();
  // The click's own position does not replace the pointer's; the last `mouse` line still counts.
  EXPECT_EQ(w.form.Pointer(), (game::TPoint{10, 20}));
  EXPECT_EQ(w.form.Controls().Edit1, "Xsveta := 10 ; Y := 20");
  // Space played, Esc went back to the menu, the click on "continue" plays again.
  EXPECT_TRUE(w.timers.Enabled(game::TimerId::DXTimer1));
  EXPECT_FALSE(w.timers.Enabled(game::TimerId::MenuTimer));
  // No box opens in this script, so the log holds tick lines only and an index is also a tick
  // number.
  EXPECT_EQ(w.watcher.lines[1], "1 game K=- J=-");
  EXPECT_EQ(w.watcher.lines[2], "2 menu K=- J=-");
  EXPECT_EQ(w.watcher.lines[3], "3 game K=- J=-");
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

// Splits at spaces and hands the words to ParseCommandLine without a program name. There is no
// quoting, so an argument with a space in it or an empty argument can't be written this way.
// "--ticks 5" becomes two words, and "" becomes an empty list.
CommandLine Parse(const std::string& args) {
  std::vector<std::string> list;
  std::string word;
  // The added space ends the last word; without it that word would never reach the list.
  for (char c : args + " ") {
    if (c == ' ') {
      // Two spaces in a row would otherwise add an empty argument.
      if (!word.empty()) {
        list.push_back(word);
      }
      word.clear();
    } else {
      word += c;
    }
  }
  return ParseCommandLine(list);
}

TEST(CommandLine, ReadsEveryOption) {
  using Mode = CommandLine::Mode;
  EXPECT_EQ(Parse("").mode, Mode::Window);
  EXPECT_EQ(Parse("--help").mode, Mode::Help);
  // The result is Help and not an exception, although `--bogus` stands before it.
  EXPECT_EQ(Parse("--replay x --bogus --help").mode, Mode::Help) << "--help wins where it stands";
  EXPECT_EQ(Parse("--version").mode, Mode::Version);

  CommandLine record = Parse("--record r.replay");
  // Recording or replaying alone keeps the window; the mode becomes Headless only with
  // `--headless`.
  EXPECT_EQ(record.mode, Mode::Window);
  EXPECT_EQ(record.headless.recordPath, "r.replay");
  EXPECT_TRUE(record.headless.replayPath.empty());
  CommandLine replay = Parse("--replay a.replay");
  EXPECT_EQ(replay.mode, Mode::Window);
  EXPECT_EQ(replay.headless.replayPath, "a.replay");

  // Repeated `--trace` and `--screenshot` options add up in the order given, unlike the options
  // that may stand only once. The two traces give PlayerY, Birds[3] and timer1. A screenshot
  // splits at its first colon, so `0:x:y.png` means tick 0 and the path `x:y.png`.
  CommandLine h = Parse(
      "--headless --replay a.replay --ticks 500 --trace PlayerY,Birds[3] --events "
      "--trace timer1 --dump --screenshot 10:menu.png --screenshot 0:x:y.png "
      "--record b.replay");
  EXPECT_EQ(h.mode, Mode::Headless);
  const HeadlessOptions& o = h.headless;
  EXPECT_EQ(o.replayPath, "a.replay");
  EXPECT_EQ(o.recordPath, "b.replay");
  // An ASSERT, because reading an empty optional on the next line would be undefined; the size
  // checks below guard their indexes in the same way.
  ASSERT_TRUE(o.ticks.has_value());
  EXPECT_EQ(*o.ticks, 500u);
  ASSERT_EQ(o.trace.size(), 3u);
  EXPECT_EQ(o.trace[1].name(), "Birds[3]");
  EXPECT_EQ(o.trace[2].name(), "timer1");
  EXPECT_TRUE(o.events);
  EXPECT_TRUE(o.dump);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].tick, 10u);
  EXPECT_EQ(o.screenshots[0].path, "menu.png");
  EXPECT_EQ(o.screenshots[1].tick, 0u);
  EXPECT_EQ(o.screenshots[1].path, "x:y.png");

  // The options may stand in any of these orders: here a folder comes before `--headless` and
  // another after the replay.
  CommandLine folders = Parse("--data /opt/d --headless --replay a --user-dir u");
  EXPECT_EQ(folders.mode, Mode::Headless);
  EXPECT_EQ(folders.dataFolder, "/opt/d");
  EXPECT_EQ(folders.userFolder, "u");
  EXPECT_EQ(Parse("--user-dir u").mode, Mode::Window) << "folders go with window play too";
  EXPECT_EQ(Parse("").headless.present, platform::PresentPath::Automatic);
  EXPECT_EQ(Parse("--renderer surface").headless.present, platform::PresentPath::Surface);
  CommandLine gpu = Parse("--replay a.replay --renderer gpu");
  EXPECT_EQ(gpu.mode, Mode::Window);
  EXPECT_EQ(gpu.headless.present, platform::PresentPath::Gpu);

  // The language, in every mode; the window's size and full screen.
  EXPECT_EQ(Parse("--lang en").headless.language, present::Language::English);
  EXPECT_EQ(Parse("--headless --replay a --lang cs").headless.language, present::Language::Czech);
  EXPECT_EQ(Parse("--help --lang en").headless.language, present::Language::English)
      << "the help in the language asked for";
  CommandLine sized = Parse("--scale 3 --fullscreen --replay a");
  EXPECT_EQ(sized.mode, Mode::Window);
  EXPECT_EQ(WindowSetupFrom(sized.headless).scale, 3);
  EXPECT_TRUE(WindowSetupFrom(sized.headless).fullScreen);
  EXPECT_FALSE(WindowSetupFrom(Parse("--window").headless).fullScreen);
  const platform::WindowSetup plain = WindowSetupFrom(Parse("").headless);
  EXPECT_EQ(plain.scale, 0) << "the largest that fits";
  EXPECT_FALSE(plain.fullScreen);
  EXPECT_EQ(plain.scaling, platform::FullscreenScaling::Sharp);

  // Options not given stay unset instead of taking a default, so that WindowOptionsFor can tell
  // "not asked for" from a choice and use the settings there.
  CommandLine bare = Parse("--headless --replay a");
  EXPECT_FALSE(bare.headless.language) << "no --lang: none, whatever the locale";
  EXPECT_FALSE(bare.dataFolder || bare.userFolder);
  EXPECT_FALSE(bare.headless.ticks.has_value());
  EXPECT_TRUE(bare.headless.trace.empty());
  EXPECT_FALSE(bare.headless.events || bare.headless.dump);
}

// The rows run against one settings file. The empty command line must give the file's values, and
// the second row must override language, scale and full screen, each with a value that differs
// from the file's.
TEST(CommandLine, TheWindowStartsFromTheSettingsWithTheCommandLineOverThem) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "window_options_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "settings.ini";
  {
    std::ofstream out(file);
    out << "[settings]\nlanguage=en\nfullscreen=on\nscale=2\nscaling=fit\n";
  }
  // If the file were not understood, the rows below would fail for a reason that has nothing to do
  // with the command line.
  ASSERT_EQ(LoadSettings(file).language, present::Language::English) << "the fixture's format";
  const level::DataPaths paths;
  struct Row {
    std::string args;
    present::Language language;
    int32_t scale;
    bool fullScreen;
  };
  const Row rows[] = {
      {"", present::Language::English, 2, true},
      {"--lang cs --scale 3 --window", present::Language::Czech, 3, false},
  };
  for (const Row& row : rows) {
    const SessionOptions options = WindowOptionsFor(Parse(row.args).headless, paths, file);
    EXPECT_EQ(options.language, row.language) << row.args;
    EXPECT_EQ(options.window.scale, row.scale) << row.args;
    EXPECT_EQ(options.window.fullScreen, row.fullScreen) << row.args;
    // The override reaches the settings held by the session as well as the window, so `--window`
    // turns off the file's `fullscreen=on` in both.
    EXPECT_EQ(options.settings.fullScreen, row.fullScreen)
        << row.args << ": shown as the window is";
    // Neither row names a scaling, so the file's value stays in both.
    EXPECT_EQ(options.window.scaling, platform::FullscreenScaling::Fit) << row.args;
    EXPECT_EQ(options.settingsFile, file);
  }
  std::filesystem::remove_all(folder);
}

TEST(CommandLine, RefusesBadArguments) {
  // Each row should break one rule only, or a broken check could hide behind another. The long
  // tick count is larger than 64 bits can hold. `PlayerY,` ends in an empty name, while `5:` lacks
  // the path and `:a.png` the tick. `dir/../same` is the same file as `same` once the path is
  // simplified, so a recording can't overwrite the replay being read.
  const std::string rows[] = {
      "--headless",                         // no replay
      "--headless --record b",              //
      "--replay",                           // value missing
      "--headless --replay a --ticks",      //
      "--headless --replay a --ticks -1",   //
      "--headless --replay a --ticks 1e3",  //
      "--headless --replay a --ticks 99999999999999999999",
      "--headless --replay a --ticks 5 --ticks 6",      //
      "--headless --replay a --trace Nothing",          //
      "--headless --replay a --trace Birds[256]",       //
      "--headless --replay a --trace PlayerY,",         //
      "--headless --replay a --screenshot 5",           //
      "--headless --replay a --screenshot 5:",          //
      "--headless --replay a --screenshot x:a.png",     //
      "--headless --replay a --screenshot :a.png",      //
      "--headless --headless --replay a",               //
      "--replay a --replay b",                          //
      "--record a --record b",                          //
      "--replay a --dump",                              // headless only
      "--ticks 5",                                      //
      "--events",                                       //
      "--screenshot 1:a.png",                           //
      "--headless --replay same --record same",         //
      "--headless --replay dir/../same --record same",  //
      "--data",                                         //
      "--data a --data b",                              //
      "--user-dir a --user-dir b",                      //
      "--renderer",                                     // value missing
      "--renderer opengl",                              //
      "--renderer gpu --renderer surface",              //
      "--headless --replay a --renderer surface",       // window only
      "--lang",                                         // value missing
      "--lang de",                                      //
      "--lang EN",                                      //
      "--lang cs --lang en",                            //
      "--scale",                                        //
      "--scale 0",                                      //
      "--scale 9",                                      // above kMaxWindowScale
      "--scale 17",                                     //
      "--scale 1.5",                                    //
      "--scale 2 --scale 3",                            //
      "--fullscreen --window",                          //
      "--fullscreen --fullscreen",                      //
      "--headless --replay a --scale 2",                // window only
      "--headless --replay a --fullscreen",             //
      "--headless --replay a --window",                 //
      "replay.txt",                                     //
  };
  for (const std::string& args : rows) {
    // The type matters: another exception, or none, fails the row.
    EXPECT_THROW(Parse(args), std::invalid_argument) << args;
  }
}

}  // namespace
}  // namespace shell
