#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/random.h"
#include "level/level.h"

// The route finder: searches, with the game's own frame step, for the inputs that carry the
// player from the start pad to the finish pad of a layout. It keeps its own namespace, as the
// tool that prints its routes (tools/route) always had it; the editor's proof runs the same
// search a slice at a time.
namespace route {

using Layout = level::Layout;

// One frame of input, given on the keyboard: Right, Left and Up (jump).
struct Input {
  bool right = false;
  bool left = false;
  bool jump = false;
  friend bool operator==(const Input&, const Input&) = default;
};

// The birds of a run. Parked: one bird, placed far left of and above the world before the first
// frame, where in any route's time it neither reaches the screen nor is placed anew, so no bird
// touches the player. Flying: `count` birds (BirdCount = count - 1) placed and moved by the game
// with the random generator seeded with `seed`.
struct Birds {
  bool parked = true;
  int count = 1;
  uint32_t seed = 0;
};

// How a level begins. The jump speed is what the last landing left: 2.85 at program start (the
// lowest first jump), 3.05 after a jump's landing, up to 3.45 after a fall. The swing is never
// reset: it has moved by every layout update since the program started, two before the first
// frame of a fresh program (the level build and start-up each run one).
struct Start {
  double speed = 2.85;
  int swingUpdates = 2;
};

// The state at the start of a level as the game leaves it after a level build: the player on the
// start pad at screen x 25, y 415, ammunition 7, health 100, the jump speed and swing of `start`.
// Seeds `random` with the birds' seed and places them with it.
game::GameState StartState(const Layout& layout, const Birds& birds, game::Random& random,
                           const Start& start = {});

struct SearchLimits {
  int beamWidth = 30;    // states kept per frame: this many standing, this many others
  int maxFrames = 3000;  // give up after this many frames
  int giftSlot = -1;     // 0 or more: the goal is to pick up this slot's gift, not to finish
};

struct SearchResult {
  std::optional<std::vector<Input>> route;  // per frame, up to the frame that finishes the level
  int frames = 0;                           // frames searched
  uint64_t expanded = 0;                    // frames stepped in all
};

// The search as an object that runs a given number of frame steps at a time. Run to its end it
// gives what FindRoute gives, however the steps were sliced.
class Search {
 public:
  Search(const Layout& layout, const SearchLimits& limits = {}, const Start& start = {});
  ~Search();
  Search(Search&&) noexcept;
  Search& operator=(Search&&) noexcept;

  // Runs up to `budget` more frame steps (at least one while not done). True once done: a route
  // was found, or the search ran out of states or frames.
  bool Advance(uint64_t budget);
  bool Done() const;
  const SearchResult& Result() const;
  // Slot by slot, whether some searched state had its feet on that platform.
  const std::array<bool, game::kPlatformSlots>& StoodOn() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Breadth-first over frames, one layer per frame, each state tried with right, left or neither,
// with or without a jump; states seen before (position, scroll, jump state, speed, swing and the
// scroll of the last platform rectangles) are dropped, as are dead ones and ones fallen too deep
// to come back. Birds are parked. Search run to its end.
SearchResult FindRoute(const Layout& layout, const SearchLimits& limits = {},
                       const Start& start = {});

// Plays `inputs` through game::DXTimer1Timer from StartState and returns the state after the
// last frame, or after the frame in which the level was finished or the player died. With
// `positions`, also the player's world position (PlayerX + ScrollX, PlayerY) after each frame.
struct ReplayResult {
  game::GameState state;
  int frames = 0;
};
ReplayResult Replay(const Layout& layout, const std::vector<Input>& inputs, const Birds& birds,
                    const Start& start = {}, std::vector<game::TPoint>* positions = nullptr);

// Run-length form, one token per run: count then R, L, J, RJ, LJ or "-" for no key, e.g.
// "12R 1RJ 5-". ParseRoute reads it back (nullopt for malformed text).
std::string FormatRoute(const std::vector<Input>& inputs);
std::optional<std::vector<Input>> ParseRoute(const std::string& text);

}  // namespace route
