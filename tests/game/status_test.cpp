/*
 * Checks the numbers behind the status display: the health bar rectangle, the x of the ammunition
 * slots and the number of gifts shown in them. The results are computed without drawing, so no
 * services are needed here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/rules.h"

namespace game {
namespace {

TEST(Status, HealthBarIsOnePixelWidePerPointOfHealth) {
  struct Row {
    int32_t health;
    TRect bar;
  };
  const Row rows[] = {
      {100, {520, 20, 620, 40}},
      {35, {520, 20, 555, 40}},
      {0, {520, 20, 520, 40}},
      {-5, {520, 20, 515, 40}},
      {INT_MAX, {520, 20, INT_MIN + 519, 40}},  // wraps to the left of the bar: nothing shows
  };
  for (const Row& row : rows) {
    GameState s;
    s.Health = row.health;
    s.HealthBar = {1, 2, 3, 4};  // whatever the previous status left
    PlaceHealthBar(s);
    EXPECT_EQ(s.HealthBar, row.bar) << "Health " << row.health;
  }
}

TEST(Status, AmmoRowHasSevenSlotsFrom420AndAGiftInOnePerPointOfAmmunition) {
  GameState s;
  s.AmmoIconX = -7;
  PlaceAmmoRow(s);
  EXPECT_EQ(s.AmmoIconX, 420);
  EXPECT_EQ(AmmoSlotX(s, 0), 420);
  EXPECT_EQ(AmmoSlotX(s, kAmmoSlots - 1), 480);

  struct Row {
    int32_t ammo;
    int gifts;
  };
  // The gift count is the ammunition held between 0 and 7, so -3 shows none and 8 shows seven.
  const Row rows[] = {{INT_MIN, 0}, {-3, 0}, {0, 0}, {1, 1},      {6, 6},
                      {7, 7},       {8, 7},  {9, 7}, {INT_MAX, 7}};
  for (const Row& row : rows) {
    EXPECT_EQ(AmmoGiftsShown(row.ammo), row.gifts) << "Ammo " << row.ammo;
  }
}

}  // namespace
}  // namespace game
