/*
 * Checks that player settings survive the trip to a settings file and back, and that a change
 * reaches the code waiting for it. The file tests work in a temporary folder: they write or damage
 * a file, save through SaveSettings or a SettingsKeeper, and compare what LoadSettings gives with
 * a whole Settings value. The later tests need no file: they parse text directly, walk the table
 * of settings by its step, show and same functions, and check key names, key swaps and the
 * key-to-state assignments. Changed() is the common sample, and its distance from the defaults is
 * what makes a lost or reset value visible.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/input_rule.h"
#include "tests/level/temp_dir.h"

namespace {

using present::Language;
using shell::Action;
using shell::KeyBindings;
using shell::Settings;

// Each field set here differs from its default (sound on, volume 100, windowed, scale 0, Sharp,
// hint on, no language). A setting that is not written or not read therefore shows up as a
// mismatch instead of passing by luck.
Settings Changed() {
  Settings s;
  s.language = Language::English;
  s.sound = false;
  s.volume = 30;
  s.fullScreen = true;
  s.windowScale = 3;
  s.scaling = platform::FullscreenScaling::Fit;
  // The slots go left, right, jump, crouch, throw, the order in which the [keys] section of the
  // parser test lists them.
  s.keys = {'A', 'D', 'W', 'S', 'F'};
  s.hint = false;
  return s;
}

class SettingsFile : public level_test::InTempDir {};

TEST_F(SettingsFile, WhatIsSavedLoadsBackTheSame) {
  Settings czechAuto;
  czechAuto.language = Language::Czech;
  // These are key codes, not characters: 97 is also the letter 'a' in ASCII and 123 is '{', so a
  // writer that treated the codes as text would fail here.
  czechAuto.keys = {100 - 3, 'P', 'Q', '7', 123};  // keypad 1, P, Q, 7, F12
  for (const Settings& s : {Settings{}, Changed(), czechAuto, shell::HeadlessSettings()}) {
    const std::filesystem::path file = At("config/scrollin/settings.ini");
    // A save keeps lines already in the file, so a leftover from the round before could hide a
    // setting that was not written. Removing a file that is not there is no error, which the first
    // round relies on.
    std::filesystem::remove(file);
    ASSERT_TRUE(shell::SaveSettings(file, s));
    EXPECT_EQ(shell::LoadSettings(file), s) << ReadText(file);
  }
}

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsItIsHanded) {
  // Without a second argument the fallback is a plain Settings{}; with one, that value comes back
  // whole.
  EXPECT_EQ(shell::LoadSettings(At("none.ini")), Settings{});
  EXPECT_EQ(shell::LoadSettings(At("none.ini"), shell::HeadlessSettings()),
            shell::HeadlessSettings());
}

TEST_F(SettingsFile, ASaveKeepsThePlayersOwnLinesAndLeavesNoTemporaryFile) {
  const std::filesystem::path file = At("settings.ini");
  // The sample has CRLF line ends, a comment, a key the settings do not have (future) and a
  // foreign section. Only volume is both present and changed, from 50 to 30.
  WriteText(file,
            "; my "
            "notes\r\n[settings]\r\nvolume=50\r\nfuture=1\r\n[other]\r\nx=y\r\n");
  ASSERT_TRUE(shell::SaveSettings(file, Changed()));
  const std::string text = ReadText(file);
  EXPECT_NE(text.find("; my notes\r\n"), std::string::npos) << text;
  // The value is replaced on a line that still ends in CRLF, so the file's own line ends are kept.
  EXPECT_NE(text.find("volume=30\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("future=1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[other]\r\nx=y\r\n"), std::string::npos) << text;
  EXPECT_EQ(shell::LoadSettings(file), Changed());
  // The listing names everything in the folder, so a temporary file left beside the settings would
  // make it longer.
  EXPECT_EQ(Listing(dir_), "settings.ini");
}

TEST_F(SettingsFile, ASaveThatCannotReplaceTheFileChangesNothing) {
  // A folder where the file should be: neither read nor replaced.
  std::filesystem::create_directories(At("settings.ini/inside"));
  // The inner folder makes settings.ini a folder that is not empty, so neither a plain remove nor
  // a rename onto it can succeed.
  EXPECT_FALSE(shell::SaveSettings(At("settings.ini"), Changed()));
  EXPECT_TRUE(std::filesystem::is_directory(At("settings.ini/inside")));
  EXPECT_EQ(Listing(dir_), "settings.ini");
  // A file where the folder should be.
  WriteText(At("plain"), "x");
  // The parent of the settings file is itself a plain file here, so the folder cannot be made and
  // the save must fail before anything is written.
  EXPECT_FALSE(shell::SaveSettings(At("plain/settings.ini"), Changed()));
  EXPECT_EQ(ReadText(At("plain")), "x");
}

// Two copies of the game running at once, each with the settings it read at
// its start: their changes, written in turn, all stay in the file.
TEST_F(SettingsFile, TwoRunningGamesKeepEachOthersChanges) {
  const std::filesystem::path file = At("config/scrollin/settings.ini");
  WriteText(file, "; mine\n[settings]\nvolume=80\n");
  // Both games start from the same reading, volume 80 and hint on, and each keeps it as the base
  // that its later changes are measured against.
  const Settings first = shell::LoadSettings(file);
  const Settings second = shell::LoadSettings(file);

  Settings firstNow = first;
  firstNow.volume = 20;
  Settings secondNow = second;
  secondNow.hint = false;
  // With a third argument only the settings that differ between the two values are written, here
  // volume alone.
  ASSERT_TRUE(shell::SaveSettings(file, firstNow, first));
  // The second game still believes the volume is 80 while the file now says 20. Since 80 equals
  // its own base, volume is not written and the 20 survives.
  ASSERT_TRUE(shell::SaveSettings(file, secondNow, second));
  // The first changes again, after the second's write: still its own key only.
  Settings firstLater = firstNow;
  // The first game's copy still has the hint on, although the file now has it off. Its base must
  // be firstNow, the value of its last save: measured from there only the keys differ, so the hint
  // is left alone.
  firstLater.keys = {'A', 'D', 'W', 'S', 'F'};
  ASSERT_TRUE(shell::SaveSettings(file, firstLater, firstNow));

  Settings expected = first;
  expected.volume = 20;
  expected.hint = false;
  expected.keys = firstLater.keys;
  EXPECT_EQ(shell::LoadSettings(file), expected) << ReadText(file);
  EXPECT_NE(ReadText(file).find("; mine\n"), std::string::npos);
  EXPECT_EQ(Listing(At("config/scrollin")), "settings.ini");
}

// The action keys are written as one: choosing a key another action had swaps
// the two, and half a swap beside another game's keys would give one key to
// two actions.
TEST_F(SettingsFile, AChangedKeyWritesAllFiveKeys) {
  const std::filesystem::path file = At("settings.ini");
  WriteText(file, "[keys]\nleft=a\n");
  // The base is made by hand and not loaded, so it says left is H while the file says a, as if
  // another game had written that line in the meantime.
  Settings before;
  Settings now = before;
  shell::Bind(now.keys, Action::Left, 'L');  // right had L: it gets H
  ASSERT_TRUE(shell::SaveSettings(file, now, before));
  // Reading back must give left L, right H and the other three as they were, with nothing left of
  // the a that stood in the file.
  EXPECT_EQ(shell::LoadSettings(file).keys, now.keys) << ReadText(file);
}

TEST_F(SettingsFile, AChangeThatCannotBeKeptIsToldOnce) {
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* told;
  };
  WriteText(At("plain"), "x");
  // An empty path means there is no place for the settings at all; the second path runs through a
  // plain file, so its folder cannot be made. Each has its own wording.
  const Case cases[] = {
      {"no folder for the settings", {}, "cannot be kept: there is no folder for them"},
      {"an unwritable file", At("plain/settings.ini"), "could not be written to "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> said;
    // The keeper's callback refers to `said`, which is declared first and so outlives the keeper.
    shell::SettingsKeeper keeper(c.file,
                                 [&said](const std::string& line) { said.push_back(line); });
    Settings before;
    // Each round is a real change, 100 to 90, 90 to 80 and 80 to 70, so the keeper has three
    // failures to report and must speak of the first alone.
    for (int32_t volume : {90, 80, 70}) {
      Settings now = before;
      now.volume = volume;
      keeper.Keep(before, now);
      // The running settings move on although nothing was stored, as they do in a game that goes
      // on with a choice it cannot keep.
      before = now;
    }
    // This must be an ASSERT: said[0] below would read past the end of an empty list.
    ASSERT_EQ(said.size(), 1u) << c.name;
    EXPECT_NE(said[0].find(c.told), std::string::npos) << c.name << ": " << said[0];
  }
}

TEST_F(SettingsFile, TheFolderIsMadeAtTheFirstChangeForThePlayerAlone) {
  const std::filesystem::path file = At("home/.config/scrollin/settings.ini");
  // Any message at all fails the test, since a save into folders that do not exist yet has to work
  // silently.
  shell::SettingsKeeper keeper(file, [](const std::string& line) { FAIL() << line; });
  // Building the keeper must touch nothing on disk; the folders come with the first Keep.
  EXPECT_FALSE(std::filesystem::exists(At("home")));
  Settings now;
  now.sound = false;
  keeper.Keep(Settings{}, now);
  EXPECT_EQ(shell::LoadSettings(file), now);
  for (const char* folder : {"home", "home/.config", "home/.config/scrollin"}) {
    if (KeepsPermissionBits()) {
      // The comparison is exact, so a single group or other bit fails it. It covers all three
      // levels, because the upper folders are created by the same save as the last one.
      EXPECT_EQ(std::filesystem::status(At(folder)).permissions(),
                std::filesystem::perms::owner_all)
          << folder;
    }
  }
}

// Each damaged or hand-edited value falls back to its own default; the rest of
// the file counts.
TEST(ParseSettings, EachBadValueFallsBackAloneToItsDefault) {
  struct Row {
    const char* text;
    Settings expected;
  };
  const Settings base = Changed();
  // Builds an expected result as the base with one edit, so each row states just what its damaged
  // line should alter and everything else must still come from the text.
  auto with = [&base](auto change) {
    Settings s = base;
    change(s);
    return s;
  };
  // The text form of Changed(), value for value; the first row checks that the two agree before
  // the others alter one line each.
  const std::string good =
      "[settings]\nlanguage=en\nsound=off\nvolume=30\nfullscreen=on\nscale="
      "3\nscaling=fit\n"
      "hint=off\n[keys]\nleft=a\nright=d\njump=w\ncrouch=s\nthrow=f\n";
  // Swaps the first occurrence only. A `from` that is not in the text makes find return npos, and
  // replace then throws std::out_of_range, so a mistyped row cannot pass unnoticed.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const Settings defaults;
  // Some rows tell close rules apart. Volume 101 alone could be clamping, but -1 also gives 100,
  // so an out-of-range number takes the default. $1E is hexadecimal, 16 + 14 = 30, and so equals
  // the base. Names, values and spaces around the equals sign are read loosely, as LANGUAGE = CS
  // shows. A bad key resets one action, while right=a collides with left=a and resets all five.
  const std::pair<std::string, Settings> rows[] = {
      {good, base},
      {replaced("language=en", "language=fr"), with([](Settings& s) { s.language.reset(); })},
      {replaced("language=en", "LANGUAGE = CS"),
       with([](Settings& s) { s.language = Language::Czech; })},
      {replaced("sound=off", "sound=maybe"), with([](Settings& s) { s.sound = true; })},
      {replaced("sound=off", "sound=0"), base},
      {replaced("volume=30", "volume=101"), with([](Settings& s) { s.volume = 100; })},
      {replaced("volume=30", "volume=-1"), with([](Settings& s) { s.volume = 100; })},
      {replaced("volume=30", "volume=$1E"), base},
      {replaced("volume=30", "volume=99999999999999999999"),
       with([](Settings& s) { s.volume = 100; })},
      {replaced("fullscreen=on", "fullscreen="), with([](Settings& s) { s.fullScreen = false; })},
      {replaced("scale=3", "scale=auto"), with([](Settings& s) { s.windowScale = 0; })},
      {replaced("scale=3", "scale=0"), with([](Settings& s) { s.windowScale = 0; })},
      {replaced("scale=3", "scale=99"), with([](Settings& s) { s.windowScale = 0; })},
      {replaced("scaling=fit", "scaling=blurry"),
       with([](Settings& s) { s.scaling = platform::FullscreenScaling::Sharp; })},
      {replaced("hint=off", "hint=\x01\xff"), with([](Settings& s) { s.hint = true; })},
      // A key that is no key, or one of the fixed keys, is that action's
      // default alone.
      {replaced("left=a", "left=banana"), with([](Settings& s) { s.keys[0] = 'H'; })},
      {replaced("left=a", "left=m"), with([](Settings& s) { s.keys[0] = 'H'; })},
      {replaced("left=a", "left=up"), with([](Settings& s) { s.keys[0] = 'H'; })},
      {replaced("throw=f", "throw=kp5"), with([](Settings& s) { s.keys[4] = 101; })},
      // One key for two actions: all keys go back to the defaults.
      {replaced("right=d", "right=a"), with([](Settings& s) { s.keys = shell::kClassicKeys; })},
      {replaced("left=a", "left=w"), with([](Settings& s) { s.keys = shell::kClassicKeys; })},
      {"", defaults},
      {"\xef\xbb\xbf[SETTINGS]\r\nSound=Off", with([&defaults](Settings& s) {
         // This text names nothing but the sound, so the rest is expected from the defaults and
         // not from the base. It also starts with a UTF-8 byte order mark and has no final line
         // end, and neither may spoil the line.
         s = defaults;
         s.sound = false;
       })},
      {std::string("[settings]\nvolume=4\0"
                   "0\n",
                   22),
       with([&defaults](Settings& s) { s = defaults; })},
  };
  // The last text has a zero byte inside its volume and is built with an explicit length of 22,
  // since a plain C string would stop at that byte. The value must count as bad, neither 4 nor 40.
  for (const auto& [text, expected] : rows) {
    const Settings got = shell::ParseSettings(text);
    EXPECT_EQ(got, expected) << "file:\n" << text;
  }
}

// Every value the settings screen steps a setting to is written and read back as itself, is
// shown apart from the others in every language, and steps back to where it came from; a step
// touches its own setting alone and comes round to where it began.
TEST(SettingsList, EveryValueAStepReachesIsKeptAndShownApart) {
  const shell::SettingContext context{Language::English, 3};
  for (const shell::SettingInfo& info : shell::kSettings) {
    // A setting without a step function has no row of values to walk through.
    if (info.step == nullptr) {
      continue;
    }
    SCOPED_TRACE(std::string(info.key));
    const Settings start;
    std::vector<Settings> seen;
    Settings s = start;
    // The value is recorded before the step, so seen[0] is the default. The walk stops when the
    // setting is back there; the cap of 20 ends a step function that never comes round, and the
    // check after the loop then reports it.
    do {
      // Writing over an empty text means that whatever is read back came from this value alone.
      const std::optional<std::string> text = shell::SettingsFileText("", s);
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(shell::ParseSettings(*text), s) << *text;
      seen.push_back(s);
      info.step(s, 1, context);
      for (const shell::SettingInfo& other : shell::kSettings) {
        // Entries are told apart by their address in the table; every one but the stepped setting
        // must still equal the start.
        EXPECT_TRUE(&other == &info || other.same(s, start)) << "changed " << other.key;
      }
    } while (!info.same(s, start) && seen.size() < 20);
    EXPECT_TRUE(info.same(s, start)) << "the steps do not come round";
    // A step that does nothing would seem to come round at once, with just one value seen.
    EXPECT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i) {
      // The walk back starts at the second value, so stepping back from the default itself is not
      // tried.
      Settings back = seen[i];
      info.step(back, -1, context);
      EXPECT_TRUE(info.same(back, seen[i - 1])) << "step " << i << " back";
    }
    for (const present::LanguageInfo& language : present::kLanguages) {
      // A set drops repeats, so its size matches the number of values only if no two share a text
      // in that language.
      std::set<std::string> shown;
      for (const Settings& each : seen) {
        shown.insert(info.show(each, language.language, context));
      }
      EXPECT_EQ(shown.size(), seen.size()) << language.code;
    }
  }
}

TEST(SettingsAppliers, AChangeRunsWhatWasAddedForEachSettingThatDiffersInTheListsOrder) {
  shell::SettingsAppliers appliers;
  std::vector<std::string> ran;
  // Hint is added before Volume on purpose: the expected run has volume first, which shows that
  // the order of adding does not decide between settings.
  appliers.On(shell::Setting::Hint,
              [&ran](const Settings& now) { ran.push_back(now.hint ? "hint on" : "hint off"); });
  appliers.On(shell::Setting::Volume, [&ran](const Settings& now) {
    ran.push_back("volume " + std::to_string(now.volume));
  });
  appliers.On(shell::Setting::Volume, [&ran](const Settings&) { ran.push_back("volume again"); });
  appliers.On(shell::Setting::Keys, [&ran](const Settings&) { ran.push_back("keys"); });
  const Settings before;
  Settings now = before;
  now.hint = false;
  now.volume = 40;
  now.sound = false;  // nothing was added for it
  appliers.Changed(before, now);
  // The two volume entries run in the order they were added. Keys stays out because the keys are
  // equal before and after.
  EXPECT_EQ(ran, (std::vector<std::string>{"volume 40", "volume again", "hint off"}));
  ran.clear();
  appliers.Changed(now, now);
  EXPECT_TRUE(ran.empty());
}

TEST(KeyNames, EveryNamedKeyReadsBackFromItsToken) {
  int named = 0;
  for (int code = 0; code < 256; ++code) {
    const std::string_view token = shell::KeyToken(static_cast<uint8_t>(code));
    if (token.empty()) {
      // The rule goes one way only: a key without a name cannot be bound, but a named key may
      // still be refused.
      EXPECT_FALSE(shell::Bindable(static_cast<uint8_t>(code))) << code;
      continue;
    }
    ++named;
    EXPECT_EQ(shell::KeyOfToken(token), std::optional<uint8_t>(code)) << token;
    EXPECT_FALSE(shell::KeyLabel(static_cast<uint8_t>(code)).empty()) << token;
  }
  // Letters, digits, keypad digits, F1..F12, Enter, Esc, Space and the four
  // arrows.
  EXPECT_EQ(named, 26 + 10 + 10 + 12 + 7);
  // The lookup is exact about case. The empty token must find nothing, even though KeyToken
  // returns it for every unnamed code.
  EXPECT_EQ(shell::KeyOfToken("A"), std::nullopt);
  EXPECT_EQ(shell::KeyOfToken(""), std::nullopt);
  EXPECT_EQ(shell::KeyLabel('W'), "W");
  EXPECT_EQ(shell::KeyLabel(100), "Num 4");
  EXPECT_EQ(shell::KeyLabel(116), "F5");
  EXPECT_EQ(shell::KeyLabel(37), "Left");
}

TEST(Bind, ATakenKeyTradesPlacesSoNoKeyServesTwoActions) {
  KeyBindings keys = shell::kClassicKeys;
  // W belonged to no action, so jump takes it and the other four slots stay as they were.
  shell::Bind(keys, Action::Jump, 'W');
  EXPECT_EQ(keys, (KeyBindings{'H', 'L', 'W', 'J', 'Z'}));
  // Right held L, so it receives H, the key that left gives up.
  shell::Bind(keys, Action::Left, 'L');
  EXPECT_EQ(keys, (KeyBindings{'L', 'H', 'W', 'J', 'Z'}));
  // An action given the key it already has trades with itself, and nothing changes.
  shell::Bind(keys, Action::Throw, 'Z');
  EXPECT_EQ(keys, (KeyBindings{'L', 'H', 'W', 'J', 'Z'}));
}

// The player's keys reach the keyboard's states; the fixed keys stay beside
// them.
TEST(AssignmentsOf, ThePlayersKeysDriveTheirStatesAndTheFixedKeysStay) {
  const shell::KeyAssignments assigns = shell::AssignmentsOf({'A', 'D', 'W', 'S', 'F'});
  struct Row {
    std::vector<uint8_t> held;
    std::string states;
  };
  // The names come out in the order of the states, not of the keys held, so S with D gives down
  // before right. H moved left in the classic keys and must do nothing once the player has
  // replaced it. The numbers are fixed keys: 38 and 37 are arrows, 32 is Space, 13 Enter and 113
  // F2.
  const Row rows[] = {
      {{'W'}, "up"},
      {{'A', 'F'}, "left,b1"},
      {{'S', 'D'}, "down,right"},
      {{'K'}, ""},
      {{'H'}, ""},
      {{38}, "up"},
      {{37, 32}, "left,b1"},
      {{'X'}, "b2"},
      {{13}, "b2"},
      {{113}, "b9"},
  };
  for (const Row& row : rows) {
    std::bitset<256> held;
    for (uint8_t code : row.held) {
      held.set(code);
    }
    const game::InputStates states = shell::StatesOfKeys(held, assigns);
    std::string names;
    // The names follow the first six states by index, so their order here must match the states'
    // own.
    const char* kNames[] = {"up", "down", "left", "right", "b1", "b2"};
    for (int s = 0; s < 6; ++s) {
      if (states[static_cast<size_t>(s)]) {
        names += (names.empty() ? "" : ",") + std::string(kNames[s]);
      }
    }
    if (states[game::StateButton9]) {
      names += (names.empty() ? "" : ",") + std::string("b9");
    }
    // Every row needs at least one key, as held[0] is read here. The int keeps the code from being
    // printed as a character.
    EXPECT_EQ(names, row.states) << "held " << row.held.size() << " keys, first "
                                 << int{row.held[0]};
  }
  // Building from the classic keys must give exactly the fixed table kAssigns.
  EXPECT_EQ(shell::AssignmentsOf(shell::kClassicKeys), shell::kAssigns);
}

}  // namespace
