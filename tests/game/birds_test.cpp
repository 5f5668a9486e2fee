/*
 * Checks how birds are placed, drawn and moved, how a thrown gift flies and ends, and how blood is
 * shown after a hit. Each case sets up its own HeadlessWorld, runs either a single rule or a whole
 * frame, then compares the state and the lines RecordingServices logged. Random results are
 * checked by drawing again from a second generator with the same seed, so the order of the draws
 * is part of what is tested.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/rules.h"
#include "support/recording_services.h"
#include "tests/game/test_world.h"

namespace game {
namespace {

using testing::Frame;
using testing::StartPosition;
using testing::States;

// Whether a bird starts again is judged on its place before the move and relative to the scroll:
// 639 still flies on to 644, while 640, or 1640 with a scroll of 1000, goes to the left edge of
// the view. The two rows at the limits of int32_t hold the rule to giving correct results there
// too.
TEST(BirdMove, FliesRightAndStartsAgainAtTheLeftEdge) {
  struct Row {
    const char* name;
    int32_t x;
    int32_t scrollX;
    bool restarts;
    int32_t wantX;
  };
  const Row rows[] = {
      {"on the screen", 100, 0, false, 105},
      {"last pixel column", 639, 0, false, 644},
      {"just off the screen", 640, 0, true, 0},
      {"off the screen, scrolled", 1640, 1000, true, 1000},
      {"behind the view flies on", 10, 1000, false, 15},
      {"far behind", INT32_MIN, 0, false, INT32_MIN + 5},
      {"at the end of the range", INT32_MAX, 2160, true, 2160},
  };
  for (const Row& row : rows) {
    HeadlessWorld w;
    w.random.Seed(3);
    w.state.ScrollX = row.scrollX;
    w.state.Birds[4] = {row.x, 77};
    MoveBird(w.state, w.random, 4);
    Random replay(3);
    // A height is drawn only on a restart; a bird that flies on must keep its 77.
    const int32_t wantY = row.restarts ? replay(480) : 77;
    EXPECT_EQ(w.state.Birds[4], (TPoint{row.wantX, wantY})) << row.name;
  }
}

TEST(BirdMove, ABirdAtTheLastColumnLeavesInTwoFrames) {
  HeadlessWorld w;
  w.state.Birds[0] = {639, 50};
  MoveBird(w.state, w.random, 0);
  ASSERT_EQ(w.state.Birds[0].x, 644);
  MoveBird(w.state, w.random, 0);
  EXPECT_EQ(w.state.Birds[0].x, 0);
}

TEST(PlaceBirds, OnTheFirstScreenInDrawOrderForTheBirdsInPlay) {
  struct Row {
    int32_t birdCount;
    int birds;
  };
  // The rows fix the number of birds as the low byte of BirdCount plus one: 10 gives 11, 256 has a
  // low byte of 0 and gives 1, and -1 has 255 and gives 256.
  const Row rows[] = {{10, 11}, {255, 256}, {256, 1}, {-1, 256}};
  for (const Row& row : rows) {
    HeadlessWorld w;
    w.random.Seed(11);
    w.state.BirdCount = row.birdCount;
    for (TPoint& b : w.state.Birds) {
      // No placed bird can have negative coordinates, so a slot still at (-1, -1) was not written.
      b = {-1, -1};
    }
    PlaceBirds(w.state, w.random);
    Random replay(11);
    for (int k = 0; k < kBirdSlots; ++k) {
      if (k >= row.birds) {
        ASSERT_EQ(w.state.Birds[k], (TPoint{-1, -1})) << "BirdCount " << row.birdCount;
        continue;
      }
      // These two draws must stay in this order, x before y for each bird, or the replayed numbers
      // no longer line up with those PlaceBirds took.
      const int32_t x = replay(640);
      const int32_t y = replay(450);
      ASSERT_EQ(w.state.Birds[k], (TPoint{x, y})) << "BirdCount " << row.birdCount << " bird " << k;
      ASSERT_LT(x, 640);
      ASSERT_LT(y, 450);
    }
  }
}

TEST(KresliEnemy, DrawsEachBirdInPlayWhereItStoodThenMovesIt) {
  struct Row {
    int32_t birdCount;
    int birds;
  };
  const Row rows[] = {{9, 10}, {255, 256}, {256, 1}, {260, 5}, {-1, 256}};
  for (const Row& row : rows) {
    HeadlessWorld w;
    w.state.BirdCount = row.birdCount;
    for (int j = 0; j < kBirdSlots; ++j) {
      // A different position for each slot lets the log show which bird was drawn, and that it was
      // drawn before its move: bird 3 is logged at 3,6 and then stands at x 8.
      w.state.Birds[j] = {j, 2 * j};
    }
    KresliEnemy(w.ctx);
    const std::vector<std::string>& log = w.services.log;
    // The extra line is the one for the platforms, which has to come before the birds.
    ASSERT_EQ(log.size(), static_cast<size_t>(row.birds) + 1) << "BirdCount " << row.birdCount;
    ASSERT_EQ(log[0], "draw platforms");
    for (int j = 0; j < kBirdSlots; ++j) {
      if (j < row.birds) {
        ASSERT_EQ(log[j + 1], "draw bird " + std::to_string(j) + " " + std::to_string(j) + "," +
                                  std::to_string(2 * j));
      }
      ASSERT_EQ(w.state.Birds[j].x, j < row.birds ? j + 5 : j)
          << "BirdCount " << row.birdCount << " bird " << j;
    }
  }
}

struct ThrowRow {
  const char* name;
  bool keyboardFire;
  bool joystickFire;
  int32_t ammo;
  bool inFlight;
  int32_t shotX;  // of the gift in flight
  int32_t wantShotX;
  int32_t wantAmmo;
  size_t wantDraws;
  bool wantReady;
};

// A gift moves 8 to the left per move and each move is drawn once, so wantDraws counts the moves
// in one frame. There is one for the flight itself and one more for each button that acts: from
// 300 this gives 292, 284 or 276. A button acts only while Ammo is above 0, so with one gift left
// the keyboard's throw uses it up and the joystick adds no move.
TEST(Throw, MovesPerFrameDependOnTheButtonsAndAmmo) {
  const ThrowRow rows[] = {
      {"throw with the keyboard", true, false, 7, false, 0, 9, 6, 2, false},
      {"throw with the joystick", false, true, 7, false, 0, 9, 6, 2, false},
      {"throw with both", true, true, 7, false, 0, 1, 6, 3, false},
      {"last gift: the joystick sees Ammo 0", true, true, 1, false, 0, 9, 0, 2, false},
      {"no button, nothing in flight", false, false, 7, false, 0, 0, 7, 0, true},
      {"Ammo 0: the button does nothing", true, true, 0, false, 0, 0, 0, 0, true},
      {"in flight, no button", false, false, 7, true, 300, 292, 7, 1, false},
      {"in flight, one button", false, true, 7, true, 300, 284, 7, 2, false},
      {"in flight, both buttons", true, true, 7, true, 300, 276, 7, 3, false},
      {"in flight, Ammo 0, both buttons", true, true, 0, true, 300, 292, 0, 1, false},
      {"the throw ends and a new one starts", true, true, 3, true, -15, 9, 2, 3, false},
      {"the throw ends right of 660", false, false, 3, true, 669, 25, 3, 1, true},
  };
  for (const ThrowRow& row : rows) {
    HeadlessWorld w;
    StartPosition(w.state);
    w.state.Ammo = row.ammo;
    // Without this block the world keeps the state StartPosition gave it, with no gift in flight.
    if (row.inFlight) {
      w.state.ShotReady = false;
      w.state.ShotX = row.shotX;
      w.state.ShotY = 435;
    }
    Frame(w, row.keyboardFire ? States({StateButton1}) : InputStates{},
          row.joystickFire ? States({StateButton1}) : InputStates{});
    EXPECT_EQ(w.state.ShotX, row.wantShotX) << row.name;
    EXPECT_EQ(w.state.Ammo, row.wantAmmo) << row.name;
    EXPECT_EQ(w.services.Lines("draw shot").size(), row.wantDraws) << row.name;
    EXPECT_EQ(w.state.ShotReady, row.wantReady) << row.name;
  }
}

// The launch frame makes two moves, from 25 to 9, and each later frame without a button makes one,
// so the gift passes 1, -7 and -15 before the move to -23 ends the throw. The state then shows the
// reset position, so only the log still holds -23.
TEST(Throw, FlightFromLaunchToItsEnd) {
  HeadlessWorld w;
  StartPosition(w.state);
  Frame(w, States({StateButton1}));
  const int32_t flight[] = {1, -7, -15};
  ASSERT_EQ(w.state.ShotX, 9);
  ASSERT_EQ(w.state.ShotY, 435);
  for (int32_t want : flight) {
    Frame(w);
    ASSERT_EQ(w.state.ShotX, want);
    // The hit area starts at the gift's x and 5 above its y, and is 35 wide and 30 high.
    ASSERT_EQ(w.state.ShotBox, (TRect{want, 430, want + 35, 460}));
    ASSERT_FALSE(w.state.ShotReady);
  }
  EXPECT_EQ(w.controls.Edit2, "Kolik sestrelenych ptaku");
  Frame(w);
  EXPECT_TRUE(w.state.ShotReady) << "the move to -23 ends the throw";
  EXPECT_EQ(w.state.ShotX, 25);
  EXPECT_EQ(w.state.ShotBox, TRect{});
  EXPECT_EQ(w.controls.Edit2, "pripraven strilet");
  EXPECT_EQ(w.services.Lines("draw shot").back(), "draw shot -23,435")
      << "the last move is drawn before the throw ends";
}

TEST(Throw, HitAreaFollowsTheScroll) {
  HeadlessWorld w;
  w.state.ScrollX = 1000;
  w.state.PlayerX = 281;
  w.state.PlayerY = 300;
  w.state.Ammo = 1;
  Shoot(w.ctx);
  // The hit area is in world coordinates: the player's 281 less one move of 8 is 273, and the
  // scroll of 1000 makes it 1273.
  EXPECT_EQ(w.state.ShotBox, (TRect{1273, 315, 1308, 345}));
}

TEST(Blood, EightFramesRestartedByANewHit) {
  HeadlessWorld w;
  StartPosition(w.state);
  std::vector<int> frames;
  for (int f = 0; f < 14; ++f) {
    // The first hit starts the blood and the second comes while it is still showing, which is why
    // the expected frames go 1, 2, 3 and then begin again at 1.
    if (f == 0 || f == 3) {
      w.state.Birds[0] = {20, 420};  // its hit point (30, 430) lies in the PlayerBox
    } else {
      // Parked far from the player, so that the bird causes no hit in the other frames.
      w.state.Birds[0] = {-1000000, 100000};
    }
    const size_t before = w.services.Lines("draw blood").size();
    Frame(w);
    const std::vector<std::string> blood = w.services.Lines("draw blood");
    ASSERT_LE(blood.size(), before + 1);
    if (blood.size() == before + 1) {
      // "draw blood " is 11 characters long, so the frame number begins at index 11 and the next
      // space after it leads to the position.
      ASSERT_EQ(blood.back().substr(blood.back().find(' ', 11)), " 10,410")
          << "20 left of and 20 above the hit point";
      frames.push_back(std::stoi(blood.back().substr(11)));
    }
  }
  // The first three drawings belong to the hit that was cut short. The remaining eight are one
  // full run, in which frame 7 is shown twice, and the last three of the 14 frames draw no blood.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 7}));
  EXPECT_FALSE(w.state.BloodActive);
  EXPECT_EQ(w.state.Health, 90);
}

TEST(Blood, StaysInTheWorldWhileTheViewScrolls) {
  HeadlessWorld w;
  w.state.BloodActive = true;
  w.state.BloodX = 1500;
  w.state.BloodY = 200;
  w.state.ScrollX = 1200;
  Krev(w.ctx, w.state.BloodX, w.state.BloodY);
  // The logged x is still 1500 and not 300, its distance from the left edge of the view, so the
  // scroll is not taken off before the drawing call.
  EXPECT_EQ(w.services.log.back(), "draw blood 1 1500,200");
}

}  // namespace
}  // namespace game
