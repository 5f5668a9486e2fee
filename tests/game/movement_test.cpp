/*
 * Checks how the player moves: the profile of jumps and falls, and the steps that walk across the
 * screen or scroll the world. VerticalSpeed links the jump tests: it drops by 0.2 per rising
 * frame, grows by 0.2 per falling frame until it is past 3.3, and its square, cut to whole pixels,
 * is the distance moved. It survives a landing, so one jump shapes the next. Some tests run whole
 * frames; others call skakej, Crouch or the walking steps directly, without the frame's clamp on
 * ScrollX.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/rules.h"
#include "support/recording_services.h"
#include "tests/game/test_world.h"

namespace game {
namespace {

using testing::AddFloor;
using testing::Frame;
using testing::StartPosition;
using testing::States;

// Per-frame vertical moves, up positive.
std::vector<int> Moves(HeadlessWorld& w, int frames, const InputStates& firstKeys) {
  std::vector<int> moves;
  for (int f = 0; f < frames; ++f) {
    const int32_t before = w.state.PlayerY;
    Frame(w, f == 0 ? firstKeys : InputStates{});
    // Screen y grows downward, so the old height minus the new one is positive for a rise.
    moves.push_back(before - w.state.PlayerY);
  }
  return moves;
}

// Runs frames without input until the player stands still (no jump, no move in a frame).
void ComeToRest(HeadlessWorld& w) {
  for (int f = 0; f < 200; ++f) {
    const int32_t before = w.state.PlayerY;
    Frame(w);
    // Jumping must be tested as well, because a jump has frames without movement around its top,
    // such as the zeros in the first profile below.
    if (!w.state.Jumping && w.state.PlayerY == before) {
      return;
    }
  }
  FAIL() << "never came to rest";
}

// Moves the player to open air, far from every platform and pad, keeping the speed.
void IntoOpenAir(GameState& s) {
  s.PlayerX = 301;
  s.PlayerY = 100;
}

void ExpectMoves(const std::vector<int>& actual, const std::vector<int>& expected,
                 const char* what) {
  ASSERT_GE(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(actual[i], expected[i]) << what << ", frame " << i;
  }
}

std::vector<int> Negated(std::vector<int> v) {
  for (int& x : v) {
    x = -x;
  }
  return v;
}

enum class Prelude { StartUp, AfterLanding, AfterFreeFall };

// In the first row 2.85 gives 8 pixels, 2.65 gives 7, and so on down to 0.85, which gives 0.
// Eleven rising frames lower the speed by 2.2 to 0.65, and the fall picks up from there: 0.65 and
// 0.85 give 0, 1.05 gives 1.
TEST(Jump, RiseAndFallProfilesDependOnHowThePlayerCameToRest) {
  struct Row {
    const char* name;
    Prelude prelude;
    double restSpeed;
    std::vector<int> rise;
    std::vector<int> fall;
  };
  const Row rows[] = {
      {"first jump after start-up",
       Prelude::StartUp,
       2.85,
       {8, 7, 6, 5, 4, 3, 2, 2, 1, 1, 0},
       {0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11}},
      {"jump after a landing",
       Prelude::AfterLanding,
       3.05,
       {9, 8, 7, 6, 5, 4, 3, 2, 2, 1, 1},
       {0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11}},
      {"jump after coming to rest from a free fall",
       Prelude::AfterFreeFall,
       3.45,
       {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2},
       {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HeadlessWorld w;
    StartPosition(w.state);
    if (row.prelude == Prelude::AfterLanding) {
      Frame(w, States({StateUp}));
      ComeToRest(w);
    } else if (row.prelude == Prelude::AfterFreeFall) {
      // The fall to the pad is 115 pixels: 8 + 9 + 10 and then eight frames of 11. It leaves the
      // speed at 3.45, the highest of the three preludes.
      w.state.PlayerY = 300;  // above the start pad
      ComeToRest(w);
      ASSERT_EQ(w.state.PlayerY, 415) << "rests on the start pad";
    }
    ASSERT_DOUBLE_EQ(w.state.VerticalSpeed, row.restSpeed);
    IntoOpenAir(w.state);
    const std::vector<int> moves =
        Moves(w, static_cast<int>(row.rise.size() + row.fall.size()), States({StateUp}));
    ExpectMoves(moves, row.rise, "rise");
    ExpectMoves(std::vector<int>(moves.begin() + static_cast<long>(row.rise.size()), moves.end()),
                Negated(row.fall), "fall");
    EXPECT_TRUE(w.state.Jumping && w.state.JumpFalling);
    EXPECT_DOUBLE_EQ(w.state.VerticalSpeed, 3.45) << "the speed stops growing past 3.3";
  }
}

TEST(Jump, LandingEndsTheJumpWithItsSoundAndLeavesSpeedAboveJumpSpeed) {
  HeadlessWorld w;
  StartPosition(w.state);
  Frame(w, States({StateUp}));
  ASSERT_TRUE(w.state.Jumping);
  int frames = 1;
  while (w.state.Jumping && frames < 100) {
    Frame(w);
    ++frames;
  }
  ASSERT_FALSE(w.state.Jumping);
  EXPECT_EQ(frames, 24) << "11 rising frames, 12 falling back 39 pixels, then the landing frame";
  EXPECT_EQ(w.state.PlayerY, 415);
  EXPECT_FALSE(w.state.JumpFalling);
  EXPECT_EQ(w.state.JumpTick, 0);
  EXPECT_EQ(w.state.PlayerFrame, 0);
  // The speed grows in 12 falling frames but drops in 11 rising ones: 2.85 - 2.2 + 2.4 = 3.05. The
  // landing frame does not change it.
  EXPECT_DOUBLE_EQ(w.state.VerticalSpeed, 3.05);
  EXPECT_EQ(w.services.Lines("sound dopad").size(), 1u);
  EXPECT_EQ(w.services.Lines("sound #0").size(), 1u);
}

TEST(Jump, PosesFollowThePhases) {
  HeadlessWorld w;
  StartPosition(w.state);
  IntoOpenAir(w.state);
  w.state.Jumping = true;
  for (int tick = 1; tick <= 11; ++tick) {
    skakej(w.ctx);
    ASSERT_EQ(w.state.JumpTick, tick);
    ASSERT_EQ(w.state.JumpFalling, tick == 11) << "rising step " << tick;
    ASSERT_EQ(w.state.PlayerFrame, tick == 11 ? 6 : 4) << "rising step " << tick;
  }
  skakej(w.ctx);
  EXPECT_EQ(w.state.PlayerFrame, 6) << "the top pose stays while falling";
}

TEST(FreeFall, FallsFasterUpToElevenPixelsPerFrame) {
  struct Row {
    double speed;
    std::vector<int> fall;
  };
  const Row rows[] = {{2.85, {8, 9, 10, 11, 11, 11}}, {2.85 + 0.2, {9, 10, 11, 11, 11}}};
  for (const Row& row : rows) {
    HeadlessWorld w;
    StartPosition(w.state);
    IntoOpenAir(w.state);
    w.state.VerticalSpeed = row.speed;
    const std::vector<int> moves = Moves(w, static_cast<int>(row.fall.size()), {});
    ExpectMoves(moves, Negated(row.fall), row.speed < 3 ? "from 2.85" : "from 3.05");
    EXPECT_EQ(w.state.PlayerFrame, 5);
    EXPECT_FALSE(w.state.Jumping);
  }
}

struct WalkRow {
  const char* name;
  int32_t playerX;
  int32_t scrollX;
  bool right;
  int32_t wantPlayerX;
  int32_t wantScrollX;  // before the frame's clamp
  int32_t wantBackdropShift;
};

// The steps run without a frame, so ScrollX may leave its range, to 2164 or -4 here. The scroll is
// decided after the player has moved: 277 becomes 281 and the view scrolls 4 in the same step. The
// left limit is tested before the step, so 7 still goes to 3 while 5 stays.
TEST(Walk, OneStepMovesThePlayerOrScrollsTheWorld) {
  const WalkRow rows[] = {
      {"right from the start", 25, 0, true, 29, 0, 0},
      {"right to 281 scrolls already", 277, 0, true, 281, 4, 2},
      {"right at 281 scrolls only", 281, 1000, true, 281, 1004, 2},
      {"right at 2158 scrolls past the end", 281, 2158, true, 281, 2162, 2},
      {"right at the end walks on the screen", 281, 2160, true, 285, 2164, 2},
      {"right at the end stops at 613", 613, 2160, true, 613, 2164, 2},
      {"right at 609 reaches 613", 609, 2160, true, 613, 2164, 2},
      {"left in the middle walks", 281, 1000, false, 277, 1000, 0},
      {"left to 209 scrolls already", 213, 1000, false, 209, 996, -2},
      {"left at 209 scrolls only", 209, 1000, false, 209, 996, -2},
      {"left at scroll 0 walks to 5", 9, 0, false, 5, -4, -2},
      {"left at 5 stays", 5, 0, false, 5, -4, -2},
      {"left from 7 reaches 3", 7, 0, false, 3, -4, -2},
  };
  for (const WalkRow& row : rows) {
    HeadlessWorld w;
    w.state.PlayerX = row.playerX;
    w.state.ScrollX = row.scrollX;
    w.state.BackdropX = row.scrollX / 2;
    row.right ? PohybDoprava(w.ctx) : PohybDoleva(w.ctx);
    EXPECT_EQ(w.state.PlayerX, row.wantPlayerX) << row.name;
    EXPECT_EQ(w.state.ScrollX, row.wantScrollX) << row.name;
    EXPECT_EQ(w.state.BackdropX - row.scrollX / 2, row.wantBackdropShift) << row.name;
    EXPECT_EQ(w.state.PlayerSprite, row.right ? "maincharprava" : "maincharLeva") << row.name;
  }
}

// On the ground the walk cycles through poses 0 to 3, and a higher pose such as 5 or 7 restarts it
// at 0. In a jump the pose is 4 while rising and 5 while falling.
TEST(Walk, PoseCyclesAndFollowsTheJump) {
  struct Row {
    uint8_t frame;
    bool jumping;
    bool falling;
    uint8_t want;
  };
  const Row rows[] = {{0, false, false, 1}, {2, false, false, 3}, {3, false, false, 0},
                      {5, false, false, 0}, {7, false, false, 0}, {0, true, false, 4},
                      {6, true, true, 5}};
  for (const Row& row : rows) {
    HeadlessWorld w;
    w.state.PlayerX = 101;
    w.state.PlayerFrame = row.frame;
    w.state.Jumping = row.jumping;
    w.state.JumpFalling = row.falling;
    PohybDoleva(w.ctx);
    EXPECT_EQ(w.state.PlayerFrame, row.want) << "from pose " << int(row.frame);
  }
}

// Walking the whole world and back on a floor, through the frame step with its clamp.
TEST(Walk, AcrossTheWorldAndBackKeepsTheViewInvariants) {
  HeadlessWorld w;
  StartPosition(w.state);
  AddFloor(w.state);
  auto checkInvariants = [&](int frame) {
    const GameState& s = w.state;
    // All steps are even, so ScrollX stays even and BackdropX can be exactly half of it, while
    // PlayerX stays odd from its start at 25.
    ASSERT_EQ(s.ScrollX % 2, 0) << "frame " << frame;
    ASSERT_EQ(s.PlayerX % 2, 1) << "frame " << frame;
    ASSERT_EQ(s.BackdropX * 2, s.ScrollX) << "frame " << frame;
    ASSERT_GE(s.ScrollX, 0);
    ASSERT_LE(s.ScrollX, kMaxScrollX);
    ASSERT_EQ(s.PlayerY, 415) << "stays on the floor, frame " << frame;
  };
  for (int f = 1; f <= 63; ++f) {
    Frame(w, States({StateRight}));
    ASSERT_EQ(w.state.PlayerX, 25 + 4 * f) << "walking across the screen, frame " << f;
    ASSERT_EQ(w.state.ScrollX, 0) << "frame " << f;
  }
  Frame(w, States({StateRight}));
  ASSERT_EQ(w.state.PlayerX, 281);
  ASSERT_EQ(w.state.ScrollX, 4) << "the step that reaches 281 scrolls too";
  // 539 frames scroll from 4 to 2160 and 83 more walk from 281 to 613, so 700 frames reach the end
  // and also show that the player stays there.
  for (int f = 0; f < 700; ++f) {
    Frame(w, States({StateRight}));
    checkInvariants(f);
  }
  EXPECT_EQ(w.state.ScrollX, 2160);
  EXPECT_EQ(w.state.BackdropX, 1080);
  EXPECT_EQ(w.state.PlayerX, 613);
  for (int f = 0; f < 1000; ++f) {
    Frame(w, {}, States({StateLeft}));
    checkInvariants(f);
  }
  EXPECT_EQ(w.state.ScrollX, 0);
  EXPECT_EQ(w.state.BackdropX, 0);
  EXPECT_EQ(w.state.PlayerX, 5);
}

TEST(Walk, RightThenLeftInOneFrame) {
  HeadlessWorld w;
  StartPosition(w.state);
  AddFloor(w.state);
  w.state.PlayerX = 277;
  Frame(w, States({StateRight, StateLeft}));
  // Right: 281 and a scroll to 4; left then walks back to 277 (ScrollX > 0) without scrolling.
  EXPECT_EQ(w.state.PlayerX, 277);
  EXPECT_EQ(w.state.ScrollX, 4);
  EXPECT_EQ(w.state.PlayerSprite, "maincharLeva");
}

TEST(Walk, DuringAFreeFallTheWalkPoseIsDrawnAndTheFallPoseKept) {
  HeadlessWorld w;
  StartPosition(w.state);
  IntoOpenAir(w.state);
  w.state.PlayerFrame = 5;
  Frame(w, States({StateRight}));
  // The walking step has turned pose 5 into 0 before the draw, and the fall sets 5 again
  // afterwards. At x 301 a step to the right scrolls the view, so PlayerX stays, and y is still
  // 100 because the fall also follows the draw.
  EXPECT_EQ(w.services.Lines("draw player").back(), "draw player maincharprava 0 301,100");
  EXPECT_EQ(w.state.PlayerFrame, 5);
  Frame(w);
  EXPECT_EQ(w.services.Lines("draw player").back(), "draw player maincharprava 5 301,108");
}

TEST(Crouch, LowersTheTopOfTheHitBox) {
  HeadlessWorld w;
  w.state.PlayerX = 101;
  w.state.PlayerY = 300;
  w.state.ScrollX = 1000;
  // Compared with the standing box only the top moves, from 4 to 25 pixels below PlayerY, so the
  // height shrinks from 41 to 20 while the feet stay at 345.
  Crouch(w.ctx);
  EXPECT_EQ(w.state.PlayerFrame, 7);
  EXPECT_EQ(w.state.PlayerBox, (TRect{1105, 325, 1128, 345}));
}

}  // namespace
}  // namespace game
