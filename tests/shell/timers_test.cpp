/*
 * Drives the timer scheduler with a clock set by hand and checks which timer fires and when. Each
 * test moves clock.now, then asks NextDue for the next deadline or TakeDue for one timer that is
 * due. The expected numbers rest on three intervals: 25 ms for the menu tick, 28 ms for the game
 * tick and 1000 ms for the restart timer. The bool given to both calls decides whether the two
 * frame ticks take part.
 */
#include "shell/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"

namespace {

using game::TimerId;
using shell::TimerScheduler;
using shelltest::FakeClock;

std::string Name(std::optional<TimerId> t) { return t ? std::string(game::TimerWord(*t)) : "-"; }

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
  struct Row {
    int64_t n, d, expected;
  };
  // Halves go to the even side: 5/2 gives 2 but 7/2 gives 4, and 36.5 gives 36 but 37.5 gives 38.
  // Just past the half, 36.501 goes up to 37.
  const Row rows[] = {{0, 7, 0},         {5, 2, 2},         {7, 2, 4},
                      {1, 3, 0},         {2, 3, 1},         {35999, 1000, 36},
                      {36500, 1000, 36}, {37500, 1000, 38}, {36501, 1000, 37}};
  for (const Row& r : rows) {
    EXPECT_EQ(shell::RoundHalfEven(r.n, r.d), r.expected) << r.n << "/" << r.d;
  }
}

TEST(TimerScheduler, StartsWithTheMenuTickAlone) {
  FakeClock clock;
  clock.now = 500;
  TimerScheduler t(clock);
  EXPECT_FALSE(t.Enabled(TimerId::DXTimer1));
  EXPECT_TRUE(t.Enabled(TimerId::MenuTimer));
  EXPECT_FALSE(t.Enabled(TimerId::timer1));
  // The first interval counts from the clock's time at construction: 500 + 25.
  EXPECT_EQ(t.NextDue(true), 525);
  EXPECT_EQ(t.FrameRate(), 0);
}

// Polls the scheduler at the given times and names what fired at each.
std::vector<std::string> Poll(TimerScheduler& t, FakeClock& clock, std::vector<int64_t> times) {
  std::vector<std::string> fired;
  for (int64_t at : times) {
    clock.now = at;
    // Takes at most one timer for each time listed, so a time given twice asks whether a second
    // one is due at that moment.
    fired.push_back(Name(t.TakeDue(true)));
  }
  return fired;
}

TEST(TimerScheduler, LateTicksAreNotMadeUpAndTheIntervalCountsFromTheFiring) {
  FakeClock clock;
  TimerScheduler t(clock);
  // Due at 25; polled late at 110 it fires once, then not again until 135.
  EXPECT_EQ(Poll(t, clock, {24, 25, 49, 110, 110, 134, 135}),
            (std::vector<std::string>{"-", "menu", "-", "menu", "-", "-", "menu"}));
  EXPECT_EQ(t.NextDue(true), 160);
}

TEST(TimerScheduler, SwitchingToTheSameStateKeepsTheInterval) {
  FakeClock clock;
  TimerScheduler t(clock);
  clock.now = 20;
  t.SetEnabled(TimerId::MenuTimer, true);
  // A restart at 20 would have moved the deadline to 45.
  EXPECT_EQ(t.NextDue(true), 25);
  t.SetEnabled(TimerId::timer1, false);
  EXPECT_EQ(t.NextDue(true), 25);
}

TEST(TimerScheduler, SwitchingOnStartsAFreshInterval) {
  FakeClock clock;
  TimerScheduler t(clock);
  clock.now = 20;
  t.SetEnabled(TimerId::MenuTimer, false);
  t.SetEnabled(TimerId::DXTimer1, true);
  // The game tick counts from its switch-on: 20 + 28. The menu's new interval below likewise gives
  // 30 + 25 = 55.
  EXPECT_EQ(t.NextDue(true), 48);
  clock.now = 30;
  t.SetEnabled(TimerId::MenuTimer, true);
  t.SetEnabled(TimerId::DXTimer1, false);
  EXPECT_EQ(t.NextDue(true), 55);
  t.SetEnabled(TimerId::MenuTimer, false);
  // With every timer off there is no deadline to wait for.
  EXPECT_EQ(t.NextDue(true), shell::kNoDeadline);
  EXPECT_EQ(t.TakeDue(true), std::nullopt);
}

TEST(TimerScheduler, TheGameTickStopsWhileInactiveAndResumesWithAFreshInterval) {
  FakeClock clock;
  TimerScheduler t(clock);
  t.SetEnabled(TimerId::MenuTimer, false);
  t.SetEnabled(TimerId::DXTimer1, true);
  clock.now = 10;
  t.SetActive(false);
  EXPECT_EQ(t.NextDue(true), shell::kNoDeadline);
  EXPECT_EQ(Poll(t, clock, {28, 100, 500}), (std::vector<std::string>{"-", "-", "-"}));
  t.SetActive(true);
  // The polls left the clock at 500, and the new interval counts from there; the tick that fell
  // due at 28 is not made up.
  EXPECT_EQ(t.NextDue(true), 528);
  EXPECT_EQ(Poll(t, clock, {527, 528}), (std::vector<std::string>{"-", "game"}));
}

