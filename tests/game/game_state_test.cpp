/*
 * Pins down the building blocks that the game rules rest on: the start values of GameState, the
 * count of birds in play, the rectangle test, 32-bit arithmetic that wraps instead of overflowing,
 * and the seeded random generator. The tests call these pieces directly and need no world or
 * frame.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/game_state.h"
#include "game/random.h"
#include "game/types.h"
#include "game/wrap.h"

namespace game {
namespace {

TEST(GameState, NewRecordHoldsItsInitialValues) {
  GameState s;
  EXPECT_EQ(s.Health, 100);
  EXPECT_TRUE(s.ShotReady);
  EXPECT_EQ(s.MenuCursorY, 150);
  EXPECT_EQ(s.AmmoIconX, 420);
  EXPECT_EQ(s.WalkStep, 4);
  EXPECT_EQ(s.ShotStep, 8);
  EXPECT_EQ(s.Level, 0);
  EXPECT_EQ(s.Ammo, 0);
  EXPECT_EQ(s.BirdCount, 0);
  EXPECT_EQ(s.VerticalSpeed, 0.0);
  EXPECT_TRUE(s.PlayerSprite.empty());
  EXPECT_EQ(s.PlatformRects[250], TRect{});
  EXPECT_FALSE(s.GiftPresent[0]);
  EXPECT_EQ(s.Birds[255], TPoint{});
  EXPECT_EQ(s.MenuItemRects[5], TRect{});
}

// The count is one more than the low byte, so it lies between 1 and 256: 260 is 256 + 4 and gives
// 5 birds, while INT32_MIN has a low byte of 0 and gives 1.
TEST(GameState, BirdCountRuleUsesTheLowEightBits) {
  struct Row {
    int32_t birdCount;
    int birds;
  };
  const Row rows[] = {{9, 10},   {255, 256},       {256, 1},       {260, 5},
                      {-1, 256}, {INT32_MAX, 256}, {INT32_MIN, 1}, {0, 1}};
  for (const Row& row : rows) {
    EXPECT_EQ(BirdsInPlay(row.birdCount), row.birds) << "BirdCount " << row.birdCount;
  }
}

TEST(Types, PointInRectangleExcludesRightAndBottomEdges) {
  const TRect r{10, 20, 30, 40};
  EXPECT_TRUE(PtInRect(r, {10, 20}));
  EXPECT_TRUE(PtInRect(r, {29, 39}));
  EXPECT_FALSE(PtInRect(r, {30, 25}));
  EXPECT_FALSE(PtInRect(r, {15, 40}));
  EXPECT_FALSE(PtInRect(r, {9, 25}));
  EXPECT_FALSE(PtInRect(TRect{}, {0, 0}));
  EXPECT_FALSE(PtInRect(TRect{30, 20, 10, 40}, {20, 25})) << "inverted rectangle";
}

TEST(Wrap, ArithmeticWrapsLikeTwosComplement) {
  EXPECT_EQ(wrap::Add(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(wrap::Sub(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(wrap::Neg(INT32_MIN), INT32_MIN);
  EXPECT_EQ(wrap::Mul(65536, 65536), 0);
  // The true quotient, 2147483648, does not fit in 32 bits and wraps back; plain C++ division
  // would be undefined here.
  EXPECT_EQ(wrap::Div(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(wrap::Div(-5, 2), -2);
}

TEST(Wrap, TruncCutsTowardZeroAndNeverOverflows) {
  EXPECT_EQ(wrap::Trunc(8.1225), 8);
  EXPECT_EQ(wrap::Trunc(-2.9), -2);
  // After the fraction is cut, a value past 32 bits keeps its remainder modulo 4294967296:
  // 4294967301.5 gives 5.
  EXPECT_EQ(wrap::Trunc(4294967296.0 + 5.5), 5);
  EXPECT_EQ(wrap::Trunc(2147483648.0), INT32_MIN);
  EXPECT_EQ(wrap::Trunc(std::nan("")), 0);
}

TEST(Random, SameSeedGivesSameSequenceInRange) {
  Random a(12345);
  Random b(12345);
  for (int i = 0; i < 1000; ++i) {
    // n runs through all ranges from 1 to 640; a range of 1 can only give 0.
    const int32_t n = 1 + i % 640;
    const int32_t va = a(n);
    ASSERT_EQ(va, b(n)) << "draw " << i;
    ASSERT_GE(va, 0);
    ASSERT_LT(va, n);
  }
  // The sequence is fixed by the algorithm: a changed generator would change every replay.
  Random c(1);
  EXPECT_EQ(c(640), 266);
  EXPECT_EQ(c(450), 448);
}

}  // namespace
}  // namespace game
