#pragma once

#include <cstdint>
#include <string_view>

#include "game/game_state.h"
#include "game/random.h"
#include "game/services.h"
#include "game/wrap.h"

// The operations of play. Each works on the Context it is handed; none keeps data of its own.
namespace game {

// Patterns of the player picture (PlayerFrame).
constexpr uint8_t kPoseStanding = 0;
constexpr uint8_t kPoseLastWalk = 3;  // the walk cycle runs 1, 2, 3, then back to 0
constexpr uint8_t kPoseRising = 4;
constexpr uint8_t kPoseFalling = 5;
constexpr uint8_t kPoseTop = 6;
constexpr uint8_t kPoseCrouching = 7;

// Requests a catalogue sound by name without waiting, only while the sound switch zvuky is ticked.
// A name the catalogue lacks throws GameError like any lookup.
void PlaySound(Context& ctx, std::string_view name);

// One whole game frame (the game tick's handler).
void DXTimer1Timer(Context& ctx);

// The player standing on the start pad, facing right, with the view at the left end of the world
// and both pads in place. Jump, swing, health and everything else are left as they are.
void PutOnStartPad(GameState& s);

// Walking steps: move the player across the screen or scroll the world by WalkStep.
void PohybDoprava(Context& ctx);
void PohybDoleva(Context& ctx);

// One frame of the jump in progress; its falling phase lands through OverKolize.
void skakej(Context& ctx);

// One frame of free fall.
void FallStep(Context& ctx);

// Crouching pose and the crouched PlayerBox.
void Crouch(Context& ctx);

// Slots 0, 5, 10, ..., 250 swing sideways by SwingOffset and never show or give their gift.
constexpr bool Swings(int slot) { return slot % 5 == 0; }

// The swing's turning point: SwingOffset runs between 0 and this, so a swinging platform reaches
// this many pixels right of where its layout puts it.
constexpr int32_t kSwingLimit = 100;

// Moves the swing one step and renews PlatformRects, GiftRects and BirdHitPoints for ScrollX.
void NactiSouradnice(GameState& s);

// The contact test: true when the player stands on a platform or pad. Picks up gifts, carries
// the player on swinging platforms, resolves birds and sets LevelDone on the way.
bool OverKolize(Context& ctx);

// Draws platforms, gifts and pads, then draws and moves each bird in play.
void KresliEnemy(Context& ctx);

// Moves bird k by one frame: 5 pixels right, or back to the left edge once off the screen.
void MoveBird(GameState& s, Random& random, int bird);

// Places the birds in play on the first screen, as a layout read does.
void PlaceBirds(GameState& s, Random& random);

// Launches a throw if none is in flight, then moves the gift in flight once and draws it.
void Shoot(Context& ctx);

// Advances and draws the blood splash at world x, y.
void Krev(Context& ctx, int32_t x, int32_t y);

// The menu's snowfall, one tick: the next flake of the ring is placed anew at the top, then each
// flake falls by its speed, drifts a pixel left or right now and then, and is drawn.
void Snih(Context& ctx);

// Moves SnowHead on and places its flake at a random x on the top edge with a random speed and
// kind.
void RespawnNextFlake(GameState& s, Random& random);

// Moves flake k by one tick.
void MoveFlake(GameState& s, Random& random, int flake);

// The status display's health bar: 20 pixels high at (520, 20), one pixel wide per point of
// Health. Placed before each status is drawn, so the game-over frame's second status (health 0)
// leaves an empty bar.
void PlaceHealthBar(GameState& s);

// The ammunition row of the status display: kAmmoSlots empty slots from AmmoIconX, kAmmoSlotStep
// pixels apart, the first AmmoGiftsShown of them covered by a gift.
constexpr int kAmmoSlots = 7;
constexpr int32_t kAmmoSlotStep = 10;
void PlaceAmmoRow(GameState& s);

constexpr int32_t AmmoSlotX(const GameState& s, int slot) {
  return wrap::Add(s.AmmoIconX, wrap::Mul(kAmmoSlotStep, slot));
}

// Gifts beyond the seventh have no slot of their own; no ammunition shows none.
constexpr int AmmoGiftsShown(int32_t ammo) {
  return ammo <= 0 ? 0 : ammo < kAmmoSlots ? static_cast<int>(ammo) : kAmmoSlots;
}

}  // namespace game
