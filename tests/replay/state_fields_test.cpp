/*
 * Checks the text form of a game record: DumpLines writes the whole record and the three timers as
 * "name=value" lines, and TraceField reads one named value. The table of names and element counts
 * below gives the exact line order, and DumpMap turns the lines into a lookup by name for the
 * tests of values. Values are compared as exact text, so a change of number format fails here even
 * if the number stays the same. The last test covers the parser of comma-separated field lists.
 */
#include "replay/state_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/recording_services.h"

namespace replay {
namespace {

// Every field of the record by its own name with the number of its elements (0 for a scalar).
const std::vector<std::pair<std::string, int>> kRecordFields = {
    {"Level", 0},
    {"LevelCounter", 0},
    {"LevelDone", 0},
    {"Score", 0},
    {"Health", 0},
    {"Ammo", 0},
    {"BirdCount", 0},
    {"Dead", 0},
    {"DeathSoundPlayed", 0},
    {"RestartTicks", 0},
    {"MenuStart", 0},
    {"FrameCount", 0},
    {"PlayerX", 0},
    {"PlayerY", 0},
    {"PlayerSprite", 0},
    {"PlayerFrame", 0},
    {"LeftFoot", 0},
    {"RightFoot", 0},
    {"GripPoint", 0},
    {"PlayerBox", 0},
    {"Jumping", 0},
    {"JumpFalling", 0},
    {"JumpLength", 0},
    {"JumpTick", 0},
    {"VerticalSpeed", 0},
    {"JumpSpeed", 0},
    {"ScrollX", 0},
    {"BackdropX", 0},
    {"BackdropSurface", 0},
    {"CloudX", 0},
    {"BlinkPhase", 0},
    {"ScreenRect", 0},
    {"HealthBar", 0},
    {"Platforms", 251},
    {"PlatformRects", 251},
    {"GiftRects", 251},
    {"GiftPresent", 251},
    {"SwingOffset", 0},
    {"SwingBack", 0},
    {"StartPad", 0},
    {"FinishPad", 0},
    {"Birds", 256},
    {"BirdHitPoints", 256},
    {"ShotReady", 0},
    {"ShotX", 0},
    {"ShotY", 0},
    {"ShotBox", 0},
    {"BloodActive", 0},
    {"BloodX", 0},
    {"BloodY", 0},
    {"BloodFrame", 0},
    {"MenuCursorY", 0},
    {"MenuDelay", 0},
    {"MenuItemRects", 6},
    {"SnowHead", 0},
    {"Flakes", 151},
    {"FlakeSpeed", 151},
    {"FlakeKind", 151},
    {"AmmoIconX", 0},
    {"WalkStep", 0},
    {"ShotStep", 0},
};

// Splits each line at its first '=', so a value may itself contain one. The checks don't stop the
// run: a line without '=' is reported and then stored whole as both name and value, since npos + 1
// wraps to 0.
std::map<std::string, std::string> DumpMap(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> values;
  for (const std::string& line : lines) {
    size_t eq = line.find('=');
    EXPECT_NE(eq, std::string::npos) << line;
    // emplace keeps the first value when a name comes twice and returns false, which reports the
    // repeated line.
    EXPECT_TRUE(values.emplace(line.substr(0, eq), line.substr(eq + 1)).second)
        << "twice: " << line;
  }
  return values;
}

TEST(StateFields, DumpNamesEveryFieldOnceInTheRecordsOrderThenTheTimers) {
  game::GameState state;
  game::RecordingServices timers;
  std::vector<std::string> lines = DumpLines(state, timers);
  std::vector<std::string> names;
  for (const auto& [name, count] : kRecordFields) {
    if (count == 0) {
      names.push_back(name);
    }
    // A scalar's count of 0 skips this loop, while {"MenuItemRects", 6} gives MenuItemRects[0] to
    // MenuItemRects[5].
    for (int i = 0; i < count; ++i) {
      names.push_back(name + "[" + std::to_string(i) + "]");
    }
  }
  names.insert(names.end(), {"DXTimer1", "MenuTimer", "timer1"});
  // This has to stop the test on a mismatch, because the loop below indexes both lists by the same
  // i.
  ASSERT_EQ(lines.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(lines[i].substr(0, lines[i].find('=')), names[i]) << "line " << i << ": " << lines[i];
  }
}

TEST(StateFields, DumpOfAFreshRecordGivesItsInitialValues) {
  game::GameState state;
  game::RecordingServices timers;  // the window definition: only MenuTimer on
  std::map<std::string, std::string> values = DumpMap(DumpLines(state, timers));
  // Covers the fields that start at something other than zero, and one example of each kind of
  // zero value. The array entries include last elements such as Platforms[250] of 251.
  const std::map<std::string, std::string> expected = {
      {"Health", "100"},
      {"ShotReady", "1"},
      {"MenuCursorY", "150"},
      {"AmmoIconX", "420"},
      {"WalkStep", "4"},
      {"ShotStep", "8"},
      {"Level", "0"},
      {"LevelDone", "0"},
      {"PlayerSprite", ""},
      {"VerticalSpeed", "0"},
      {"PlayerBox", "0,0,0,0"},
      {"LeftFoot", "0,0"},
      {"Platforms[250]", "0,0,0"},
      {"GiftPresent[0]", "0"},
      {"Birds[255]", "0,0"},
      {"MenuItemRects[5]", "0,0,0,0"},
      {"FlakeKind[150]", "0"},
      {"BackdropSurface", "0"},
      {"DXTimer1", "0"},
      {"MenuTimer", "1"},
      {"timer1", "0"},
  };
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(values[name], value) << name;
  }
}

TEST(StateFields, ValuesAreWrittenInTheirFixedForms) {
  game::GameState s;
  s.Level = 255;  // an 8-bit number is a number, not a character
  // Written as a subtraction because 2147483648 doesn't fit a 32-bit int, so the lowest value
  // can't be negated from a literal.
  s.Score = -2147483647 - 1;
  s.Dead = true;
  // The expected text has 17 significant digits, enough to read any double back to the same bits;
  // hence 2.8500000000000001.
  s.VerticalSpeed = 2.85;
  s.JumpSpeed = -0.1;
  s.PlayerSprite = "maincharPrava 2";
  s.PlayerBox = {-4, 5, 2147483647, -8};
  s.GripPoint = {39, 450};
  s.Platforms[7] = {100, 200, 300};
  s.GiftPresent[250] = true;
  s.FlakeSpeed[3] = 16;
  game::RecordingServices timers;
  // Both timers are set to the opposite of their starting state, so the rows can't pass on
  // defaults.
  timers.SetEnabled(game::TimerId::timer1, true);
  timers.SetEnabled(game::TimerId::MenuTimer, false);
  struct Row {
    std::string field;
    std::string value;
  };
  const Row rows[] = {
      {"Level", "255"},
      {"Score", "-2147483648"},
      {"Dead", "1"},
      {"VerticalSpeed", "2.8500000000000001"},
      {"JumpSpeed", "-0.10000000000000001"},
      {"PlayerSprite", "maincharPrava 2"},
      {"PlayerBox", "-4,5,2147483647,-8"},
      {"GripPoint", "39,450"},
      {"Platforms[7]", "100,200,300"},
      {"GiftPresent[250]", "1"},
      {"FlakeSpeed[3]", "16"},
      {"timer1", "1"},
      {"MenuTimer", "0"},
  };
  std::map<std::string, std::string> dump = DumpMap(DumpLines(s, timers));
  for (const Row& row : rows) {
    // A name absent from the dump reads as an empty string here, which fails because no row
    // expects an empty value.
    EXPECT_EQ(dump[row.field], row.value) << "dump of " << row.field;
    // The same row is read through the trace, so both ways out must give identical text.
    EXPECT_EQ(TraceField(row.field).Value(s, timers), row.value) << "trace of " << row.field;
  }
}

TEST(StateFields, TraceListKeepsItsOrderAndRefusesBadNames) {
  // PlayerY is asked for twice on purpose: repeats are kept and nothing is sorted.
  std::vector<TraceField> fields =
      ParseTraceFields("PlayerY,Birds[3],timer1,PlayerY,PlatformRects[10]");
  std::vector<std::string> names;
  for (const TraceField& f : fields) {
    names.push_back(f.name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"PlayerY", "Birds[3]", "timer1", "PlayerY",
                                             "PlatformRects[10]"}));

  // Covers empty entries, wrong case, a missing, malformed or needless index, stray characters and
  // unknown names. Birds has 256 elements, so 256 is the first index refused, and 03 is refused
  // although 3 is accepted.
  const std::string bad[] = {
      "",         "PlayerY,",  ",PlayerY",   "PlayerY,,Score",     "playery",
      "Birds",    "Birds[]",   "Birds[256]", "Birds[-1]",          "Birds[03]",
      "Birds[3",  "Birds[3]x", "Birds[x]",   "PlayerY[0]",         "Score ",
      "dxtimer1", "Timer1",    "Edit1",      "Birds[99999999999]", "FlakeKind[151]",
  };
  for (const std::string& list : bad) {
    EXPECT_THROW(ParseTraceFields(list), std::invalid_argument) << "'" << list << "'";
  }
  // The counterpart of the refused indexes: the first and last elements, such as Flakes[150] of
  // 151, must parse.
  EXPECT_NO_THROW(
      ParseTraceFields("Birds[0],Birds[255],MenuItemRects[5],Flakes[150],DXTimer1,MenuTimer"));
}

}  // namespace
}  // namespace replay