TEST(TimerScheduler, TheMenuAndRestartTimersTickWhileInactive) {
  FakeClock clock;
  TimerScheduler t(clock);
  t.SetEnabled(TimerId::timer1, true);
  t.SetActive(false);
  // At 1000 the menu tick (overdue since 50) comes first, then the restart timer.
  EXPECT_EQ(Poll(t, clock, {25, 1000, 1000}),
            (std::vector<std::string>{"menu", "menu", "restart"}));
}

TEST(TimerScheduler, AGameTickSwitchedOnWhileInactiveWaitsForTheActivation) {
  FakeClock clock;
  TimerScheduler t(clock);
  t.SetActive(false);
  clock.now = 40;
  t.SetEnabled(TimerId::MenuTimer, false);
  t.SetEnabled(TimerId::DXTimer1, true);
  EXPECT_EQ(t.TakeDue(true), std::nullopt);
  clock.now = 300;
  t.SetActive(true);
  // The wait starts at the activation, 300 + 28, and not at the switch-on, which would give 68.
  EXPECT_EQ(t.NextDue(true), 328);
}

TEST(TimerScheduler, WithoutFrameTimersOnlyTheRestartTimerTicks) {
  FakeClock clock;
  TimerScheduler t(clock);
  t.SetEnabled(TimerId::timer1, true);
  // The menu tick is due at 25 but is passed over, so the caller can sleep until the restart
  // timer.
  EXPECT_EQ(t.NextDue(false), 1000);
  clock.now = 1000;
  EXPECT_EQ(t.TakeDue(false), TimerId::timer1);
  // The menu tick waited; it is overdue, fires once, and counts on from then.
  EXPECT_EQ(t.TakeDue(true), TimerId::MenuTimer);
  EXPECT_EQ(t.NextDue(true), 1025);
}

TEST(TimerScheduler, TheEarliestDueFiresFirstAndTiesGoInTimerOrder) {
  FakeClock clock;
  TimerScheduler t(clock);
  // The two start times are chosen to meet: 975 + 1000 and 1947 + 28 are both 1975. Polling late
  // at 1980 makes both due at once, so only the tie rule decides.
  clock.now = 975;
  t.SetEnabled(TimerId::timer1, true);  // due 1975
  t.SetEnabled(TimerId::MenuTimer, false);
  clock.now = 1947;
  t.SetEnabled(TimerId::DXTimer1, true);  // due 1975
  clock.now = 1980;
  EXPECT_EQ(Name(t.TakeDue(true)), "game");
  EXPECT_EQ(Name(t.TakeDue(true)), "restart");
  EXPECT_EQ(Name(t.TakeDue(true)), "-");
}

TEST(TimerScheduler, TheFrameRateCountsGameTicksOverAtLeastASecond) {
  FakeClock clock;
  TimerScheduler t(clock);
  t.SetEnabled(TimerId::MenuTimer, false);
  t.SetEnabled(TimerId::DXTimer1, true);
  // Ticks every 28 ms: 35 ticks by 980 ms, the 36th at 1008 measures 36 * 1000 / 1008 = 35.7.
  int ticks = 0;
  // Jumping straight to each deadline gives ticks exactly 28 ms apart, and 35 * 28 = 980 is still
  // short of a second, so no rate is known yet.
  while (clock.now < 980) {
    clock.now = t.NextDue(true);
    ASSERT_EQ(t.TakeDue(true), TimerId::DXTimer1);
    ++ticks;
  }
  EXPECT_EQ(ticks, 35);
  EXPECT_EQ(t.FrameRate(), 0);
  clock.now = t.NextDue(true);
  ASSERT_EQ(t.TakeDue(true), TimerId::DXTimer1);
  EXPECT_EQ(t.FrameRate(), 36);
  // Slow ticks: one every 250 ms gives 4 over the next second.
  for (int i = 0; i < 4; ++i) {
    // The count restarted at 1008, so the fourth tick at 2008 closes exactly one second.
    clock.now += 250;
    ASSERT_EQ(t.TakeDue(true), TimerId::DXTimer1);
  }
  EXPECT_EQ(t.FrameRate(), 4);
  // Menu ticks do not count; after a pause the count starts again at the switch-on.
  t.SetEnabled(TimerId::DXTimer1, false);
  // Were the pause counted, 20 ticks over 6000 ms would give a rate of 3 instead of 20.
  clock.now += 5000;
  t.SetEnabled(TimerId::DXTimer1, true);
  for (int i = 0; i < 20; ++i) {
    clock.now += 50;
    ASSERT_EQ(t.TakeDue(true), TimerId::DXTimer1);
  }
  EXPECT_EQ(t.FrameRate(), 20);
}

}  // namespace
