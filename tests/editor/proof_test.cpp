// The editor's proof against the route finder: the same verdict and route on the shipped layouts,
// the same search however it is sliced, and a layout with a gap no jump crosses.
#include "editor/proof.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/layout_file.h"
#include "editor/route.h"

namespace {

namespace fs = std::filesystem;
using editor::Proof;

const fs::path kFiles = fs::path(SCROLLIN_SOURCE_DIR) / "files";

// Ticks until the verdict, each with the editor's budget; fails past `maxTicks`.
int RunToVerdict(Proof& proof, int maxTicks = 100000) {
  int ticks = 0;
  while (proof.Result() == Proof::Verdict::Searching && ticks < maxTicks) {
    proof.Step(editor::kProofStepsPerTick);
    ++ticks;
  }
  EXPECT_NE(proof.Result(), Proof::Verdict::Searching) << "no verdict after " << ticks << " ticks";
  return ticks;
}

// Level 0 without its platforms from x 1228 to 1590 (slots 11, 12, 13): from the ledge that ends
// at x 1186 the next one, the swinging slot 5, begins 438 pixels on.
editor::Layout LevelZeroWithAGap() {
  editor::Layout layout = editor::LoadLayout(kFiles / "souradnice0.ini");
  for (int slot : {11, 12, 13}) {
    layout[slot] = editor::kEmptySlot;
  }
  return layout;
}

TEST(Proof, AgreesWithTheRouteFinderOnTheShippedLayouts) {
  for (const char* name : {"souradnice0.ini", "souradnice1.ini"}) {
    SCOPED_TRACE(name);
    const editor::Layout layout = editor::LoadLayout(kFiles / name);
    const route::SearchResult found = route::FindRoute(layout);
    ASSERT_TRUE(found.route.has_value());

    Proof proof;
    proof.Restart(layout);
    const int ticks = RunToVerdict(proof);
    ASSERT_EQ(proof.Result(), Proof::Verdict::Finishable);
    EXPECT_EQ(proof.Inputs(), *found.route);
    EXPECT_EQ(proof.Steps(), found.expanded);
    EXPECT_FALSE(proof.FirstUnreachable().has_value());
    EXPECT_GT(ticks, 1) << "a shipped level takes more than one tick's budget";

    // The drawn route is the player's way from the start pad to the finish pad, one point a
    // frame, the same points the route played through the frame step gives.
    const std::vector<game::TPoint>& way = proof.Route();
    ASSERT_EQ(way.size(), found.route->size());
    std::vector<game::TPoint> replayed;
    const route::ReplayResult played =
        route::Replay(layout, *found.route, route::Birds{}, route::Start{}, &replayed);
    EXPECT_TRUE(played.state.LevelDone);
    EXPECT_EQ(way, replayed);
    EXPECT_LT(way.front().x, game::kStartPadWorld.right);
    EXPECT_GE(way.back().x + 30, game::kFinishPadWorld.left);
  }
}

// Level 1 without its platforms from x 2170 to 2468 (slots 20 to 23): from the ledge at x 2084
// the next one, slot 25, begins 416 pixels on. Left of the gap lies a high ledge (slot 11) that
// even the finishing route passes under without standing on it.
editor::Layout LevelOneWithAGap() {
  editor::Layout layout = editor::LoadLayout(kFiles / "souradnice1.ini");
  for (int slot : {20, 21, 22, 23}) {
    layout[slot] = editor::kEmptySlot;
  }
  return layout;
}

TEST(Proof, AGapNoJumpCrossesIsUnfinishableAndItsFarSideMarked) {
  struct Case {
    const char* name;
    editor::Layout layout;
    int firstUnreachable;
  };
  const Case cases[] = {
      {"level 0: the swinging ledge beyond the gap", LevelZeroWithAGap(), 5},
      {"level 1: the ledge beyond the gap, not the high one before it", LevelOneWithAGap(), 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const route::SearchResult found = route::FindRoute(c.layout);
    EXPECT_FALSE(found.route.has_value()) << "searched " << found.frames << " frames";

    Proof proof;
    proof.Restart(c.layout);
    RunToVerdict(proof);
    ASSERT_EQ(proof.Result(), Proof::Verdict::Unfinishable);
    EXPECT_EQ(proof.Steps(), found.expanded);
    EXPECT_TRUE(proof.Route().empty());
    EXPECT_TRUE(proof.Inputs().empty());
    EXPECT_EQ(proof.FirstUnreachable(), c.firstUnreachable);
  }
  // The high ledge is one that no state of the finishing search stands on either.
  route::Search shipped(editor::LoadLayout(kFiles / "souradnice1.ini"));
  ASSERT_TRUE(shipped.Advance(UINT64_MAX));
  EXPECT_FALSE(shipped.StoodOn()[11]);
}

TEST(Proof, WithoutPlatformsNothingIsMarked) {
  Proof proof;
  proof.Restart(editor::EmptyLayout());
  RunToVerdict(proof);
  EXPECT_EQ(proof.Result(), Proof::Verdict::Unfinishable);
  EXPECT_FALSE(proof.FirstUnreachable().has_value());
}

TEST(Proof, ARestartDropsTheVerdictBefore) {
  Proof proof;
  proof.Step(editor::kProofStepsPerTick);
  EXPECT_EQ(proof.Result(), Proof::Verdict::Searching) << "nothing to prove yet";
  EXPECT_EQ(proof.Steps(), 0u);

  proof.Restart(editor::LoadLayout(kFiles / "souradnice0.ini"));
  RunToVerdict(proof);
  ASSERT_EQ(proof.Result(), Proof::Verdict::Finishable);
  // Mid-way through the next search the old route is gone.
  proof.Restart(LevelZeroWithAGap());
  proof.Step(editor::kProofStepsPerTick);
  EXPECT_EQ(proof.Result(), Proof::Verdict::Searching);
  EXPECT_TRUE(proof.Route().empty());
  RunToVerdict(proof);
  EXPECT_EQ(proof.Result(), Proof::Verdict::Unfinishable);
  EXPECT_EQ(proof.FirstUnreachable(), 5);
}

// However the search is cut into slices, it steps the same states: same route, same counts, the
// same platforms stood on.
TEST(RouteSearch, SlicedSearchFindsWhatTheWholeSearchFinds) {
  const editor::Layout layouts[] = {editor::LoadLayout(kFiles / "souradnice1.ini"),
                                    LevelZeroWithAGap()};
  for (const editor::Layout& layout : layouts) {
    route::Search whole(layout);
    ASSERT_TRUE(whole.Advance(UINT64_MAX));
    for (uint64_t budget : {uint64_t{0}, uint64_t{1}, uint64_t{7}, uint64_t{4096}}) {
      SCOPED_TRACE("budget " + std::to_string(budget));
      route::Search sliced(layout);
      uint64_t calls = 0;
      uint64_t before = 0;
      while (!sliced.Advance(budget)) {
        ++calls;
        const uint64_t now = sliced.Result().expanded;
        ASSERT_LE(now - before, std::max<uint64_t>(budget, 1)) << "a slice kept to its budget";
        ASSERT_GT(now, before) << "a slice made progress";
        before = now;
      }
      EXPECT_TRUE(sliced.Done());
      EXPECT_EQ(sliced.Result().route, whole.Result().route);
      EXPECT_EQ(sliced.Result().frames, whole.Result().frames);
      EXPECT_EQ(sliced.Result().expanded, whole.Result().expanded);
      EXPECT_EQ(sliced.StoodOn(), whole.StoodOn());
      EXPECT_GT(calls, 0u);
      // Once done, further slices change nothing.
      EXPECT_TRUE(sliced.Advance(budget));
      EXPECT_EQ(sliced.Result().expanded, whole.Result().expanded);
    }
  }
}

}  // namespace
