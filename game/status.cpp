#include "game/rules.h"
#include "game/wrap.h"

namespace game {

namespace {

constexpr TRect kHealthBarAtZero{520, 20, 520, 40};
constexpr int32_t kAmmoRowLeft = 420;

}  // namespace

void PlaceHealthBar(GameState& s) {
  // Health is taken as it is: at 0 or below, and where the right edge wraps past the largest
  // number, the right edge lies at or left of the left one and the bar is empty.
  s.HealthBar = kHealthBarAtZero;
  s.HealthBar.right = wrap::Add(kHealthBarAtZero.left, s.Health);
}

void PlaceAmmoRow(GameState& s) { s.AmmoIconX = kAmmoRowLeft; }

}  // namespace game
