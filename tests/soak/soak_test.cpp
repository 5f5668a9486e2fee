// A long headless run of the whole program on the shipped pictures and sounds: the player walks
// right through level after level of a flat layout, for at least 100,000 ticks, and after every
// tick and every level build the state must stay within its bounds and the heap must not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "game/game_state.h"
#include "present/presentation.h"
#include "replay/headless.h"
#include "replay/headless_output.h"
#include "replay/replay_driver.h"
#include "shell/form1.h"
#include "shell/loop.h"
#include "shell/program.h"
#include "shell/timers.h"
#include "tests/platform/media_fixtures.h"

namespace {

namespace fs = std::filesystem;
using game::GameState;
using game::TimerId;

constexpr uint64_t kTicks = 100'000;
constexpr int kWarmUpBuilds = 10;  // the heap is measured from here on

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Platforms at the start pad's height from one end of the world to the other, overlapping so that
// a swinging one leaves no gap, and three at the finish pad's height before it: holding right
// walks from the start pad onto the finish pad. Birds still fly; a game over is a level build too.
void WriteFlatLayout(const fs::path& file) {
  std::string x = "[X]\n";
  std::string y = "[Y]\n";
  std::string x2 = "[X2]\n";
  int i = 0;
  auto add = [&](int32_t left, int32_t top, int32_t right) {
    const std::string key = std::to_string(i++);
    x += "x" + key + "=" + std::to_string(left) + "\n";
    y += "y" + key + "=" + std::to_string(top) + "\n";
    x2 += "x" + key + "=" + std::to_string(right) + "\n";
  };
  for (int32_t left = 40; left < 2700; left += 100) {
    add(left, 460, left + 200);
  }
  for (int32_t left = 2550; left < 2700; left += 60) {
    add(left, 445, left + 150);
  }
  std::ofstream(file) << x << y << x2;
}

// Checks the state after every tick and at every level build; keeps the first fault it finds.
class Invariants final : public shell::LoopObserver {
 public:
  Invariants(const shell::Form1& form, const shell::TimerScheduler& timers,
             present::Presentation& presentation)
      : form_(form), timers_(timers), presentation_(presentation) {}

  std::string fault;
  std::string boxes;
  int builds = 0;
  std::vector<size_t> heap;  // bytes in use at each build after the warm-up

  void AfterTick(TimerId timer, uint64_t tick) override {
    const GameState& s = form_.State();
    if (timer == TimerId::DXTimer1) {
      Check(s.ScrollX % 2 == 0 && s.ScrollX >= 0 && s.ScrollX <= game::kMaxScrollX, tick,
            "ScrollX " + std::to_string(s.ScrollX));
      Check(s.BackdropX == s.ScrollX / 2, tick,
            "BackdropX " + std::to_string(s.BackdropX) + ", ScrollX " + std::to_string(s.ScrollX));
      Check(s.SnowHead >= 0 && s.SnowHead < game::kFlakeSlots - 1, tick,
            "SnowHead " + std::to_string(s.SnowHead));
      Check(s.AmmoIconX == 420, tick, "AmmoIconX " + std::to_string(s.AmmoIconX));
    }
    // The restart tick that builds the level switches the game tick on.
    if (timer == TimerId::timer1 && timers_.Enabled(TimerId::DXTimer1)) {
      LevelBuilt(s, tick);
    }
  }

  void OnBoxOpened(shell::BoxKind, std::string_view text) override {
    boxes += std::string(text) + "\n";
  }

 private:
  void LevelBuilt(const GameState& s, uint64_t tick) {
    ++builds;
    Check(s.Level <= 5, tick, "Level " + std::to_string(s.Level));
    const int birds = game::BirdsInPlay(s.BirdCount);
    Check(birds >= 1 && birds <= game::kBirdSlots, tick, "birds in play " + std::to_string(birds));
    Check(s.ScrollX == 0 && s.BackdropX == 0 && s.PlayerX == 25 && s.PlayerY == 415, tick,
          "a build that does not start on the start pad");
    Check(presentation_.Pictures().Count() == 27 && presentation_.Sounds().Count() == 7, tick,
          "catalogues of " + std::to_string(presentation_.Pictures().Count()) + " pictures and " +
              std::to_string(presentation_.Sounds().Count()) + " sounds");
    if (builds >= kWarmUpBuilds) {
      heap.push_back(HeapInUse());
    }
  }

  void Check(bool holds, uint64_t tick, const std::string& what) {
    if (!holds && fault.empty()) {
      fault =
          "tick " + std::to_string(tick) + " (level build " + std::to_string(builds) + "): " + what;
    }
  }

  const shell::Form1& form_;
  const shell::TimerScheduler& timers_;
  present::Presentation& presentation_;
};

TEST(Soak, AHundredThousandTicksThroughLevelAfterLevelKeepTheStateInBoundsAndTheHeapFlat) {
  media_fixtures::TempFolder folder;
  fs::copy(fs::path(SCROLLIN_SOURCE_DIR) / "files", folder.Root() / "files",
           fs::copy_options::recursive);
  WriteFlatLayout(folder.Root() / "files/souradnice0.ini");
  WriteFlatLayout(folder.Root() / "files/souradnice1.ini");
  const level::DataPaths paths = level::DataPaths::Portable(folder.Root() / "files");

  {
    const replay::Replay replay =
        replay::ParseReplay("scrollin-replay 1\nseed 3\n0 key space\n0 K right\n");
    replay::VirtualClock clock;
    replay::ReplayDriver driver(replay, kTicks, [&clock](int64_t deadline) {
      clock.AdvanceTo(deadline);
      return std::optional<shell::HostEvent>();
    });
    replay::HeadlessWindow window;
    replay::ObserverFan observers;
    shell::Program program(shell::Surroundings{clock, driver, window, driver, &observers, paths,
                                               shell::AudioStart::Never});
    const shell::Loop& loop = program.loop;
    const shell::Form1& form = program.form;
    driver.Attach(loop);
    Invariants invariants(form, program.timers, program.presentation);
    observers.Add(invariants);

    ASSERT_TRUE(program.StartUp(replay.seed));
    program.loop.Run();

    EXPECT_EQ(loop.TicksRun(), kTicks);
    EXPECT_EQ(invariants.fault, "");
    EXPECT_EQ(invariants.boxes, "") << "the shipped data and the layout open no box";
    EXPECT_GE(invariants.builds, 100);
    EXPECT_EQ(form.State().Level, 5) << "the run reaches the last level, which repeats";
    EXPECT_GT(form.State().LevelCounter, 50);
    // The text font keeps a bounded cache of drawn texts (emptied when full), so the heap climbs
    // and drops in cycles; a leak lifts the floor. The lowest figure of the second half of the
    // builds may not stand above that of the first half.
    const std::vector<size_t>& heap = invariants.heap;
    ASSERT_GE(heap.size(), 2u);
    const auto middle = heap.begin() + static_cast<std::ptrdiff_t>(heap.size() / 2);
    const size_t firstFloor = *std::min_element(heap.begin(), middle);
    const size_t secondFloor = *std::min_element(middle, heap.end());
    EXPECT_LE(secondFloor, firstFloor + 128 * 1024)
        << "heap floor " << firstFloor << " bytes in the first half, " << secondFloor
        << " in the second";
    std::cout << "[ soak     ] " << loop.TicksRun() << " ticks, " << invariants.builds
              << " level builds, LevelCounter " << form.State().LevelCounter << ", heap floor "
              << firstFloor << " then " << secondFloor << " bytes, peak "
              << *std::max_element(heap.begin(), heap.end()) << "\n";
  }
}

}  // namespace
