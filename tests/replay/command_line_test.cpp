/*
 * Checks how a list of arguments becomes a CommandLine, and how a list that breaks the rules is
 * refused. Parse splits a string at spaces and hands the words to ParseCommandLine; tests that
 * need exact words call ParseCommandLine themselves. The result's headless part carries options
 * for window runs too, and shell::WindowSetupFrom and shell::WindowOptionsFor turn it into what
 * the window starts with. Refusals must arrive as std::invalid_argument, whose text is then
 * searched or compared. The last two tests walk the table from Options(), so an option added there
 * is checked without a row of its own.
 */
#include "replay/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/session.h"
#include "shell/settings.h"

namespace replay {
namespace {

// There is no quoting: a space always ends a word, so an argument that is empty or holds a space
// cannot be written this way and needs a direct call to ParseCommandLine. Parse("") passes an
// empty list.
CommandLine Parse(const std::string& args) {
  std::vector<std::string> list;
  std::string word;
  // The added space ends the last word, which would otherwise never be pushed: "--scale 3" gives
  // "--scale" and "3".
  for (char c : args + " ") {
    if (c == ' ') {
      // Leading or doubled spaces produce no empty arguments.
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
  // The unknown --bogus stands before --help and still does not cause a refusal.
  EXPECT_EQ(Parse("--replay x --bogus --help").mode, Mode::Help) << "--help wins where it stands";
  EXPECT_EQ(Parse("--version").mode, Mode::Version);

  CommandLine record = Parse("--record r.replay");
  EXPECT_EQ(record.mode, Mode::Window);
  // Window runs keep their replay and record paths in the headless part too, so both modes read
  // them from the same place.
  EXPECT_EQ(record.headless.recordPath, "r.replay");
  EXPECT_TRUE(record.headless.replayPath.empty());
  CommandLine replay = Parse("--replay a.replay");
  EXPECT_EQ(replay.mode, Mode::Window);
  EXPECT_EQ(replay.headless.replayPath, "a.replay");

  // A repeated --trace adds to the list instead of replacing it: two fields from the comma list
  // and one from the second --trace make three, in the order given. --screenshot collects in the
  // same way.
  CommandLine h = Parse(
      "--headless --replay a.replay --ticks 500 --trace PlayerY,Birds[3] --events "
      "--trace timer1 --dump --screenshot 10:menu.png --screenshot 0:x:y.png "
      "--record b.replay");
  EXPECT_EQ(h.mode, Mode::Headless);
  const HeadlessOptions& o = h.headless;
  EXPECT_EQ(o.replayPath, "a.replay");
  EXPECT_EQ(o.recordPath, "b.replay");
  // Fatal on purpose: reading an empty optional on the next line would be undefined. The size
  // checks below guard the indexing for the same reason.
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
  // Only the first colon separates tick from path, so "0:x:y.png" is tick 0 and the path
  // "x:y.png". Tick 0 is a valid tick.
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
  EXPECT_EQ(Parse("--lang de").headless.language, present::Language::German);
  // Here --lang follows --help, so the arguments after --help still count towards the result.
  EXPECT_EQ(Parse("--help --lang en").headless.language, present::Language::English)
      << "the help in the language asked for";
  CommandLine sized = Parse("--scale 3 --fullscreen --replay a");
  EXPECT_EQ(sized.mode, Mode::Window);
  EXPECT_EQ(shell::WindowSetupFrom(sized.headless).scale, 3);
  EXPECT_TRUE(shell::WindowSetupFrom(sized.headless).fullScreen);
  EXPECT_FALSE(shell::WindowSetupFrom(Parse("--window").headless).fullScreen);
  const platform::WindowSetup plain = shell::WindowSetupFrom(Parse("").headless);
  // Zero cannot be typed, since --scale starts at 1, so it is free to mean that no scale was
  // given.
  EXPECT_EQ(plain.scale, 0) << "the largest that fits";
  EXPECT_FALSE(plain.fullScreen);
  EXPECT_EQ(plain.scaling, platform::FullscreenScaling::Sharp);

  // --edit takes a layout when the next argument is not an option.
  struct EditRow {
    std::string args;
    std::string layout;
  };
  const EditRow edits[] = {
      {"--edit", ""},
      {"--edit my.ini", "my.ini"},
      {"--edit --lang en", ""},
      {"--lang en --edit levels/souradnice3.ini --scale 2", "levels/souradnice3.ini"},
  };
  for (const EditRow& row : edits) {
    const CommandLine edit = Parse(row.args);
    EXPECT_EQ(edit.mode, Mode::Window) << row.args;
    // The editor is a flag beside the mode, which stays Window. The flag tells "--edit" without a
    // layout from a run without --edit, as the layout is empty there.
    EXPECT_TRUE(edit.edit) << row.args;
    EXPECT_EQ(edit.editLayout, row.layout) << row.args;
  }
  EXPECT_FALSE(Parse("--lang en").edit);

  CommandLine bare = Parse("--headless --replay a");
  // The language is optional so that "not given" stays distinct from each real language; the
  // settings file's language can then stand when the window starts.
  EXPECT_FALSE(bare.headless.language) << "no --lang: none, whatever the locale";
  EXPECT_FALSE(bare.dataFolder || bare.userFolder);
  EXPECT_FALSE(bare.headless.ticks.has_value());
  EXPECT_TRUE(bare.headless.trace.empty());
  EXPECT_FALSE(bare.headless.events || bare.headless.dump);
}

// The file sets four values and the rows check them twice: with no arguments all four come
// through, and with three arguments only those three change, leaving the scaling from the file.
TEST(CommandLine, TheWindowStartsFromTheSettingsWithTheCommandLineOverThem) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "window_options_test";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "settings.ini";
  {
    // The inner block closes the stream, so the text is in the file before LoadSettings reads it.
    std::ofstream out(file);
    out << "[settings]\nlanguage=en\nfullscreen=on\nscale=2\nscaling=fit\n";
  }
  // Stops here if the file is not understood; the rows below would otherwise fail for a reason
  // that has nothing to do with the command line.
  ASSERT_EQ(shell::LoadSettings(file).language, present::Language::English)
      << "the fixture's format";
  const level::DataPaths paths;
  struct Row {
    std::string args;
    present::Language language;
    int32_t scale;
    bool fullScreen;
  };
  // The second row turns every value around: en becomes cs, 2 becomes 3, and fullscreen=on gives
  // way to --window. An explicit --window must therefore differ from giving neither window option.
  const Row rows[] = {
      {"", present::Language::English, 2, true},
      {"--lang cs --scale 3 --window", present::Language::Czech, 3, false},
  };
  for (const Row& row : rows) {
    const shell::SessionOptions options =
        shell::WindowOptionsFor(Parse(row.args).headless, paths, file);
    EXPECT_EQ(options.language, row.language) << row.args;
    EXPECT_EQ(options.window.scale, row.scale) << row.args;
    EXPECT_EQ(options.window.fullScreen, row.fullScreen) << row.args;
    // Full screen is held twice, for the window and for the settings, and the command line has to
    // reach both copies.
    EXPECT_EQ(options.settings.fullScreen, row.fullScreen)
        << row.args << ": shown as the window is";
    EXPECT_EQ(options.window.scaling, platform::FullscreenScaling::Fit) << row.args;
    EXPECT_EQ(options.settingsFile, file);
  }
  // A fatal failure above skips this, but a folder left behind does no harm: create_directories
  // accepts it and the stream overwrites the file.
  std::filesystem::remove_all(folder);
}

TEST(CommandLine, RefusesBadArguments) {
  // Each row should break one rule only, or it could pass for the wrong reason. Some sit just past
  // an edge: 99999999999999999999 does not fit 64 bits, "PlayerY," ends in an empty field name,
  // and "dir/../same" names the same file as "same", so comparing the paths as plain text would
  // miss it.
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
      "--edit a.ini b.ini",                             // one layout
      "--edit --edit",                                  //
      "--edit --replay a",                              // the editor plays no replay
      "--record a --edit",                              //
      "--headless --replay a --edit",                   // window only
  };
  for (const std::string& args : rows) {
    // The type matters: std::out_of_range, which the standard number conversions throw on
    // overflow, is not a std::invalid_argument and would fail the row.
    EXPECT_THROW(Parse(args), std::invalid_argument) << args;
  }
}

// What the user typed comes back in the message escaped: an argument is bytes like a file's.
TEST(CommandLine, ARefusedArgumentIsShownEscaped) {
  // Every row needs an \x1b, because the check below looks for its escaped form, and the offending
  // word comes last, where args.back() finds it. A hex escape takes in all hex digits that follow,
  // so the character after \x1b must not be one.
  const std::vector<std::string> rows[] = {
      {"x\x1b[31mRED\x07"},
      {"--lang", "\x1b]0;title\x07"},
      {"--scale", "\x1b[2J"},
      {"--headless", "--replay", "a", "--trace", "Player\x1bY"},
      {"--headless", "--replay", "a", "--screenshot", "\x1b:a.png"},
  };
  for (const std::vector<std::string>& args : rows) {
    try {
      ParseCommandLine(args);
      // Reached only when nothing was thrown. It records the failure and lets the remaining rows
      // run.
      ADD_FAILURE() << args.back() << " was taken";
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      // The two checks work together: no raw control byte may remain, and the four characters \x1b
      // must appear, so a message that merely dropped the bytes would fail.
      EXPECT_EQ(message.find_first_of("\x1b\x07"), std::string::npos) << message;
      EXPECT_NE(message.find("\\x1b"), std::string::npos) << message;
    }
  }
}

// The messages a user reads name the option and say what it needs.
TEST(CommandLine, SaysWhatIsWrong) {
  // Order on the line must not matter: --scale is refused although --headless comes after it, and
  // "--window --fullscreen" gets the message that names --fullscreen first.
  const std::pair<std::string, std::string> rows[] = {
      {"--lang fr", "--lang needs cs, en or de, not 'fr'"},
      {"--scale 0", "--scale needs a whole number from 1 to 8, not '0'"},
      {"--renderer opengl", "--renderer needs gpu or surface, not 'opengl'"},
      {"--headless --replay a --ticks x", "--ticks needs a whole number, not 'x'"},
      {"--headless --replay a --screenshot 5", "--screenshot needs N:PATH, not '5'"},
      {"--data", "--data needs a value"},
      {"--user-dir u --user-dir v", "--user-dir is given twice"},
      {"--window --fullscreen", "--fullscreen and --window: give one of them once"},
      {"--headless", "--headless needs --replay FILE"},
      {"--replay a --scale 2 --headless", "--scale works only in the window"},
      {"--replay a --dump", "--dump works only with --headless"},
      {"--headless --replay a --record a", "--record would overwrite the file that --replay reads"},
      {"-x", "unknown argument '-x'"},
  };
  for (const auto& [args, message] : rows) {
    try {
      Parse(args);
      ADD_FAILURE() << args << " was taken";
    } catch (const std::invalid_argument& e) {
      // Compares the whole text, not pointers, because one side is a std::string. Any change of
      // wording has to be made here too.
      EXPECT_EQ(e.what(), message) << args;
    }
  }
}

// Every option of the table is taken where its modes allow it, with a value of its kind, and
// refused where they do not; one that may not repeat is refused the second time.
TEST(CommandLine, EveryOptionKeepsToItsModes) {
  // Gives the words that follow an option's name, none for an option without a value. One sample
  // serves all options of a kind, so it must suit each: "2" has to be valid for --scale as well as
  // --ticks.
  const auto sample = [](OptionValue value) -> std::vector<std::string> {
    switch (value) {
      case OptionValue::None:
        return {};
      case OptionValue::File:
        return {"f.replay"};
      case OptionValue::OptionalFile:
        return {"layout.ini"};
      case OptionValue::Folder:
        return {"dir"};
      case OptionValue::Count:
        return {"2"};
      case OptionValue::Renderer:
        return {"gpu"};
      case OptionValue::Language:
        return {"de"};
      case OptionValue::Fields:
        return {"PlayerY"};
      case OptionValue::Shot:
        return {"1:a.png"};
    }
    // A kind without a case above ends here with no value, and an option that requires one then
    // fails the no-throw check.
    return {};
  };
  // The shortest valid headless run, since --headless is refused without --replay.
  const std::vector<std::string> headlessRun = {"--headless", "--replay", "a.replay"};
  for (const Option& option : Options()) {
    std::vector<std::string> given = {std::string(option.name)};
    for (const std::string& value : sample(option.value)) {
      given.push_back(value);
    }
    for (const bool headless : {false, true}) {
      std::vector<std::string> once = headless ? headlessRun : std::vector<std::string>();
      // The headless base already holds these two, and adding them again would be refused as a
      // repeat.
      if (!headless || (option.name != "--headless" && option.name != "--replay")) {
        once.insert(once.end(), given.begin(), given.end());
      }
      // Past the first two cases, an option belongs to one mode, and the comparison matches it
      // with the run. For a headless-only option it is true == true headless and true == false in
      // the window; for a window-only one, false == true and false == false.
      const bool allowed = option.modes == OptionModes::Alone ||
                           option.modes == OptionModes::Every ||
                           (option.modes == OptionModes::Headless) == headless;
      const std::string where = std::string(option.name) + (headless ? " headless" : " window");
      if (!allowed) {
        EXPECT_THROW(ParseCommandLine(once), std::invalid_argument) << where;
        continue;
      }
      EXPECT_NO_THROW(ParseCommandLine(once)) << where;
      if (!option.repeats) {
        // Repeats the name together with its value, so the refusal cannot come from a missing
        // value.
        std::vector<std::string> twice = once;
        twice.insert(twice.end(), given.begin(), given.end());
        EXPECT_THROW(ParseCommandLine(twice), std::invalid_argument) << where << " twice";
      }
    }
  }
}

// --help in every language: every option of the table, and nothing wider than a terminal.
TEST(Help, ListsEveryOptionInEveryLanguage) {
  std::vector<std::string> texts;
  for (const present::LanguageInfo& info : present::kLanguages) {
    const std::string text = UsageText(info.language);
    ASSERT_FALSE(text.empty());
    // The line loop below stops at the last newline, so text after it would go unmeasured.
    EXPECT_EQ(text.back(), '\n');
    for (const Option& option : Options()) {
      // The space or newline required after the name keeps a longer option that begins alike from
      // counting as this one.
      const std::string head = "  " + std::string(option.name);
      const std::string shortHead =
          "  " + std::string(option.shortName) + ", " + std::string(option.name);
      EXPECT_TRUE(text.find(head + ' ') != std::string::npos ||
                  text.find(head + '\n') != std::string::npos ||
                  (!option.shortName.empty() && text.find(shortHead) != std::string::npos))
          << info.code << " lacks " << option.name;
    }
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      const std::string line = text.substr(start, end - start);
      size_t columns = 0;
      for (const char c : line) {
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes, whose top bits are
        // 10. "á" is C3 A1: C3 counts, A1 does not, which makes one column.
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
      }
      EXPECT_LE(columns, 80u) << info.code << ": " << line;
      EXPECT_TRUE(line.empty() || line.back() != ' ') << info.code << ": '" << line << "'";
      start = end + 1;
    }
    texts.push_back(text);
  }
  EXPECT_NE(UsageText(present::Language::German).find("--lang cs|en|de"), std::string::npos)
      << "--lang lists the codes of every language";
  // The texts were stored in the order of kLanguages, so one index serves both. Each is compared
  // with the first language only, which catches a language that falls back to it.
  for (size_t i = 1; i < texts.size(); ++i) {
    EXPECT_NE(texts[i], texts[0]) << present::kLanguages[i].code << " speaks its own language";
  }
}

}  // namespace
}  // namespace replay
