/*
 * Runs NactiSouradnice on fresh records and checks what a call derives from them: the next step of
 * the swing, the screen rectangles of platforms and gifts, and the hit points of the birds in
 * play. The swing advances within that same call, so the rectangles already contain the new
 * offset. Sums are expected to wrap around in 32 bits, and several rows sit at the ends of the
 * range to hold that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "game/game_state.h"
#include "game/rules.h"

namespace game {
namespace {

// One full swing takes 99 calls: 49 steps of 2 up to 98, one call that stands at 98 while the
// direction turns, and 49 steps down. At 0 the direction turns within the same call, so call 100
// repeats call 1 and call 198 repeats call 99.
TEST(Swing, OffsetAndDirectionAfterEachCall) {
  // Call number -> (offset, SwingBack) after that call, from a fresh record.
  const std::map<int, std::pair<int32_t, bool>> want = {
      {1, {2, false}},   {2, {4, false}},    {10, {20, false}}, {48, {96, false}},
      {49, {98, false}}, {50, {98, true}},   {51, {96, true}},  {52, {94, true}},
      {97, {4, true}},   {98, {2, true}},    {99, {0, false}},  {100, {2, false}},
      {101, {4, false}}, {148, {98, false}}, {149, {98, true}}, {198, {0, false}},
  };
  GameState s;
  for (int call = 1; call <= 198; ++call) {
    NactiSouradnice(s);
    ASSERT_EQ(s.SwingOffset % 2, 0) << "call " << call;
    ASSERT_GE(s.SwingOffset, 0) << "call " << call;
    ASSERT_LE(s.SwingOffset, 98) << "call " << call;
    if (auto it = want.find(call); it != want.end()) {
      ASSERT_EQ(s.SwingOffset, it->second.first) << "call " << call;
      ASSERT_EQ(s.SwingBack, it->second.second) << "call " << call;
    }
  }
}

// A platform is 15 high and moves left by ScrollX. Its gift is 20 wide, centred on left plus half
// the width: 100 + 81 / 2 = 140 gives 130 to 150. Slots 0, 5 and 250 swing, and their gift
// rectangle stays untouched even with a gift present.
TEST(PlatformRects, FollowTheScrollAndTheSwing) {
  struct Row {
    const char* name;
    int slot;
    PlatformSpan span;
    int32_t scrollX;
    bool giftPresent;
    TRect platform;
    TRect gift;
  };
  const Row rows[] = {
      {"plain platform", 1, {100, 300, 181}, 0, true, {100, 300, 181, 315}, {130, 284, 150, 303}},
      {"scrolled", 1, {100, 300, 181}, 40, true, {60, 300, 141, 315}, {90, 284, 110, 303}},
      {"inverted, half width truncated toward zero",
       2,
       {200, 300, 195},
       0,
       true,
       {200, 300, 195, 315},
       {188, 284, 208, 303}},
      {"empty slot shows a gift around x 0",
       3,
       {0, 0, 0},
       0,
       true,
       {0, 0, 0, 15},
       {-10, -16, 10, 3}},
      {"gift gone: its rectangle is not written",
       4,
       {100, 300, 181},
       0,
       false,
       {100, 300, 181, 315},
       {}},
      {"swinging slot 0", 0, {100, 300, 181}, 40, true, {62, 300, 143, 315}, {}},
      {"swinging slot 5", 5, {100, 300, 181}, 0, true, {102, 300, 183, 315}, {}},
      {"swinging slot 250", 250, {100, 300, 181}, 0, true, {102, 300, 183, 315}, {}},
      {"slot 249 does not swing",
       249,
       {100, 300, 181},
       0,
       true,
       {100, 300, 181, 315},
       {130, 284, 150, 303}},
      {"right edge near the top of the range wraps",
       0,
       {INT32_MAX - 1, INT32_MAX - 10, INT32_MAX},
       0,
       true,
       {INT32_MIN, INT32_MAX - 10, INT32_MIN + 1, INT32_MIN + 4},
       {}},
      {"full-range width wraps its half",
       6,
       {INT32_MIN, 0, INT32_MAX},
       2160,
       true,
       {INT32_MAX - 2159, 0, INT32_MAX - 2160, 15},
       {INT32_MAX - 2169, -16, INT32_MAX - 2149, 3}},
  };
  for (const Row& row : rows) {
    GameState s;
    s.ScrollX = row.scrollX;
    s.Platforms[row.slot] = row.span;
    s.GiftPresent[row.slot] = row.giftPresent;
    NactiSouradnice(s);  // the swing is now at 2
    EXPECT_EQ(s.PlatformRects[row.slot], row.platform) << row.name;
    EXPECT_EQ(s.GiftRects[row.slot], row.gift) << row.name;
  }
}

TEST(BirdHitPoints, RenewedForTheBirdsInPlayOnly) {
  struct Row {
    int32_t birdCount;
    int birds;
  };
  // The number of birds is the low byte of BirdCount plus one: 256 has low byte 0 and leaves one
  // bird, -1 has 255 and gives 256.
  const Row rows[] = {{9, 10}, {255, 256}, {256, 1}, {-1, 256}, {INT32_MAX, 256}};
  for (const Row& row : rows) {
    GameState s;
    s.BirdCount = row.birdCount;
    for (int j = 0; j < kBirdSlots; ++j) {
      s.Birds[j] = {j * 3, j == 0 ? INT32_MAX - 5 : 7};
      s.BirdHitPoints[j] = {-1, -1};
    }
    NactiSouradnice(s);
    for (int j = 0; j < kBirdSlots; ++j) {
      const TPoint want =
          j < row.birds ? TPoint{j * 3 + 10, j == 0 ? INT32_MIN + 4 : 17} : TPoint{-1, -1};
      ASSERT_EQ(s.BirdHitPoints[j], want) << "BirdCount " << row.birdCount << ", bird " << j;
    }
  }
}

}  // namespace
}  // namespace game
