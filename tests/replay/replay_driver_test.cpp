#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_world.h"
#include "present/text_catalogue.h"

namespace replay {
namespace {

using headlesstest::DriverWorld;
using headlesstest::File;
using Lines = std::vector<std::string>;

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
  EXPECT_EQ(w.Run(), expected);
  // The frame timers fire at their intervals of virtual time: the menu every 25 ms, the game
  // tick 28 ms after it was switched on.
  EXPECT_EQ(w.watcher.times, (std::vector<int64_t>{25, 50, 75, 103, 131, 159, 184, 209}));
}

TEST(ReplayDriver, RunStopsAtEndAtTheTickLimitOrWhenTheLinesRunOut) {
  struct Row {
    std::string body;
    std::optional<uint64_t> ticks;
    size_t ticksRun;
  };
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

TEST(ReplayDriver, ErrorBoxRunsNoFrameTickSoItsCloseActsAtOnce) {
  // Tick 1 fails while b9 is held. The first error box has `5 close` next, but no timer ticks
  // behind an error box in play, so that line acts at once; the boxes of ticks 2 to 4 have
  // `5 K -` next and close at once. Close lines with no box open do nothing.
  DriverWorld w(File("0 key space\n1 K b9\n5 close\n5 K -\n9 close\n10 end\n"));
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
  DriverWorld w(File("0 key space\n1 K b10\n1 close\n2 K -\n3 K b10\n6 close\n6 K -\n8 end\n"));
  // The box of tick 1 has `1 close` next and closes at once. The box of tick 3 has `6 close`
  // next, but the game tick does not run inside its own box and no other timer is on, so that
  // line acts at once too; b10 is still held in ticks 4 and 5, whose boxes close at once as
  // `6 K -` is next.
  const std::string box =
      "box " + std::string(present::Say(present::Language::Czech, game::Message::SaveFailed));
  const Lines expected = {"0 game K=- J=-",
                          "1 game K=b10 J=-",
                          box,
                          "closed",
                          "2 game K=- J=-",
                          "3 game K=b10 J=-",
                          box,
                          "closed",
                          "4 game K=b10 J=-",
                          box,
                          "closed",
                          "5 game K=b10 J=-",
                          box,
                          "closed",
                          "6 game K=- J=-",
                          "7 game K=- J=-"};
  EXPECT_EQ(w.Run(), expected);
}

TEST(ReplayDriver, KeysClicksAndPointerReachTheWindow) {
  DriverWorld w(
      File("0 mouse 320 240\n1 key space\n2 key esc\n3 mouse 10 20\n3 click 250 160\n5 end\n"));
  w.Run();
  EXPECT_EQ(w.form.Pointer(), (game::TPoint{10, 20}));
  EXPECT_EQ(w.form.Controls().Edit1, "Xsveta := 10 ; Y := 20");
  // Space played, Esc went back to the menu, the click on "continue" plays again.
  EXPECT_TRUE(w.timers.Enabled(game::TimerId::DXTimer1));
  EXPECT_FALSE(w.timers.Enabled(game::TimerId::MenuTimer));
  EXPECT_EQ(w.watcher.lines[1], "1 game K=- J=-");
  EXPECT_EQ(w.watcher.lines[2], "2 menu K=- J=-");
  EXPECT_EQ(w.watcher.lines[3], "3 game K=- J=-");
}

}  // namespace
}  // namespace replay
