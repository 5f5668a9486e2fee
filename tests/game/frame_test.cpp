/*
 * Runs whole frames through testing::Frame on a HeadlessWorld and checks what they leave in
 * w.state and in the ordered log of w.services. A frame takes one set of input states for the
 * keyboard and one for the joystick, both empty if not given. Find gives the position of a log
 * line, or -1, so the tests can compare the order of two steps. Much depends on that order: some
 * steps see what the same frame has just changed, while others still read values left by the frame
 * before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/rules.h"
#include "game/wrap.h"
#include "support/recording_services.h"
#include "tests/game/test_world.h"

namespace game {
namespace {

using testing::AddFloor;
using testing::Find;
using testing::Frame;
using testing::StartPosition;
using testing::States;

TEST(Frame, StepsRunInTheirOrder) {
  HeadlessWorld w;
  StartPosition(w.state);
  w.services.SetEnabled(TimerId::timer1, true);
  // Clearing the log drops whatever the setup recorded, so the timer line expected below comes
  // from the frame itself.
  w.services.log.clear();
  w.services.frameRate = 35;
  Frame(w);
  const std::vector<std::string> want = {
      "input",
      "timer timer1 off",
      "draw sky 0",
      "draw arrow 0",  // the blink of this frame comes later
      "draw platforms",
      "draw bird 0 -1000000,100000",
      "draw player maincharPrava 0 25,415",
      "draw level",
      "draw status 100 7 35",
      "draw health 520,20,620,40",
      "draw ammo 7",
      "present",
  };
  EXPECT_EQ(w.services.log, want);
  EXPECT_EQ(w.state.BlinkPhase, 1);
  EXPECT_EQ(w.state.FrameCount, 1);
  EXPECT_EQ(w.state.StartPad, kStartPadWorld);
  EXPECT_EQ(w.state.PlayerBox, (TRect{29, 419, 52, 460}));
}

// With the view at 1000 the pads shift left by as much and are not clipped: the start pad lies at
// x 15 in the world and -985 on the screen. Feet, grip point and pads use screen coordinates,
// whereas PlayerBox uses world coordinates, like the bird hit points it is tested against: 251 + 4
// + 1000 = 1255.
TEST(Frame, PadsAndFeetFollowTheScroll) {
  HeadlessWorld w;
  StartPosition(w.state);
  AddFloor(w.state);
  w.state.ScrollX = 1000;
  w.state.BackdropX = 500;
  w.state.PlayerX = 251;
  Frame(w);
  EXPECT_EQ(w.state.StartPad, (TRect{-985, 460, -942, 480}));
  EXPECT_EQ(w.state.FinishPad, (TRect{1725, 445, 1800, 465}));
  EXPECT_EQ(w.state.LeftFoot, (TPoint{251, 460}));
  EXPECT_EQ(w.state.RightFoot, (TPoint{281, 460}));
  EXPECT_EQ(w.state.GripPoint, (TPoint{265, 450}));
  EXPECT_EQ(w.state.PlayerBox, (TRect{1255, 419, 1278, 460}));
}

TEST(Frame, JumpStartsFromKeyboardUpOrJoystickButton2Only) {
  struct Row {
    const char* name;
    InputStates keyboard;
    InputStates joystick;
    bool jumpingBefore;
    bool sound;
    bool wantJump;
    size_t wantSounds;
  };
  const Row rows[] = {
      {"keyboard Up", States({StateUp}), {}, false, true, true, 1},
      {"joystick Button2", {}, States({StateButton2}), false, true, true, 1},
      {"both start one jump", States({StateUp}), States({StateButton2}), false, true, true, 1},
      {"keyboard Button2", States({StateButton2}), {}, false, true, false, 0},
      {"joystick Up", {}, States({StateUp}), false, true, false, 0},
      {"sound off", States({StateUp}), {}, false, false, true, 0},
      {"already jumping", States({StateUp}), {}, true, true, true, 0},
  };
  for (const Row& row : rows) {
    HeadlessWorld w;
    StartPosition(w.state);
    w.controls.zvuky = row.sound;
    w.state.Jumping = row.jumpingBefore;
    Frame(w, row.keyboard, row.joystick);
    EXPECT_EQ(w.state.Jumping, row.wantJump) << row.name;
    EXPECT_EQ(w.services.Lines("sound #0").size(), row.wantSounds) << row.name;
    if (row.wantJump && !row.jumpingBefore) {
      // The first rise is the start speed squared and cut to whole pixels: 2.85 * 2.85 = 8.1225,
      // so 8.
      EXPECT_EQ(w.state.PlayerY, 415 - 8) << row.name << ": the first rise is in the same frame";
    }
  }
}

// The second jump starts faster and rises 48 pixels instead of 39, yet it also lasts 24 frames, so
// the starts stay evenly spaced. The landing frame itself starts no jump; a held Up takes effect
// in the next one.
TEST(Frame, HoldingUpStartsTheNextJumpAfterEachLanding) {
  HeadlessWorld w;
  StartPosition(w.state);
  std::vector<int> starts;
  std::vector<int> landings;
  for (int f = 0; f < 60; ++f) {
    const size_t started = w.services.Lines("sound #0").size();
    const size_t landed = w.services.Lines("sound dopad").size();
    Frame(w, States({StateUp}));
    if (w.services.Lines("sound #0").size() > started) {
      starts.push_back(f);
    }
    if (w.services.Lines("sound dopad").size() > landed) {
      landings.push_back(f);
    }
  }
  // 24 frames per jump from the start pad: 11 rising, 12 falling back, the landing frame.
  EXPECT_EQ(starts, (std::vector<int>{0, 24, 48}));
  EXPECT_EQ(landings, (std::vector<int>{23, 47}));
}

TEST(Frame, DeadPlayerCannotWalkButCanJump) {
  HeadlessWorld w;
  StartPosition(w.state);
  w.state.Dead = true;
  Frame(w, States({StateRight, StateUp}), States({StateLeft}));
  EXPECT_EQ(w.state.PlayerX, 25);
  EXPECT_TRUE(w.state.Jumping);
}

// The band runs from 881 to 899 and is tested on the height before this frame's fall: a player at
// 880 falls 8 pixels to 888 and still lives, while one at 899 dies.
TEST(Frame, FallOutBandKillsOnlyInsideIt) {
  struct Row {
    int32_t playerY;
    bool dies;
  };
  const Row rows[] = {{880, false}, {881, true},  {890, true},
                      {899, true},  {900, false}, {INT32_MAX, false}};
  for (const Row& row : rows) {
    HeadlessWorld w;
    StartPosition(w.state);
    w.state.PlayerY = row.playerY;
    w.state.Score = 450;
    Frame(w);
    EXPECT_EQ(w.state.Dead, row.dies) << "PlayerY " << row.playerY;
    EXPECT_EQ(w.state.Score, row.dies ? 0 : 450) << "PlayerY " << row.playerY;
    EXPECT_EQ(w.services.Lines("game over").size(), row.dies ? 1u : 0u)
        << "PlayerY " << row.playerY;
  }
}

// The band is 19 pixels high, so a fall of 20 can go from just above it to just below it, and no
// later frame catches the player. A speed of 4.5 is already past 3.3, where growth stops, so the
// fall stays at 20 pixels per frame.
TEST(Frame, AFallThatStepsOverTheBandGoesOn) {
  HeadlessWorld w;
  StartPosition(w.state);
  w.state.PlayerX = 301;
  w.state.PlayerY = 880;
  w.state.VerticalSpeed = 4.5;  // 20 pixels per frame: 880 -> 900
  Frame(w);
  ASSERT_EQ(w.state.PlayerY, 900);
  for (int f = 0; f < 100; ++f) {
    Frame(w);
  }
  EXPECT_FALSE(w.state.Dead);
  EXPECT_GT(w.state.PlayerY, 1900);
}

// The fall-out step asks for the death sound itself, and the game-over sequence of the same
// frame asks again; the frame still throws, draws the icons and presents.
TEST(Frame, FallOutFrameRequestsDeathThenRunsToTheEnd) {
  for (bool sound : {true, false}) {
    HeadlessWorld w;
    StartPosition(w.state);
    w.controls.zvuky = sound;
    w.state.PlayerY = 885;
    w.state.ShotReady = false;
    w.state.ShotX = 200;
    w.state.ShotY = 300;
    Frame(w);
    const std::vector<std::string>& log = w.services.log;
    const int die = Find(log, "sound die");
    const int over = Find(log, "game over");
    ASSERT_GE(over, 0);
    if (sound) {
      ASSERT_GE(die, 0);
      // A death sound ahead of the game-over line can only be the fall-out step's own request.
      EXPECT_LT(die, over);
      EXPECT_GT(die, Find(log, "draw health 520,20,620,40")) << "after the status display";
    } else {
      EXPECT_EQ(die, -1);
    }
    // The shot moves one step of 8, from 200 to 192, before it is drawn. Searching from over skips
    // lines logged before the game-over sequence.
    const int shot = Find(log, "draw shot 192,300", over);
    const int ammo = Find(log, "draw ammo 7", over);
    EXPECT_GT(shot, over);
    EXPECT_GT(ammo, shot);
    EXPECT_EQ(log.back(), "present");
  }
}

TEST(Frame, BirdTouchThatEmptiesHealthEndsTheGameInTheSameFrame) {
  HeadlessWorld w;
  StartPosition(w.state);
  w.state.Health = 5;
  w.state.Birds[0] = {20, 420};  // hit point (30, 430) in the PlayerBox
  Frame(w);
  EXPECT_EQ(w.state.Health, 0);
  EXPECT_TRUE(w.state.Dead);
  EXPECT_GT(Find(w.services.log, "game over"), Find(w.services.log, "sound au"));
  EXPECT_EQ(w.services.log.back(), "present");
}

// At the right end of the world with the feet on the finish pad.
void OnFinishPad(GameState& s) {
  // The finish pad spans x 2725 to 2800 in the world, which is 565 to 640 on the screen at this
  // scroll, and its top is at 445. The feet at x 581 and 611 are 45 pixels below PlayerY 400,
  // exactly on that top edge.
  StartPosition(s);
  s.ScrollX = kMaxScrollX;
  s.BackdropX = kMaxBackdropX;
  s.PlayerX = 581;
  s.PlayerY = 400;
}

TEST(Frame, FinishFrameStillThrowsDrawsTheIconsAndPresents) {
  HeadlessWorld w;
  OnFinishPad(w.state);
  w.state.BloodActive = true;
  w.state.BloodX = 2500;
  w.state.BloodY = 300;
  Frame(w, States({StateButton1}));
  ASSERT_TRUE(w.state.LevelDone);
  const std::vector<std::string>& log = w.services.log;
  const int finish = Find(log, "level finish");
  ASSERT_GE(finish, 0);
  EXPECT_EQ(Find(log, "game over"), -1);
  // The throw of this frame comes after the finish sequence: its shot is drawn, and the icons then
  // show 6 units of ammo instead of 7.
  EXPECT_GT(Find(log, "draw shot 565,420", finish), finish);
  EXPECT_GT(Find(log, "draw ammo 6", finish), finish);
  EXPECT_GT(Find(log, "draw blood 1 2500,300", finish), finish);
  EXPECT_EQ(log.back(), "present");
}

TEST(Frame, FinishAndDeathInOneFrameRunBothSequencesInOrder) {
  HeadlessWorld w;
  OnFinishPad(w.state);
  w.state.Health = 0;
  Frame(w);
  const int finish = Find(w.services.log, "level finish");
  ASSERT_GE(finish, 0);
  EXPECT_GT(Find(w.services.log, "game over"), finish);
}

// Down crouches unless the same device also holds a direction, in which case the player walks. A
// device without Down puts the pose back to 0, but after the drawing, so a single Down is drawn as
// 7 and leaves 0; with Down on both devices the 7 stays. The crouched box starts 25 pixels below
// PlayerY instead of 4, at 440 instead of 419.
TEST(Frame, CrouchIsTestedPerDevice) {
  struct Row {
    const char* name;
    InputStates keyboard;
    InputStates joystick;
    int drawnPose;
    int poseAfter;
    bool crouchedBox;
    int32_t wantPlayerX;
  };
  const Row rows[] = {
      {"keyboard Down", States({StateDown}), {}, 7, 0, true, 25},
      {"joystick Down", {}, States({StateDown}), 7, 0, true, 25},
      {"Down on both devices lasts", States({StateDown}), States({StateDown}), 7, 7, true, 25},
      {"keyboard Down and Left", States({StateDown, StateLeft}), {}, 1, 1, false, 21},
      {"joystick Down and Right", {}, States({StateDown, StateRight}), 1, 1, false, 29},
      {"keyboard Down, joystick Left", States({StateDown}), States({StateLeft}), 7, 0, true, 21},
      {"joystick Down, keyboard Right", States({StateRight}), States({StateDown}), 7, 0, true, 29},
  };
  for (const Row& row : rows) {
    HeadlessWorld w;
    StartPosition(w.state);
    Frame(w, row.keyboard, row.joystick);
    const std::string drawn = w.services.Lines("draw player").back();
    // The sprite name starts at position 12, after "draw player ", and the pose is the single
    // digit behind the next space.
    EXPECT_EQ(drawn.substr(drawn.find(' ', 12) + 1, 1), std::to_string(row.drawnPose)) << row.name;
    EXPECT_EQ(w.state.PlayerFrame, row.poseAfter) << row.name;
    EXPECT_EQ(w.state.PlayerBox.top, row.crouchedBox ? 440 : 419) << row.name;
    EXPECT_EQ(w.state.PlayerX, row.wantPlayerX) << row.name;
  }
}

// A falling jump tests contact twice in a frame: landing on a swinging platform carries twice.
TEST(Frame, FallingJumpLandsAndIsCarriedTwice) {
  HeadlessWorld w;
  StartPosition(w.state);
  w.state.PlayerX = 101;
  w.state.PlayerY = 355;  // feet at 400
  w.state.Jumping = true;
  w.state.JumpFalling = true;
  w.state.Platforms[10] = {0, 400, 600};
  // The landing test runs before this frame's layout update, so without this line it would find an
  // empty rectangle and no landing.
  w.state.PlatformRects[10] = {0, 400, 600, 415};  // as the previous frame left it
  Frame(w);
  EXPECT_FALSE(w.state.Jumping);
  EXPECT_EQ(w.services.Lines("sound dopad").size(), 1u);
  // Two carries of 2 pixels: one from the landing test and one from the contact test later in the
  // frame.
  EXPECT_EQ(w.state.PlayerX, 105);
}

// A bird that touched the player keeps its old hit point until the next frame's layout update,
// so the landing test of a falling jump, which runs before that update, counts the touch again.
TEST(Frame, StaleHitPointCountsAgainOnlyInAFallingJump) {
  for (bool falling : {false, true}) {
    HeadlessWorld w;
    StartPosition(w.state);
    w.state.Birds[0] = {20, 420};  // hit point (30, 430) in the PlayerBox
    Frame(w);
    ASSERT_EQ(w.state.Health, 95);
    ASSERT_EQ(w.state.BirdHitPoints[0], (TPoint{30, 430}));
    w.state.Jumping = falling;
    w.state.JumpFalling = falling;
    Frame(w);
    EXPECT_EQ(w.state.Health, falling ? 90 : 95) << (falling ? "falling jump" : "standing");
    EXPECT_FALSE(w.state.Jumping);
  }
}

TEST(Frame, BlinkFlipsEveryFifteenFramesFromTheFirst) {
  HeadlessWorld w;
  StartPosition(w.state);
  std::vector<int> flips;
  for (int f = 0; f < 46; ++f) {
    const uint8_t before = w.state.BlinkPhase;
    Frame(w);
    if (w.state.BlinkPhase != before) {
      flips.push_back(f);
    }
  }
  EXPECT_EQ(flips, (std::vector<int>{0, 15, 30, 45}));
}

TEST(Frame, SameSeedAndInputGiveTheSameGame) {
  std::vector<std::string> logs[2];
  for (auto& log : logs) {
    HeadlessWorld w;
    w.random.Seed(2024);
    StartPosition(w.state);
    w.state.BirdCount = 20;
    PlaceBirds(w.state, w.random);
    for (int i = 1; i < kPlatformSlots; ++i) {
      w.state.Platforms[i] = {i * 11, 200 + (i * 37) % 250, i * 11 + 60};
      w.state.GiftPresent[i] = true;
    }
    // The inputs come from a generator of their own, so drawing them does not shift the world's
    // random sequence. input(64) gives 0 to 63, which is any mix of the six lowest flags.
    Random input(5);
    for (int f = 0; f < 400; ++f) {
      InputStates k(static_cast<unsigned long>(input(64)));
      InputStates j(static_cast<unsigned long>(input(64)));
      Frame(w, k, j);
    }
    log = w.services.log;
  }
  EXPECT_EQ(logs[0], logs[1]);
  // Two empty logs would be equal too, so this makes sure that the frames really ran, with more
  // than 12 lines each on average.
  EXPECT_GT(logs[0].size(), 400u * 12u);
}

// Values that only a hand-edited file can bring: nothing may overflow, and the frame still keeps
// the view in range and runs to its end.
TEST(Frame, ExtremeValuesRunCleanly) {
  struct Row {
    const char* name;
    int32_t health;
    int32_t birdCount;
    int32_t edge;  // layout and bird coordinates
  };
  const Row rows[] = {
      {"near the top of the range", 100, INT32_MAX, INT32_MAX},
      {"near the bottom of the range", 100, INT32_MIN, INT32_MIN},
      {"health at the bottom", INT32_MIN, -1, INT32_MAX - 20},
  };
  for (const Row& row : rows) {
    HeadlessWorld w;
    w.random.Seed(1);
    StartPosition(w.state);
    GameState& s = w.state;
    s.Health = row.health;
    s.BirdCount = row.birdCount;
    s.Score = INT32_MAX - 10;
    s.Ammo = INT32_MAX;
    s.PlayerY = INT32_MAX - 3;
    s.BloodActive = true;
    s.BloodX = INT32_MIN;
    s.BloodY = INT32_MAX;
    s.ShotReady = false;
    s.ShotX = INT32_MIN + 3;
    s.ShotY = INT32_MAX;
    for (int i = 0; i < kPlatformSlots; ++i) {
      // Odd slots run from the edge outward, even ones inward; X2 lies left of X in half of them.
      const int32_t spread = i % 2 ? i : -i;
      // The wrap helpers keep the setup itself from overflowing: with edge at INT32_MAX, slot 4
      // gets X = INT32_MIN + 3, where a plain int sum would be undefined.
      s.Platforms[i] = {wrap::Sub(row.edge, spread), wrap::Add(row.edge, spread),
                        wrap::Sub(row.edge, i)};
      s.GiftPresent[i] = true;
    }
    for (int j = 0; j < kBirdSlots; ++j) {
      s.Birds[j] = {wrap::Sub(row.edge, j), row.edge};
    }
    Random input(9);
    for (int f = 0; f < 300; ++f) {
      const size_t before = w.services.log.size();
      InputStates k(static_cast<unsigned long>(input(64)));
      InputStates j(static_cast<unsigned long>(input(64)));
      Frame(w, k, j);
      ASSERT_EQ(w.services.log.back(), "present") << row.name << ", frame " << f;
      ASSERT_GT(w.services.log.size(), before + 10) << row.name;
      ASSERT_GE(s.ScrollX, 0) << row.name;
      ASSERT_LE(s.ScrollX, kMaxScrollX) << row.name;
      ASSERT_GE(s.BackdropX, 0) << row.name;
      ASSERT_LE(s.BackdropX, kMaxBackdropX) << row.name;
      ASSERT_LE(s.PlayerFrame, 7) << row.name;
      ASSERT_LE(s.BloodFrame, 7) << row.name;
      ASSERT_LE(s.BlinkPhase, 1) << row.name;
      // A flying shot may pass the left limit of -20 by up to one step of 8. Since this is checked
      // after each frame, the shot loaded at INT32_MIN + 3 must be retired in the very first one.
      ASSERT_TRUE(s.ShotReady || (s.ShotX >= -20 - 8 && s.ShotX <= 660)) << row.name;
    }
    if (row.health == INT32_MIN) {
      // Health far below zero must count as empty too, so a test for exactly zero would not do.
      EXPECT_TRUE(s.Dead) << row.name;
    }
  }
}

}  // namespace
}  // namespace game
