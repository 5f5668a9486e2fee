// The route finder on the shipped layouts and on layouts that cannot be finished, and the routes
// it finds played again through the game's frame step.
#include "editor/route.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level.h"

namespace {

namespace fs = std::filesystem;
using route::Input;
using route::Layout;

const fs::path kFiles = fs::path(SCROLLIN_SOURCE_DIR) / "files";

struct ShippedCase {
  const char* file;
  int birds;  // birds in play when the game builds the first level that reads this layout
  route::Start start;
};

// Level 0 is built with BirdCount 10 (11 birds), level 1 with 15 (16 birds). A level begins with
// the jump speed of the last landing and wherever the never-reset swing happens to be: the
// program's own start, and later starts with the swing elsewhere in its way.
const ShippedCase kShipped[] = {
    {"souradnice0.ini", 11, {2.85, 2}},
    {"souradnice0.ini", 11, {3.05, 52}},
    {"souradnice1.ini", 16, {3.05, 661}},
    {"souradnice1.ini", 16, {2.85, 30}},
};

TEST(Route, ShippedLayoutsCanBeFinished) {
  for (const ShippedCase& row : kShipped) {
    SCOPED_TRACE(std::string(row.file) + " speed " + std::to_string(row.start.speed) + " swing " +
                 std::to_string(row.start.swingUpdates));
    Layout layout = level::ReadLayout(kFiles / row.file);
    route::SearchResult found = route::FindRoute(layout, {}, row.start);
    ASSERT_TRUE(found.route.has_value()) << "searched " << found.frames << " frames";
    const std::vector<Input>& inputs = *found.route;

    // The same inputs through the real frame step from a fresh start, birds parked as in the
    // search: the level is finished in the last frame, not before, and the player is alive.
    route::ReplayResult parked = route::Replay(layout, inputs, route::Birds{}, row.start);
    EXPECT_TRUE(parked.state.LevelDone);
    EXPECT_FALSE(parked.state.Dead);
    EXPECT_EQ(parked.frames, static_cast<int>(inputs.size()));
    EXPECT_EQ(parked.state.Health, 100);

    // With the level's birds flying (a fixed seed) the route still ends on the finish pad.
    route::ReplayResult flying =
        route::Replay(layout, inputs, route::Birds{false, row.birds, 7}, row.start);
    EXPECT_TRUE(flying.state.LevelDone);
    EXPECT_FALSE(flying.state.Dead);
    EXPECT_GT(flying.state.Health, 0);
    std::printf("%s: %zu frames, health %d with %d birds flying\n", row.file, inputs.size(),
                flying.state.Health, row.birds);

    // The printed form plays back the same way.
    auto parsed = route::ParseRoute(route::FormatRoute(inputs));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, inputs);
  }
}

// Slots of the ledges that stand above another ledge: the gifts placed off the plain route.
std::vector<int> HighLedges(const Layout& layout) {
  std::vector<int> slots;
  for (int i = 1; i < game::kPlatformSlots; ++i) {
    const game::PlatformSpan& a = layout[i];
    if (i % 5 == 0 || a.X2 <= a.X) {
      continue;
    }
    for (int j = 1; j < game::kPlatformSlots; ++j) {
      const game::PlatformSpan& b = layout[j];
      if (j % 5 != 0 && b.X2 > b.X && b.Y > a.Y && b.X < a.X2 && a.X < b.X2) {
        slots.push_back(i);
        break;
      }
    }
  }
  return slots;
}

TEST(Route, HighGiftsCanBePickedUp) {
  for (const char* file : {"souradnice0.ini", "souradnice1.ini"}) {
    Layout layout = level::ReadLayout(kFiles / file);
    std::vector<int> high = HighLedges(layout);
    EXPECT_GE(high.size(), 2u) << file;
    for (int slot : high) {
      SCOPED_TRACE(std::string(file) + " slot " + std::to_string(slot));
      route::SearchLimits limits;
      limits.giftSlot = slot;
      route::SearchResult found = route::FindRoute(layout, limits);
      ASSERT_TRUE(found.route.has_value());
      route::ReplayResult result = route::Replay(layout, *found.route, route::Birds{});
      EXPECT_FALSE(result.state.GiftPresent[slot]);
      EXPECT_FALSE(result.state.Dead);
    }
  }
}

Layout Ledges(const std::vector<game::PlatformSpan>& spans) {
  Layout layout{};
  for (game::PlatformSpan& slot : layout) {
    slot = {-200, -200, -200};
  }
  int slot = 1;
  for (const game::PlatformSpan& span : spans) {
    layout[slot] = span;
    slot += slot % 5 == 4 ? 2 : 1;
  }
  return layout;
}

struct NoRouteCase {
  const char* name;
  Layout layout;
};

TEST(Route, LayoutsWithoutARouteAreReportedAsSuch) {
  const NoRouteCase cases[] = {
      {"no platforms: only the two pads", Layout{}},
      // Easy steps, then a ledge from which the finish lies 1,400 pixels away.
      {"a gap wider than any jump",
       Ledges(
           {{92, 440, 192}, {232, 414, 330}, {372, 424, 452}, {494, 398, 592}, {700, 420, 1300}})},
      // The only way on is a ledge 90 pixels up, higher than even the jump after a fall.
      {"a wall too high", Ledges({{92, 440, 300}, {340, 350, 2700}})},
  };
  for (const NoRouteCase& row : cases) {
    SCOPED_TRACE(row.name);
    route::SearchResult found = route::FindRoute(row.layout, {20, 3000});
    EXPECT_FALSE(found.route.has_value());
    EXPECT_LT(found.frames, 3000) << "the search ends when no state is left, not at the limit";
  }
}

TEST(Route, ReplayStopsWhenThePlayerFallsOut) {
  // Walking right from the start pad with no platform to catch the player: the fall ends in the
  // death band below the world, and the replay stops in that frame.
  std::vector<Input> walk(400, Input{true, false, false});
  route::ReplayResult result = route::Replay(Layout{}, walk, route::Birds{});
  EXPECT_TRUE(result.state.Dead);
  EXPECT_FALSE(result.state.LevelDone);
  EXPECT_LT(result.frames, 400);
  EXPECT_GT(result.state.PlayerY, 880);
}

TEST(Route, RouteTextForms) {
  struct Row {
    const char* text;
    bool valid;
    size_t frames;
  };
  const Row rows[] = {
      {"12R 1RJ 5-", true, 18}, {"3L 2LJ 1J", true, 6}, {"", true, 0},
      {"R", false, 0},          {"12X", false, 0},      {"-3R", false, 0},
  };
  for (const Row& row : rows) {
    auto parsed = route::ParseRoute(row.text);
    EXPECT_EQ(parsed.has_value(), row.valid) << row.text;
    if (parsed && row.valid) {
      EXPECT_EQ(parsed->size(), row.frames) << row.text;
      EXPECT_EQ(route::FormatRoute(*parsed), row.text) << row.text;
    }
  }
}

}  // namespace
