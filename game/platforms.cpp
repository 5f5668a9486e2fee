#include "game/rules.h"
#include "game/wrap.h"

namespace game {

namespace {

constexpr int32_t kSwingStep = 2;

// The four tests run in this order on purpose: the offset touches 100 and steps back within the
// same call (98 -> 100 -> 98, reporting SwingBack true), and reaches 0 and turns within the same
// call (2 -> 0, reporting false). Carrying follows SwingBack as left here, turning calls included.
void AdvanceSwing(GameState& s) {
  if (!s.SwingBack) {
    s.SwingOffset = wrap::Add(s.SwingOffset, kSwingStep);
  }
  if (s.SwingOffset == kSwingLimit) {
    s.SwingBack = true;
  }
  if (s.SwingBack) {
    s.SwingOffset = wrap::Sub(s.SwingOffset, kSwingStep);
  }
  if (s.SwingOffset < kSwingStep) {
    s.SwingBack = false;
  }
}

}  // namespace

void NactiSouradnice(GameState& s) {
  AdvanceSwing(s);
  const int32_t scroll = s.ScrollX;
  // Layout values come from a file and may lie anywhere in the 32-bit range: everything wraps.
  const int32_t swingShift = wrap::Sub(s.SwingOffset, scroll);
  for (int i = 0; i < kPlatformSlots; ++i) {
    const PlatformSpan& p = s.Platforms[i];
    const int32_t bottom = wrap::Add(p.Y, kPlatformHeight);
    if (Swings(i)) {
      // A swinging platform's gift is never placed, so its rectangle stays empty.
      s.PlatformRects[i] = {wrap::Add(p.X, swingShift), p.Y, wrap::Add(p.X2, swingShift), bottom};
      continue;
    }
    s.PlatformRects[i] = {wrap::Sub(p.X, scroll), p.Y, wrap::Sub(p.X2, scroll), bottom};
    if (s.GiftPresent[i]) {
      const int32_t m = wrap::Add(wrap::Div(wrap::Sub(p.X2, p.X), 2), wrap::Sub(p.X, scroll));
      s.GiftRects[i] = {wrap::Sub(m, 10), wrap::Sub(p.Y, 16), wrap::Add(m, 10), wrap::Add(p.Y, 3)};
    }
  }
  const int birds = BirdsInPlay(s.BirdCount);
  for (int j = 0; j < birds; ++j) {
    s.BirdHitPoints[j] = {wrap::Add(s.Birds[j].x, 10), wrap::Add(s.Birds[j].y, 10)};
  }
}

}  // namespace game
