/*
 * Pins down the replay text format and the loading of replay files. ParseReplay turns text into a
 * seed and a list of items or throws a ReplayError that carries the line at fault; FormatReplay
 * goes the other way, and the two are checked against each other. LoadReplay is tested on real
 * files and special paths, through a helper that turns its outcome into a string. Expected line
 * numbers count from 1 and include the header, comments and blank lines.
 */
#include "replay/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/system/system.h"

namespace replay {
namespace {

// Takes plain numbers so that named directions and StateButton(n) can be mixed in one list.
game::InputStates States(std::initializer_list<int> states) {
  game::InputStates set;
  for (int s : states) {
    set.set(static_cast<size_t>(s));
  }
  return set;
}

std::string File(const std::string& body) { return "scrollin-replay 1\nseed 7\n" + body; }

TEST(Replay, ReadsTheExampleOfTheFormat) {
  const std::string text =
      "scrollin-replay 1\n"
      "seed 12345\n"
      "# comment lines and blank lines are ignored\n"
      "0 key space\n"
      "0 K right\n"
      "12 K right,up\n"
      "\n"
      "40 J b2\n"
      "41 J -\n"
      "300 key esc\n"
      "330 key alt+enter\n"
      "331 key enter\n"
      "500 click 300 220\n"
      "520 mouse 639 479\n"
      "900 close\n"
      "5000 end\n";
  Replay replay = ParseReplay(text);
  EXPECT_EQ(replay.seed, 12345u);
  using game::StateButton;
  const std::vector<ReplayItem> expected = {
      {0, ReplayKind::Key, {}, ReplayKey::Space, 0, 0, 4},
      {0, ReplayKind::Keyboard, States({game::StateRight}), ReplayKey::Enter, 0, 0, 5},
      {12, ReplayKind::Keyboard, States({game::StateRight, game::StateUp}), ReplayKey::Enter, 0, 0,
       6},
      {40, ReplayKind::Joystick, States({StateButton(2)}), ReplayKey::Enter, 0, 0, 8},
      {41, ReplayKind::Joystick, {}, ReplayKey::Enter, 0, 0, 9},
      {300, ReplayKind::Key, {}, ReplayKey::Esc, 0, 0, 10},
      {330, ReplayKind::Key, {}, ReplayKey::AltEnter, 0, 0, 11},
      {331, ReplayKind::Key, {}, ReplayKey::Enter, 0, 0, 12},
      {500, ReplayKind::Click, {}, ReplayKey::Enter, 300, 220, 13},
      {520, ReplayKind::Mouse, {}, ReplayKey::Enter, 639, 479, 14},
      {900, ReplayKind::Close, {}, ReplayKey::Enter, 0, 0, 15},
      {5000, ReplayKind::End, {}, ReplayKey::Enter, 0, 0, 16},
  };
  // Stops the test on a different count, since the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(replay.items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(replay.items[i], expected[i])
        << "item " << i << ": " << FormatReplayItem(replay.items[i]);
  }
}

TEST(Replay, ReadsEveryStateNameAndTheLimitsOfItsNumbers) {
  struct Row {
    std::string body;
    uint32_t seed;
    uint64_t tick;
    game::InputStates states;
  };
  // Every state the set can hold must equal the four directions and b1 to b32 together, so a state
  // without a name in the format would fail the second row.
  game::InputStates all;
  all.set();
  std::string allNames = "up,down,left,right";
  for (int k = 1; k <= 32; ++k) {
    allNames += ",b" + std::to_string(k);
  }
  // The seed goes up to 4294967295, the largest 32-bit number, and may have leading zeros; ticks
  // go up to 9223372036854775807, the largest signed 64-bit number. The rows also allow CRLF line
  // ends, tabs and spaces around the words of an item, a last line without a line end, states in
  // any order and a state named twice.
  const Row rows[] = {
      {"scrollin-replay 1\nseed 0\n0 K up\n", 0, 0, States({game::StateUp})},
      {"scrollin-replay 1\nseed 4294967295\n3 J " + allNames + "\n", 4294967295u, 3, all},
      {"scrollin-replay 1\nseed 000042\n9 K b32,b1,b9\n", 42, 9,
       States({game::StateButton(32), game::StateButton(1), game::StateButton(9)})},
      {"scrollin-replay 1\r\nseed 5\r\n  7\tK   down  \r\n", 5, 7, States({game::StateDown})},
      {"scrollin-replay 1\nseed 1\n  # indented comment\n\t\n9223372036854775807 K left,left", 1,
       9223372036854775807ull, States({game::StateLeft})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    Replay replay = ParseReplay(row.body);
    EXPECT_EQ(replay.seed, row.seed);
    ASSERT_EQ(replay.items.size(), 1u);
    EXPECT_EQ(replay.items[0].tick, row.tick);
    EXPECT_EQ(replay.items[0].states, row.states);
  }
}

TEST(Replay, AcceptsAFileWithoutItems) {
  EXPECT_TRUE(ParseReplay("scrollin-replay 1\nseed 3").items.empty());
  EXPECT_TRUE(ParseReplay("scrollin-replay 1\nseed 3\n# nothing\n\n").items.empty());
}

TEST(Replay, RefusesEveryKindOfBadLineNamingIt) {
  // `line` is where the error must point, and `reasonPart` is only a piece of the message, so the
  // rest of the wording may change.
  struct Row {
    std::string text;
    int64_t line;
    std::string reasonPart;
  };
  const Row rows[] = {
      {"", 1, "scrollin-replay 1"},
      {"scrollin-replay 2\nseed 1\n", 1, "scrollin-replay 1"},
      {"# a comment first\nscrollin-replay 1\nseed 1\n", 1, "scrollin-replay 1"},
      {" scrollin-replay 1\nseed 1\n", 1, "scrollin-replay 1"},
      {"scrollin-replay 1\n", 2, "seed N"},
      {"scrollin-replay 1\n\nseed 1\n", 2, "seed N"},
      {"scrollin-replay 1\nseed\n", 2, "seed N"},
      {"scrollin-replay 1\nseed -1\n", 2, "seed N"},
      {"scrollin-replay 1\nseed 4294967296\n", 2, "seed N"},
      {"scrollin-replay 1\nseed 12x\n", 2, "seed N"},
      {"scrollin-replay 1\nseed 1 2\n", 2, "seed N"},
      {"scrollin-replay 1\nSeed 1\n", 2, "seed N"},
      {File("K right\n"), 3, "tick number"},
      {File("-1 K right\n"), 3, "tick number"},
      {File("+1 K right\n"), 3, "tick number"},
      {File("9223372036854775808 end\n"), 3, "tick number"},
      {File("1.5 end\n"), 3, "tick number"},
      {File("5\n"), 3, "nothing follows"},
      {File("5 jump\n"), 3, "unknown item 'jump'"},
      {File("5 k right\n"), 3, "unknown item 'k'"},
      {File("5 K\n"), 3, "T K states"},
      {File("5 K right up\n"), 3, "T K states"},
      {File("5 K jump\n"), 3, "unknown state 'jump'"},
      {File("5 K Right\n"), 3, "unknown state 'Right'"},
      {File("5 J b0\n"), 3, "unknown state 'b0'"},
      {File("5 J b33\n"), 3, "unknown state 'b33'"},
      {File("5 J b01\n"), 3, "unknown state 'b01'"},
      {File("5 J b\n"), 3, "unknown state 'b'"},
      {File("5 K right,,up\n"), 3, "empty state name"},
      {File("5 K right,\n"), 3, "empty state name"},
      {File("5 K -,up\n"), 3, "unknown state '-'"},
      {File("5 key\n"), 3, "T key NAME"},
      {File("5 key tab\n"), 3, "unknown key 'tab'"},
      {File("5 key Enter\n"), 3, "unknown key 'Enter'"},
      {File("5 key alt+esc\n"), 3, "unknown key 'alt+esc'"},
      {File("5 click 300\n"), 3, "T click X Y"},
      {File("5 click 300 220 1\n"), 3, "T click X Y"},
      {File("5 click 640 0\n"), 3, "not a surface pixel"},
      {File("5 mouse 0 480\n"), 3, "not a surface pixel"},
      {File("5 mouse -1 0\n"), 3, "not a surface pixel"},
      {File("5 mouse 1e2 0\n"), 3, "not a surface pixel"},
      {File("5 close now\n"), 3, "T close"},
      {File("5 end 6\n"), 3, "T end"},
      {File("5 end # why\n"), 3, "T end"},
      {File("0 K up\n\n# skip\n12 K -\n11 K up\n"), 7, "ticks must never decrease"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    try {
      // Reaching the line after this call means the text was accepted, which is the failure; an
      // exception of another type is not caught and fails the test as well.
      ParseReplay(row.text);
      ADD_FAILURE() << "accepted";
    } catch (const ReplayError& e) {
      EXPECT_EQ(e.line(), row.line) << e.what();
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("line " + std::to_string(row.line) + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(row.reasonPart), std::string::npos) << message;
    }
  }
}

TEST(Replay, WritesWhatItReadsInTheSameForm) {
  // Already in the form the writer uses: states in their fixed order, single spaces and no
  // comments. Other valid texts need not come back unchanged, because comments and blank lines do
  // not become items.
  const std::string text =
      "scrollin-replay 1\n"
      "seed 99\n"
      "0 key space\n"
      "0 K up,right,b1\n"
      "4 J -\n"
      "4 J down,b2,b32\n"
      "10 key alt+enter\n"
      "10 key esc\n"
      "11 key enter\n"
      "11 key m\n"
      "12 click 0 0\n"
      "13 mouse 639 479\n"
      "14 close\n"
      "20 end\n";
  Replay replay = ParseReplay(text);
  EXPECT_EQ(FormatReplay(replay), text);
  Replay again = ParseReplay(FormatReplay(replay));
  EXPECT_EQ(again.seed, replay.seed);
  EXPECT_EQ(again.items, replay.items);
}

TEST(Replay, WritesStatesInTheirFixedOrder) {
  // An empty set is written as `-`, the sign the reader takes for no states, so releasing
  // everything survives a round trip.
  EXPECT_EQ(FormatStates({}), "-");
  // Given as b10, right, up but written as up, right, b10: the order depends on the states, not on
  // how the set was filled.
  EXPECT_EQ(FormatStates(States({game::StateButton(10), game::StateRight, game::StateUp})),
            "up,right,b10");
}

TEST(Replay, LoadingAMissingFileIsRefused) {
  EXPECT_THROW(LoadReplay("/nonexistent/dir/none.replay"), ReplayError);
}

// The message LoadReplay gives for a path, loaded on a thread of its own so that a load that
// blocks shows as a failure instead of hanging the tests (such a thread is left behind).
std::string LoadMessage(const std::filesystem::path& path) {
  // Shared with the thread, because after a timeout this function returns while the load may still
  // be running; a local promise would be gone when the thread sets it.
  auto message = std::make_shared<std::promise<std::string>>();
  std::future<std::string> said = message->get_future();
  // Detached, since joining a blocked thread would hang the test just as the load itself would.
  // The path is captured by copy for the same reason as the promise is shared: the caller's may no
  // longer exist.
  std::thread([path, message] {
    std::string text = "loaded";
    try {
      // Only ReplayError becomes a message. Any other exception would leave the thread and end the
      // whole test program, so failures to load have to arrive as that type.
      LoadReplay(path.string());
    } catch (const ReplayError& e) {
      text = e.what();
    }
    message->set_value(text);
  }).detach();
  if (said.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    return "still loading after 5 s";
  }
  return said.get();
}

TEST(Replay, LoadingAcceptsRegularFilesOnlyAndNeverWaits) {
  const std::filesystem::path dir = test_system::MakeTempFolder("scrollin-replay");
  // The temporary stream is closed at the end of the statement, so the whole file is on disk
  // before it is loaded.
  std::ofstream(dir / "good.replay") << File("5 end\n");

  EXPECT_EQ(LoadMessage(dir), "is a directory");
  EXPECT_EQ(LoadMessage(test_system::NullDevice()), "is not a regular file");
  EXPECT_EQ(LoadMessage(dir / "good.replay"), "loaded");
  // Opening a pipe to read normally waits until someone writes to it, and nobody does here.
  // Getting an answer at all shows that the kind of file is checked without such a wait.
  if (test_system::HasNamedPipes()) {
    ASSERT_TRUE(test_system::MakeNamedPipe(dir / "pipe"));
    EXPECT_EQ(LoadMessage(dir / "pipe"), "is not a regular file");
  }
  // A link is judged by what it leads to, so one to a regular file loads.
  if (test_system::MakesSymlinks(dir)) {
    std::filesystem::create_symlink("good.replay", dir / "link.replay");
    EXPECT_EQ(LoadMessage(dir / "link.replay"), "loaded");
  }
  std::filesystem::remove_all(dir);
}

// Tries both sides of the limit with the same contents: one byte above is refused, exactly at the
// limit is accepted.
TEST(Replay, RefusesAFileAboveTheSizeLimitBeforeReadingIt) {
  const std::filesystem::path dir = test_system::MakeTempFolder("scrollin-big");
  const std::filesystem::path path = dir / "big.replay";
  {
    // Binary, so that no line end grows by a byte and the size is exact. The block closes the file
    // before it is loaded.
    std::ofstream out(path, std::ios::binary);
    const std::string head = File("");
    // A valid replay, comments all through: only its size is wrong.
    out << head << "#" << std::string(kMaxReplayBytes - head.size(), ' ');
  }
  EXPECT_EQ(LoadMessage(path), "larger than 16777216 bytes, too large for a replay");
  // Cuts off just the last space of the comment, so the text stays a valid replay and the size
  // alone decides the outcome.
  std::filesystem::resize_file(path, kMaxReplayBytes);
  EXPECT_EQ(LoadMessage(path), "loaded");
  std::filesystem::remove_all(dir);
}

// Messages quote text from the file, where a raw escape byte could make a terminal act on it.
// Bytes outside printable ASCII are therefore shown as a backslash, `x` and two hex digits. The
// backslash itself is written as \x5c, so an escape in a message cannot be mistaken for the same
// characters in the file.
TEST(Replay, MessagesShowTheFilesBytesEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {File("5 \x1b[2Jjump\n"), "unknown item '\\x1b[2Jjump'"},
      {File("\x07\x7f\\ K up\n"), "not '\\x07\\x7f\\x5c'"},
      {File("5 K \xc3\xa9\n"), "unknown state '\\xc3\\xa9'"},
      {File("5 click 1\x1b 2\n"), "the point 1\\x1b 2 is"},
  };
  for (const auto& [text, part] : cases) {
    try {
      ParseReplay(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const ReplayError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(part), std::string::npos) << message;
      // Counts what lies outside 0x20 to 0x7e. It works whether char is signed or not: a byte such
      // as 0xc3 is either negative, and so below 0x20, or above 0x7f.
      EXPECT_EQ(std::count_if(message.begin(), message.end(),
                              [](char c) { return c < 0x20 || c >= 0x7f; }),
                0)
          << message;
    }
  }
}

}  // namespace
}  // namespace replay

namespace replay {
namespace {

// The choice is kept in the item's `yes` field and must be written back as the same word. Exactly
// one word is allowed after `answer`: none, an unknown one or two together are refused rather than
// taken as a no.
TEST(Replay, AnswerLinesSayYesOrNoAndNothingElse) {
  const Replay replay = ParseReplay("scrollin-replay 1\nseed 1\n7 answer yes\n9 answer no\n");
  ASSERT_EQ(replay.items.size(), 2u);
  EXPECT_EQ(replay.items[0].kind, ReplayKind::Answer);
  EXPECT_TRUE(replay.items[0].yes);
  EXPECT_FALSE(replay.items[1].yes);
  EXPECT_EQ(FormatReplay(replay), "scrollin-replay 1\nseed 1\n7 answer yes\n9 answer no\n");
  for (const char* bad : {"7 answer\n", "7 answer maybe\n", "7 answer yes no\n"}) {
    EXPECT_THROW(ParseReplay(std::string("scrollin-replay 1\nseed 1\n") + bad), ReplayError) << bad;
  }
}

}  // namespace
}  // namespace replay
