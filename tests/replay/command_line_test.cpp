/*
 * Checks how program arguments become a CommandLine: a mode, two folders and a set of options,
 * with std::invalid_argument for whatever is refused. Most cases go through Parse, which splits a
 * readable line into the list the parser takes. One test follows the options a step further, to
 * where they are laid over a settings file for the window. The last one looks at the text of a
 * refusal instead of just its type.
 */
#include "replay/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/session.h"
#include "shell/settings.h"

namespace shell {
namespace {

// Splits at spaces and knows no quotes, so an argument that contains a space cannot be written
// this way.
CommandLine Parse(const std::string& args) {
  std::vector<std::string> list;
  std::string word;
  // The added space ends the last word; without it, the final argument would be lost.
  for (char c : args + " ") {
    if (c == ' ') {
      // Skips empty words, so an empty line gives an empty list and doubled spaces add no empty
      // arguments.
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
  // The unknown option stands before --help and still must not throw: the request for help counts
  // more than errors around it.
  EXPECT_EQ(Parse("--replay x --bogus --help").mode, Mode::Help) << "--help wins where it stands";
  EXPECT_EQ(Parse("--version").mode, Mode::Version);

  CommandLine record = Parse("--record r.replay");
  EXPECT_EQ(record.mode, Mode::Window);
  EXPECT_EQ(record.headless.recordPath, "r.replay");
  EXPECT_TRUE(record.headless.replayPath.empty());
  CommandLine replay = Parse("--replay a.replay");
  EXPECT_EQ(replay.mode, Mode::Window);
  EXPECT_EQ(replay.headless.replayPath, "a.replay");

  // --trace may be repeated and its lists are joined in order: two names and then one make three.
  // A screenshot is split at its first colon, so "0:x:y.png" means tick 0 and the path "x:y.png".
  CommandLine h = Parse(
      "--headless --replay a.replay --ticks 500 --trace PlayerY,Birds[3] --events "
      "--trace timer1 --dump --screenshot 10:menu.png --screenshot 0:x:y.png "
      "--record b.replay");
  EXPECT_EQ(h.mode, Mode::Headless);
  const HeadlessOptions& o = h.headless;
  EXPECT_EQ(o.replayPath, "a.replay");
  EXPECT_EQ(o.recordPath, "b.replay");
  // An assertion rather than an expectation, since the next line reads the optional; the size
  // checks below protect the indexing in the same way.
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
  // Parsing goes on after --help, so an option behind it still takes effect.
  EXPECT_EQ(Parse("--help --lang en").headless.language, present::Language::English)
      << "the help in the language asked for";
  CommandLine sized = Parse("--scale 3 --fullscreen --replay a");
  EXPECT_EQ(sized.mode, Mode::Window);
  EXPECT_EQ(WindowSetupFrom(sized.headless).scale, 3);
  EXPECT_TRUE(WindowSetupFrom(sized.headless).fullScreen);
  EXPECT_FALSE(WindowSetupFrom(Parse("--window").headless).fullScreen);
  // With no options, scale 0 stands for no size asked for, which is distinct from the accepted
  // values, as --scale 0 is refused.
  const platform::WindowSetup plain = WindowSetupFrom(Parse("").headless);
  EXPECT_EQ(plain.scale, 0) << "the largest that fits";
  EXPECT_FALSE(plain.fullScreen);
  EXPECT_EQ(plain.scaling, platform::FullscreenScaling::Sharp);

  CommandLine bare = Parse("--headless --replay a");
  // The language stays empty instead of falling back to a default, so later code can tell that the
  // settings or the locale may decide.
  EXPECT_FALSE(bare.headless.language) << "no --lang: none, whatever the locale";
  EXPECT_FALSE(bare.dataFolder || bare.userFolder);
  EXPECT_FALSE(bare.headless.ticks.has_value());
  EXPECT_TRUE(bare.headless.trace.empty());
  EXPECT_FALSE(bare.headless.events || bare.headless.dump);
}

TEST(CommandLine, TheWindowStartsFromTheSettingsWithTheCommandLineOverThem) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "window_options_test";
  // A folder left by an earlier run does no harm: create_directories accepts it, and opening the
  // file for output empties it.
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "settings.ini";
  {
    // The inner block closes the stream, which writes the contents out before LoadSettings reads
    // them.
    std::ofstream out(file);
    out << "[settings]\nlanguage=en\nfullscreen=on\nscale=2\nscaling=fit\n";
  }
  // Proves that the file was understood before the rows rely on it; otherwise a mistake in the
  // fixture would look like a wrong precedence.
  ASSERT_EQ(LoadSettings(file).language, present::Language::English) << "the fixture's format";
  const level::DataPaths paths;
  struct Row {
    std::string args;
    present::Language language;
    int32_t scale;
    bool fullScreen;
  };
  // The first row passes nothing and must get the file's values. The second contradicts language,
  // scale and full screen at once, with --window turning off the file's fullscreen=on. Neither row
  // mentions scaling, so the file's "fit" holds in both.
  const Row rows[] = {
      {"", present::Language::English, 2, true},
      {"--lang cs --scale 3 --window", present::Language::Czech, 3, false},
  };
  for (const Row& row : rows) {
    const SessionOptions options = WindowOptionsFor(Parse(row.args).headless, paths, file);
    EXPECT_EQ(options.language, row.language) << row.args;
    EXPECT_EQ(options.window.scale, row.scale) << row.args;
    EXPECT_EQ(options.window.fullScreen, row.fullScreen) << row.args;
    // The copy of the settings has to follow the command line too, or a settings display would
    // disagree with the window.
    EXPECT_EQ(options.settings.fullScreen, row.fullScreen)
        << row.args << ": shown as the window is";
    EXPECT_EQ(options.window.scaling, platform::FullscreenScaling::Fit) << row.args;
    EXPECT_EQ(options.settingsFile, file);
  }
  std::filesystem::remove_all(folder);
}

TEST(CommandLine, RefusesBadArguments) {
  // The rows cover missing values, malformed numbers, repeated options and options that do not fit
  // the mode. The long row of nines is above the 64-bit limit, a trailing comma leaves an empty
  // trace name, and "dir/../same" is the same file as "same", so recording would overwrite the
  // replay being read.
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
      "--lang fr",                                      //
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
    // Names the exact type, so an exception of another kind, such as std::out_of_range from a
    // number conversion, fails as well.
    EXPECT_THROW(Parse(args), std::invalid_argument) << args;
  }
}

// What the user typed comes back in the message escaped: an argument is bytes like a file's.
TEST(CommandLine, ARefusedArgumentIsShownEscaped) {
  // Every row carries the escape byte 0x1b, in a different place: an unknown word, a language, a
  // scale, a trace name and the tick of a screenshot. Each of these has to escape what it quotes.
  const std::vector<std::string> rows[] = {
      {"x\x1b[31mRED\x07"},
      {"--lang", "\x1b]0;title\x07"},
      {"--scale", "\x1b[2J"},
      {"--headless", "--replay", "a", "--trace", "Player\x1bY"},
      {"--headless", "--replay", "a", "--screenshot", "\x1b:a.png"},
  };
  for (const std::vector<std::string>& args : rows) {
    // Caught by hand because the message is needed, which EXPECT_THROW does not hand over. The
    // failure after the call reports arguments that were accepted.
    try {
      ParseCommandLine(args);
      ADD_FAILURE() << args.back() << " was taken";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find_first_of("\x1b\x07"), std::string::npos) << message;
      // The byte must appear as the four visible characters \x1b. Together with the check above,
      // this rules out a message that merely drops the argument or its control bytes.
      EXPECT_NE(message.find("\\x1b"), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace shell
