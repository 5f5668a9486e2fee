#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "editor/quiet_world.h"
#include "editor/route.h"
#include "editor/route_play.h"
#include "editor/route_states.h"
#include "game/rules.h"

// How the route finder steps its compact states through the game's frame, and when it gives one
// up. Internal to the search.
namespace route {

// Below this the player cannot come back: the highest jump, from a fall, rises 67 pixels, and no
// platform lies lower than the screen.
constexpr int32_t kLostY = 560;

// The swing as the game moves it: the states (offset, direction) that one layout update after
// another runs through, found by running game::NactiSouradnice itself.
struct SwingCycle {
  std::vector<std::pair<int32_t, bool>> states;
  int32_t reach = 0;  // largest offset

  SwingCycle() {
    game::GameState s;
    for (;;) {
      std::pair<int32_t, bool> now{s.SwingOffset, s.SwingBack};
      if (std::find(states.begin(), states.end(), now) != states.end()) {
        break;
      }
      states.push_back(now);
      reach = std::max(reach, s.SwingOffset);
      game::NactiSouradnice(s);
    }
  }

  int IndexOf(int32_t offset, bool back) const {
    auto it = std::find(states.begin(), states.end(), std::make_pair(offset, back));
    return static_cast<int>(it - states.begin());
  }
};

// Turns compact states back into the game's state and out again. One GameState holds the layout
// and the parked birds; a restore sets the player, jump and view, runs the layout update from the
// swing state before, so that the platform rectangles are those the game would hold, and sets the
// pads the frame step made with that scroll.
class Stepper {
 public:
  Stepper(const Layout& layout, const Start& start)
      : base_(StartState(layout, Birds{}, world_.random, start)) {
    for (int i = 0; i < game::kPlatformSlots; i += 5) {
      swings_ = swings_ || layout[i].X2 > layout[i].X;
    }
  }

  Compact Start() const { return Capture(base_, base_.ScrollX); }

  // Runs one frame from `from` with `in`; the result's game state is left in state().
  Compact Step(const Compact& from, const Input& in) {
    game::GameState& s = world_.state;
    Restore(from);
    world_.services.keys = Keys(in);
    game::DXTimer1Timer(world_.ctx);
    return Capture(s, wrap15(s.StartPad.left));
  }

  const game::GameState& state() const { return world_.state; }
  const SwingCycle& swing() const { return swing_; }

 private:
  static int32_t wrap15(int32_t padLeft) { return game::kStartPadWorld.left - padLeft; }

  Compact Capture(const game::GameState& s, int32_t rectScroll) const {
    return {s.PlayerX, s.PlayerY, s.ScrollX, rectScroll, BitsOf(s.VerticalSpeed),
            // Without a swinging ledge the swing moves nothing, and states that differ only in
            // it are the same.
            static_cast<uint8_t>(swings_ ? swing_.IndexOf(s.SwingOffset, s.SwingBack) : 0),
            s.JumpTick, s.Jumping, s.JumpFalling};
  }

  void Restore(const Compact& c) {
    game::GameState& s = world_.state;
    if (!ready_) {
      s = base_;
      ready_ = true;
    }
    const int period = static_cast<int>(swing_.states.size());
    const auto& before = swing_.states[(c.swing + period - 1) % period];
    s.SwingOffset = before.first;
    s.SwingBack = before.second;
    s.ScrollX = c.rectScroll;
    game::NactiSouradnice(s);
    s.StartPad = {game::kStartPadWorld.left - c.rectScroll, game::kStartPadWorld.top,
                  game::kStartPadWorld.right - c.rectScroll, game::kStartPadWorld.bottom};
    s.FinishPad = {game::kFinishPadWorld.left - c.rectScroll, game::kFinishPadWorld.top,
                   game::kFinishPadWorld.right - c.rectScroll, game::kFinishPadWorld.bottom};
    s.ScrollX = c.scrollX;
    s.PlayerX = c.playerX;
    s.PlayerY = c.playerY;
    s.VerticalSpeed = SpeedOf(c.speed);
    s.JumpTick = c.jumpTick;
    s.Jumping = c.jumping;
    s.JumpFalling = c.falling;
    s.LevelDone = false;
    s.Dead = false;
    s.Health = 100;
    s.Ammo = 7;
    s.GiftPresent.fill(true);
    ParkBirds(s);
  }

  QuietWorld world_;
  game::GameState base_;
  SwingCycle swing_;
  bool swings_ = false;
  bool ready_ = false;
};

// A falling jump cannot turn upwards again: it is lost when no ledge lies where its feet can
// still pass through a ledge's top band, walking at most 4 pixels a frame either way. Swinging
// ledges count with the whole width of their way.
class LostTest {
 public:
  LostTest(const Layout& layout, int32_t swingReach) {
    for (int i = 0; i < game::kPlatformSlots; ++i) {
      const game::PlatformSpan& p = layout[i];
      if (p.X2 > p.X) {
        ledges_.push_back({p.X, p.Y, i % 5 == 0 ? game::wrap::Add(p.X2, swingReach) : p.X2});
      }
    }
    for (const game::TRect& pad : {game::kStartPadWorld, game::kFinishPadWorld}) {
      ledges_.push_back({pad.left, pad.top, pad.right});
    }
    for (const Ledge& l : ledges_) {
      lowest_ = std::max(lowest_, game::wrap::Add(l.top, game::kPlatformHeight));
    }
  }

  // The vertical path of a jump does not depend on the keys: it rises until JumpTick passes
  // JumpLength, then falls. The test follows that path and asks, frame by frame, whether the
  // feet are in some ledge's top band while the ledge lies within walking reach.
  bool Lost(const Compact& c, uint8_t jumpLength) const {
    if (c.playerY > kLostY) {
      return true;
    }
    if (!c.jumping) {
      return false;  // standing, or a free fall from which a jump can still start
    }
    int32_t feet = c.playerY + 45;
    int32_t x = c.playerX + c.scrollX;
    double v = SpeedOf(c.speed);
    bool falling = c.falling;
    int tick = c.jumpTick;
    for (int k = 0; k < 400 && (!falling || feet < lowest_); ++k) {
      if (falling) {
        for (const Ledge& l : ledges_) {
          if (feet >= l.top && feet < l.top + game::kPlatformHeight && l.left < x + 4 * k + 31 &&
              l.right > x - 4 * k) {
            return false;
          }
        }
        feet += static_cast<int32_t>(v * v);
        if (v < 3.3) {
          v += 0.2;
        }
      } else {
        feet -= static_cast<int32_t>(v * v);
        v -= 0.2;
        if (++tick > jumpLength) {
          falling = true;
        }
      }
    }
    return true;
  }

 private:
  struct Ledge {
    int32_t left, top, right;
  };
  std::vector<Ledge> ledges_;
  int32_t lowest_ = 0;
};

}  // namespace route
