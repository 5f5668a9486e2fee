/*
 * Checks what a call of OverKolize does to a hand-built world: whether the player has footing,
 * which gifts are taken, how a swinging platform carries the player or the view, and what a hit or
 * a touch does to a bird. Most tests write rectangles, foot points and boxes straight into
 * w.state, because OverKolize works on them as stored. Results are read from its return value,
 * from that state and from the sound lines logged by w.services. A fresh HeadlessWorld per case
 * keeps one row's changes out of the next.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/rules.h"
#include "support/recording_services.h"
#include "tests/game/test_world.h"

namespace game {
namespace {

// Feet at screen (100, 300) and (130, 300); no rectangle holds them unless a test puts one there.
void Feet(GameState& s) {
  s.LeftFoot = {100, 300};
  s.RightFoot = {130, 300};
  s.GripPoint = {114, 290};
}

constexpr TRect kUnderFeet{90, 300, 200, 315};

// Either foot alone gives footing, and the right edge does not count. In the right-edge row the
// platform covers x 101 to 129, so the left foot at 100 and the right foot at 130 both miss it by
// one pixel.
TEST(Standing, OnPlatformsAndPadsOnly) {
  struct Row {
    const char* name;
    int slot;  // -1: no platform
    TRect platform;
    TRect startPad;
    TRect finishPad;
    bool standing;
    bool levelDone;
  };
  const Row rows[] = {
      {"nothing under the feet", -1, {}, {}, {}, false, false},
      {"platform", 7, kUnderFeet, {}, {}, true, false},
      {"right foot only", 7, {120, 300, 131, 315}, {}, {}, true, false},
      {"foot on the right edge (exclusive)", 7, {101, 300, 130, 315}, {}, {}, false, false},
      {"feet one pixel above", 7, {90, 301, 200, 316}, {}, {}, false, false},
      {"empty slot (no width)", 7, {100, 300, 100, 315}, {}, {}, false, false},
      {"inverted platform", 7, {200, 300, 90, 315}, {}, {}, false, false},
      {"start pad", -1, {}, kUnderFeet, {}, true, false},
      {"finish pad", -1, {}, {}, kUnderFeet, true, true},
  };
  for (const Row& row : rows) {
    HeadlessWorld w;
    Feet(w.state);
    if (row.slot >= 0) {
      w.state.PlatformRects[row.slot] = row.platform;
    }
    w.state.StartPad = row.startPad;
    w.state.FinishPad = row.finishPad;
    EXPECT_EQ(OverKolize(w.ctx), row.standing) << row.name;
    EXPECT_EQ(w.state.LevelDone, row.levelDone) << row.name;
  }
}

TEST(Gifts, PickedUpOnceByTheGripPoint) {
  HeadlessWorld w;
  Feet(w.state);
  w.state.Score = 100;
  w.state.Ammo = 0;
  w.state.GiftPresent[3] = true;
  w.state.GiftRects[3] = {110, 280, 130, 299};
  w.state.GiftPresent[4] = true;
  w.state.GiftRects[4] = {115, 280, 135, 299};  // grip point x 114 is left of it
  w.state.GiftPresent[5] = true;                // swinging: its rectangle stays empty
  ASSERT_FALSE(OverKolize(w.ctx));
  EXPECT_EQ(w.state.Score, 150);
  EXPECT_EQ(w.state.Ammo, 1);
  EXPECT_FALSE(w.state.GiftPresent[3]);
  EXPECT_TRUE(w.state.GiftPresent[4]);
  EXPECT_TRUE(w.state.GiftPresent[5]);
  OverKolize(w.ctx);
  EXPECT_EQ(w.state.Score, 150) << "a gift is picked up only once";
  EXPECT_EQ(w.services.Lines("sound darek_sebran").size(), 1u);
}

TEST(Gifts, ScoreAndAmmoWrapAtTheLimit) {
  HeadlessWorld w;
  Feet(w.state);
  w.state.Score = INT32_MAX;
  w.state.Ammo = INT32_MAX;
  w.state.GiftPresent[1] = true;
  w.state.GiftRects[1] = {110, 280, 130, 299};
  OverKolize(w.ctx);
  // The gift adds 50 points: the first takes INT32_MAX to INT32_MIN and the other 49 count up from
  // there. The single unit of ammo wraps in the same way.
  EXPECT_EQ(w.state.Score, INT32_MIN + 49);
  EXPECT_EQ(w.state.Ammo, INT32_MIN);
}

// One carry by a swinging platform. swingBack chooses the direction, and scrollX must be even,
// because the test starts BackdropX at half of it and expects exactly half afterwards.
struct CarryRow {
  const char* name;
  bool swingBack;
  int32_t playerX;
  int32_t scrollX;
  int32_t wantPlayerX;
  int32_t wantScrollX;
};

// A carry moves by 2 pixels. To the right, the scroll is decided on the new PlayerX, so 279
// becomes 281 and the view moves as well, 4 pixels in the world. To the left the same happens at
// 209, but the view does not scroll from 2 to 0, and the player gets below 209 at scroll 0, not at
// scroll 2.
TEST(Carry, SwingingPlatformCarriesThePlayerOrTheView) {
  const CarryRow rows[] = {
      {"right at the start of the world", false, 25, 0, 27, 0},
      {"right to 281 scrolls too", false, 279, 0, 281, 2},
      {"right at 281 scrolls", false, 281, 1000, 281, 1002},
      {"right at 2158 scrolls to the end", false, 281, 2158, 281, 2160},
      {"right at the end carries across the screen", false, 281, 2160, 283, 2160},
      {"right at the end up to 610", false, 609, 2160, 611, 2160},
      {"right at the end stops at 610", false, 611, 2160, 611, 2160},
      {"left in the middle", true, 281, 1000, 279, 1000},
      {"left to 209 scrolls too", true, 211, 1000, 209, 998},
      {"left at 209 scrolls", true, 209, 1000, 209, 998},
      {"left at scroll 2 does not scroll", true, 211, 2, 209, 2},
      {"left at scroll 2 below 210 stays", true, 209, 2, 209, 2},
      {"left at scroll 4 scrolls to 2", true, 209, 4, 209, 2},
      {"left at scroll 0 to 5", true, 9, 0, 7, 0},
      {"left at scroll 0 from 7", true, 7, 0, 5, 0},
      {"left at scroll 0 stops at 5", true, 5, 0, 5, 0},
  };
  for (const CarryRow& row : rows) {
    HeadlessWorld w;
    // OverKolize tests the stored foot points and does not derive them from PlayerX, so the
    // platform stays under the feet whatever PlayerX a row sets.
    Feet(w.state);
    w.state.SwingBack = row.swingBack;
    w.state.PlayerX = row.playerX;
    w.state.ScrollX = row.scrollX;
    w.state.BackdropX = row.scrollX / 2;
    w.state.PlatformRects[10] = kUnderFeet;
    EXPECT_TRUE(OverKolize(w.ctx)) << row.name;
    EXPECT_EQ(w.state.PlayerX, row.wantPlayerX) << row.name;
    EXPECT_EQ(w.state.ScrollX, row.wantScrollX) << row.name;
    EXPECT_EQ(w.state.BackdropX * 2, w.state.ScrollX) << row.name;
  }
}

TEST(Carry, EachSwingingPlatformUnderTheFeetCarries) {
  struct Row {
    const char* name;
    int slots[2];
    int32_t wantPlayerX;
  };
  const Row rows[] = {
      {"two swinging platforms carry twice", {0, 250}, 29},
      {"a platform that does not swing carries nothing", {1, 249}, 25},
      {"one of each", {5, 6}, 27},
  };
  for (const Row& row : rows) {
    HeadlessWorld w;
    Feet(w.state);
    w.state.PlayerX = 25;
    for (int slot : row.slots) {
      w.state.PlatformRects[slot] = kUnderFeet;
    }
    OverKolize(w.ctx);
    EXPECT_EQ(w.state.PlayerX, row.wantPlayerX) << row.name;
  }
}

// The player rides a swinging platform through one whole swing in the middle of the world. The
// two turning calls carry against the platform's move (left while it stands still at 98, right
// while it moves from 2 to 0), so a full swing leaves the player 2 pixels further right on it.
TEST(Carry, RidingAWholeSwingDriftsTwoPixelsRight) {
  HeadlessWorld w;
  testing::StartPosition(w.state);
  w.state.ScrollX = 1000;
  w.state.BackdropX = 500;
  w.state.PlayerX = 241;
  w.state.PlayerY = 355;  // feet at 400
  w.state.Platforms[10] = {1100, 400, 1400};
  // A whole swing takes 99 calls: 49 moves of 2 pixels out to 98, one call standing still at the
  // turn, and 49 moves back.
  for (int f = 0; f < 99; ++f) {
    testing::Frame(w);
    ASSERT_EQ(w.state.PlayerY, 355) << "still standing, frame " << f;
  }
  EXPECT_EQ(w.state.SwingOffset, 0);
  EXPECT_EQ(w.state.PlayerX + w.state.ScrollX, 1241 + 2);
  EXPECT_EQ(w.state.BackdropX * 2, w.state.ScrollX);
}

struct BirdRow {
  const char* name;
  bool inShot;
  bool inPlayer;
  int32_t wantScore;
  int32_t wantHealth;
  size_t sounds;
};

TEST(Birds, HitByTheShotOrTouchingThePlayer) {
  const BirdRow rows[] = {
      {"neither", false, false, 0, 100, 0},
      {"shot", true, false, 25, 100, 1},
      {"touch", false, true, 0, 95, 1},
      {"both count in one run", true, true, 25, 95, 2},
  };
  const TPoint hit{1500, 240};
  for (const BirdRow& row : rows) {
    HeadlessWorld w;
    w.random.Seed(7);
    GameState& s = w.state;
    s.ScrollX = 1200;
    s.BirdCount = 0;
    s.Birds[0] = {1490, 230};
    // The shot and the touch are both tested against this stored point. It does not follow the
    // bird when the shot moves it away, so one call can count both.
    s.BirdHitPoints[0] = hit;
    const TRect around{1490, 230, 1510, 250};
    s.ShotBox = row.inShot ? around : TRect{};
    s.PlayerBox = row.inPlayer ? around : TRect{};
    OverKolize(w.ctx);

    // A second generator with the same seed repeats the draws in the order OverKolize must make
    // them: a shot draws the new height and then one of two sounds, a touch draws a height alone.
    // When both happen, the height from the touch is the one that stays.
    Random replay(7);
    const int draws = (row.inShot ? 2 : 0) + (row.inPlayer ? 1 : 0);
    int32_t lastY = 230;
    std::string sounds;
    if (row.inShot) {
      lastY = replay(480);
      sounds += replay(2) == 1 ? "vranaHigh" : "vranaLow";
    }
    if (row.inPlayer) {
      lastY = replay(480);
      sounds += std::string(sounds.empty() ? "" : ",") + "au";
    }
    const std::vector<std::string> played = w.services.Lines("sound ");
    ASSERT_EQ(played.size(), row.sounds) << row.name;
    std::string logged;
    for (const std::string& line : played) {
      logged += (logged.empty() ? "" : ",") + line.substr(6);
    }
    EXPECT_EQ(logged, sounds) << row.name;
    EXPECT_EQ(s.Score, row.wantScore) << row.name;
    EXPECT_EQ(s.Health, row.wantHealth) << row.name;
    // A bird that was hit restarts at the left edge of the view, x = ScrollX = 1200; one that was
    // not keeps its place.
    EXPECT_EQ(s.Birds[0], (TPoint{draws ? 1200 : 1490, lastY})) << row.name;
    EXPECT_EQ(w.random(1000), replay(1000)) << row.name << ": the random draws were " << draws;
    EXPECT_EQ(s.BloodActive, draws > 0) << row.name;
    if (draws > 0) {
      // 20 x 20 bird frames: the splash starts one frame left of and above the old hit point.
      EXPECT_EQ(s.BloodX, 1480) << row.name;
      EXPECT_EQ(s.BloodY, 220) << row.name;
      EXPECT_EQ(s.BloodFrame, 0) << row.name;
    }
  }
}

// Three birds are each shot and touched, two sounds apiece, so six lines are logged with sound on.
// The draw that picks the shot's sound must happen even when nothing is played, or the same seed
// would give another game with sound off. The index of after is the switch: 0 off, 1 on.
TEST(Birds, TheSoundSwitchDoesNotChangeTheRandomSequence) {
  std::vector<int32_t> after[2];
  for (bool sound : {true, false}) {
    HeadlessWorld w;
    w.controls.zvuky = sound;
    w.random.Seed(99);
    w.state.BirdCount = 2;
    for (int k = 0; k < 3; ++k) {
      w.state.BirdHitPoints[k] = {10, 10};
    }
    w.state.ShotBox = {0, 0, 20, 20};
    w.state.PlayerBox = {0, 0, 20, 20};
    OverKolize(w.ctx);
    EXPECT_EQ(w.services.Lines("sound").size(), sound ? 6u : 0u);
    after[sound].push_back(w.random(1 << 30));
    after[sound].push_back(w.state.Birds[2].y);
  }
  EXPECT_EQ(after[0], after[1]);
}

// The low eight bits of BirdCount plus one give the number of birds tested. Each touch costs 5
// health, which makes Health a counter: 256 birds leave 100 - 1280 = -1180, as OverKolize does not
// stop at zero.
TEST(Birds, OnlyTheBirdsInPlayAreTested) {
  struct Row {
    int32_t birdCount;
    int birds;
  };
  const Row rows[] = {{9, 10}, {255, 256}, {256, 1}, {-1, 256}, {INT32_MIN, 1}};
  for (const Row& row : rows) {
    HeadlessWorld w;
    w.controls.zvuky = false;
    w.state.BirdCount = row.birdCount;
    for (int k = 0; k < kBirdSlots; ++k) {
      w.state.BirdHitPoints[k] = {10, 10};
    }
    w.state.PlayerBox = {0, 0, 20, 20};
    OverKolize(w.ctx);
    EXPECT_EQ(w.state.Health, 100 - 5 * row.birds) << "BirdCount " << row.birdCount;
  }
}

TEST(Birds, HealthWrapsLikeAMachineWord) {
  HeadlessWorld w;
  w.state.Health = INT32_MIN + 3;
  w.state.BirdHitPoints[0] = {10, 10};
  w.state.PlayerBox = {0, 0, 20, 20};
  OverKolize(w.ctx);
  // Three of the 5 points lost reach INT32_MIN, the fourth wraps to INT32_MAX and the fifth gives
  // INT32_MAX - 1.
  EXPECT_EQ(w.state.Health, INT32_MAX - 1);
}

}  // namespace
}  // namespace game
