/*
 * Checks the snowfall rules in two parts: RespawnNextFlake, which puts one flake back on the top
 * edge, and MoveFlake, which lets one fall and drift. Snih joins them: it respawns a flake first,
 * then moves and draws the slots in order, so a new flake has already fallen one step when it is
 * drawn. Fixed seeds make the random runs repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/rules.h"
#include "support/recording_services.h"

namespace game {
namespace {

TEST(Snow, HeadRespawnsSlotsOneToOneHundredFortyNineThenZeroAndNeverSlot150) {
  GameState s;
  Random random(1234);
  std::vector<int32_t> heads;
  for (int call = 1; call <= 300; ++call) {
    RespawnNextFlake(s, random);
    heads.push_back(s.SnowHead);
    const size_t head = static_cast<size_t>(s.SnowHead);
    ASSERT_EQ(s.Flakes[head].y, 0) << "call " << call << ": placed on the top edge";
    ASSERT_GE(s.Flakes[head].x, 0) << "call " << call;
    ASSERT_LT(s.Flakes[head].x, kScreenWidth) << "call " << call;
    ASSERT_GE(s.FlakeSpeed[head], 2) << "call " << call;
    ASSERT_LE(s.FlakeSpeed[head], 16) << "call " << call;
    ASSERT_GE(s.FlakeKind[head], 0) << "call " << call;
    ASSERT_LE(s.FlakeKind[head], 2) << "call " << call;
  }
  EXPECT_EQ(heads[0], 1);
  EXPECT_EQ(heads[148], 149);
  EXPECT_EQ(heads[149], 0);
  EXPECT_EQ(heads[150], 1);
  EXPECT_EQ(heads[299], 0);
  EXPECT_EQ(s.FlakeSpeed[150], 0) << "slot 150 is never respawned";
}

// The head is advanced before it is tested, so -1 becomes 0 and places a flake, while 148 becomes
// 149 and 149 goes back to 0. From 150 the count moves on to 151 outside the ring and nothing is
// placed.
TEST(Snow, AHeadOutsideTheRingMovesOnAndPlacesNothing) {
  struct Row {
    int32_t before;
    int32_t after;
    bool places;
  };
  const Row rows[] = {
      {0, 1, true},
      {148, 149, true},
      {149, 0, true},     // the ring's end comes round to slot 0
      {150, 151, false},  // past the ring, the head only counts on
      {-2, -1, false},
      {-1, 0, true},              // and comes back into the ring through 0
      {INT_MAX, INT_MIN, false},  // wrapping on the way
  };
  for (const Row& row : rows) {
    GameState s;
    s.SnowHead = row.before;
    Random random(5);
    RespawnNextFlake(s, random);
    EXPECT_EQ(s.SnowHead, row.after) << "SnowHead " << row.before;
    // A twin generator with the same seed shows whether numbers were drawn: if the call drew none,
    // both give the same next pair.
    Random untouched(5);
    const auto next = [](Random& r) { return std::vector<int32_t>{r(INT_MAX), r(INT_MAX)}; };
    EXPECT_EQ(next(random) == next(untouched), !row.places)
        << "SnowHead " << row.before << ": numbers are drawn only when a flake is placed";
  }
}

TEST(Snow, AFlakeFallsByItsSpeedAndDriftsAtMostAPixel) {
  GameState s;
  Random random(99);
  s.Flakes[7] = {320, 40};
  s.FlakeSpeed[7] = 9;
  bool driftedLeft = false;
  bool driftedRight = false;
  bool stayed = false;
  for (int tick = 1; tick <= 200; ++tick) {
    const TPoint before = s.Flakes[7];
    MoveFlake(s, random, 7);
    const int32_t dx = s.Flakes[7].x - before.x;
    ASSERT_EQ(s.Flakes[7].y, before.y + 9) << "tick " << tick;
    ASSERT_TRUE(dx >= -1 && dx <= 1) << "tick " << tick << ": dx " << dx;
    driftedLeft |= dx == -1;
    driftedRight |= dx == 1;
    stayed |= dx == 0;
  }
  // Two hundred ticks leave ample room for the three drifts to turn up.
  EXPECT_TRUE(driftedLeft && driftedRight && stayed);
  EXPECT_EQ(s.Flakes[6], TPoint{}) << "only flake 7 moves";
}

TEST(Snow, EachFlakeIsMovedThenDrawnInSlotOrder) {
  HeadlessWorld w;
  // Slot 150 lies outside the respawn ring, so its y is known in advance: 300 + 4 = 304. Its x
  // drifts at random and has to be read back from the state.
  w.state.Flakes[150] = {100, 300};
  w.state.FlakeSpeed[150] = 4;
  Snih(w.ctx);
  const std::vector<std::string> flakes = w.services.Lines("draw flake");
  ASSERT_EQ(flakes.size(), static_cast<size_t>(kFlakeSlots));
  EXPECT_TRUE(flakes[0].starts_with("draw flake 0 "));
  EXPECT_EQ(w.state.SnowHead, 1);
  EXPECT_TRUE(flakes[1].starts_with("draw flake 1 ")) << "the new flake is drawn in its slot";
  EXPECT_EQ(w.state.Flakes[1].y, w.state.FlakeSpeed[1]) << "placed at the top, then fell";
  const int32_t x = w.state.Flakes[150].x;
  EXPECT_EQ(flakes[150], "draw flake 150 " + std::to_string(x) + ",304")
      << "drawn where it moved to";
}

}  // namespace
}  // namespace game
