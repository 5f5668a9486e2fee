#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/quiet_world.h"
#include "editor/route.h"
#include "editor/route_play.h"
#include "game/rules.h"

namespace route {

namespace {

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

// What the search keeps of a state: everything that decides where the player can go from here.
// Gifts, score and the parked birds move nothing. `rectScroll` is the scroll with which the
// platform rectangles were last made; the landing test of a falling jump still uses them.
struct Compact {
  int32_t playerX, playerY, scrollX, rectScroll;
  uint64_t speed;
  uint8_t swing;  // index into SwingCycle::states
  uint8_t jumpTick;
  bool jumping, falling;
  bool operator==(const Compact&) const = default;
};

struct CompactHash {
  size_t operator()(const Compact& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<uint32_t>(k.playerX));
    mix(static_cast<uint32_t>(k.playerY));
    mix(static_cast<uint32_t>(k.scrollX));
    mix(static_cast<uint32_t>(k.rectScroll));
    mix(k.speed);
    mix(k.swing | (k.jumpTick << 8) | (k.jumping << 16) | (k.falling << 17));
    return static_cast<size_t>(h);
  }
};

// The states seen so far, in open-addressed tables. A search holds some hundred thousand states:
// a table of nodes would take milliseconds of the editor's tick just to free them, and a table
// rehashed at once when it grows would take many more. So a grown table takes over the old one's
// states a few at a time, with every insert, and a lookup asks both until the old one is empty.
class SeenStates {
 public:
  // True when `c` was not there before.
  bool Insert(const Compact& c) {
    if ((now_.count + 1) * 2 > now_.size) {
      Grow();
    }
    Migrate(4);
    if (old_.count > 0 && old_.Find(c)) {
      return false;
    }
    return now_.Place(c);
  }

 private:
  struct Table {
    // Left uninitialised: `used` says which slots hold a state, and the memory of a large table
    // is only touched where states go.
    std::unique_ptr<Compact[]> slots;
    size_t size = 0;
    std::vector<bool> used;
    size_t count = 0;

    size_t Home(const Compact& c) const {
      const size_t h = CompactHash{}(c);
      return (h ^ (h >> 29)) & (size - 1);
    }
    bool Find(const Compact& c) const {
      for (size_t i = Home(c); used[i]; i = (i + 1) & (size - 1)) {
        if (slots[i] == c) {
          return true;
        }
      }
      return false;
    }
    // False when it was there already.
    bool Place(const Compact& c) {
      size_t i = Home(c);
      for (; used[i]; i = (i + 1) & (size - 1)) {
        if (slots[i] == c) {
          return false;
        }
      }
      used[i] = true;
      slots[i] = c;
      ++count;
      return true;
    }
  };

  void Grow() {
    // What the old table still holds moves over now; it is little, since the new table filled
    // from a quarter to a half while the moving went on at four states an insert.
    Migrate(SIZE_MAX);
    const size_t size = now_.size == 0 ? 4096 : now_.size * 2;
    old_ = std::move(now_);
    next_ = 0;
    now_ = Table{};
    now_.slots.reset(new Compact[size]);
    now_.size = size;
    now_.used.assign(size, false);
  }

  // Moves up to `n` states of the old table into the new one.
  void Migrate(size_t n) {
    for (; old_.count > 0 && n > 0; ++next_) {
      if (old_.used[next_]) {
        now_.Place(old_.slots[next_]);
        --old_.count;
        --n;
      }
    }
    if (old_.count == 0 && old_.size != 0) {
      old_ = Table{};
    }
  }

  Table now_;
  Table old_;
  size_t next_ = 0;  // where the moving goes on in the old table
};

constexpr Input kChoices[] = {
    {true, false, false}, {true, false, true},  {false, false, false},
    {false, false, true}, {false, true, false}, {false, true, true},
};
constexpr int kChoiceCount = static_cast<int>(std::size(kChoices));

struct TraceEntry {
  int parent;
  Input input;
};

struct Node {
  Compact state;
  int trace;
  bool standing = false;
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
    return {s.PlayerX, s.PlayerY, s.ScrollX, rectScroll, std::bit_cast<uint64_t>(s.VerticalSpeed),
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
    s.VerticalSpeed = std::bit_cast<double>(c.speed);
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
        ledges_.push_back({p.X, p.Y, i % 5 == 0 ? p.X2 + swingReach : p.X2});
      }
    }
    for (const game::TRect& pad : {game::kStartPadWorld, game::kFinishPadWorld}) {
      ledges_.push_back({pad.left, pad.top, pad.right});
    }
    for (const Ledge& l : ledges_) {
      lowest_ = std::max(lowest_, l.top + game::kPlatformHeight);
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
    double v = std::bit_cast<double>(c.speed);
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

}  // namespace

// The breadth-first search held between slices: the layer being expanded, how far through it
// (node and choice), and the next layer being gathered.
struct Search::Impl {
  Impl(const Layout& layout, const SearchLimits& searchLimits, const Start& start)
      : limits(searchLimits), stepper(layout, start), lost(layout, stepper.swing().reach) {
    layer.push_back({stepper.Start(), -1});
    seen.Insert(layer.front().state);
    if (limits.giftSlot >= 0 && limits.giftSlot < game::kPlatformSlots) {
      const game::PlatformSpan& p = layout[limits.giftSlot];
      goalX = p.X + (p.X2 - p.X) / 2;
      goalY = p.Y;
    }
    for (int i = 0; i < game::kPlatformSlots; ++i) {
      if (layout[i].X2 > layout[i].X) {
        platforms.push_back(i);
      }
    }
    done = limits.maxFrames < 1;
    result.frames = done ? 0 : 1;
  }

  bool Advance(uint64_t budget);
  void ExpandOne(const Node& node, const Input& in);
  void NoteFeet(const game::GameState& s);
  void Prune();

  SearchLimits limits;
  Stepper stepper;
  LostTest lost;
  std::vector<TraceEntry> trace;
  std::vector<Node> layer;
  std::vector<Node> next;
  SeenStates seen;
  int32_t goalX = -1;
  int32_t goalY = 0;
  std::vector<int> platforms;  // slots that hold one
  std::array<bool, game::kPlatformSlots> stoodOn{};
  size_t node = 0;
  int choice = 0;
  bool done = false;
  SearchResult result;
};

void Search::Impl::NoteFeet(const game::GameState& s) {
  for (int i : platforms) {
    const game::TRect& r = s.PlatformRects[i];
    if (game::PtInRect(r, s.LeftFoot) || game::PtInRect(r, s.RightFoot)) {
      stoodOn[i] = true;
    }
  }
}

void Search::Impl::ExpandOne(const Node& from, const Input& in) {
  Compact after = stepper.Step(from.state, in);
  ++result.expanded;
  const game::GameState& s = stepper.state();
  bool goal = limits.giftSlot >= 0 && limits.giftSlot < game::kPlatformSlots
                  ? !s.GiftPresent[limits.giftSlot]
                  : s.LevelDone;
  if (!s.Dead && !s.Jumping) {
    NoteFeet(s);
  }
  if (goal && !s.Dead) {
    trace.push_back({from.trace, in});
    std::vector<Input> inputs;
    for (int t = static_cast<int>(trace.size()) - 1; t >= 0; t = trace[t].parent) {
      inputs.push_back(trace[t].input);
    }
    std::reverse(inputs.begin(), inputs.end());
    result.route = std::move(inputs);
    done = true;
    return;
  }
  if (s.Dead || lost.Lost(after, s.JumpLength) || !seen.Insert(after)) {
    return;
  }
  trace.push_back({from.trace, in});
  // Standing: no jump, and this frame ran no fall step (which shows the falling pose).
  bool standing = !s.Jumping && s.PlayerFrame != game::kPoseFalling;
  next.push_back({after, static_cast<int>(trace.size()) - 1, standing});
}

// Keeps the states farthest right; among equals, those higher up. Standing states get places of
// their own as well, so that waiting on a ledge for a swinging one to come near survives the many
// jumps that go farther right and fail.
void Search::Impl::Prune() {
  auto farther = [&](const Node& a, const Node& b) {
    int32_t ax = a.state.playerX + a.state.scrollX;
    int32_t bx = b.state.playerX + b.state.scrollX;
    if (goalX >= 0) {
      // On the way to a gift: farther right while still well left of it, then nearest to it.
      auto distance = [&](const Node& n, int32_t x) {
        int32_t across = std::abs(x + 15 - goalX);
        return x + 15 < goalX - 100 ? 100000 + across
                                    : across + std::abs(n.state.playerY + 45 - goalY);
      };
      return distance(a, ax) < distance(b, bx);
    }
    return ax != bx ? ax > bx : a.state.playerY < b.state.playerY;
  };
  if (static_cast<int>(next.size()) <= limits.beamWidth) {
    return;
  }
  auto split = std::partition(next.begin(), next.end(), [](const Node& n) { return n.standing; });
  size_t standingCount = static_cast<size_t>(split - next.begin());
  size_t keepStanding = std::min(standingCount, static_cast<size_t>(limits.beamWidth));
  std::partial_sort(next.begin(), next.begin() + keepStanding, split, farther);
  // The rest compete for the other half of the beam, whatever they are.
  std::vector<Node> rest(next.begin() + keepStanding, next.end());
  size_t keepRest = std::min(rest.size(), static_cast<size_t>(limits.beamWidth));
  std::partial_sort(rest.begin(), rest.begin() + keepRest, rest.end(), farther);
  next.resize(keepStanding);
  next.insert(next.end(), rest.begin(), rest.begin() + keepRest);
}

bool Search::Impl::Advance(uint64_t budget) {
  uint64_t steps = 0;
  while (!done) {
    if (node == layer.size()) {
      Prune();
      std::swap(layer, next);
      next.clear();
      node = 0;
      if (result.frames >= limits.maxFrames || layer.empty()) {
        done = true;
        break;
      }
      ++result.frames;
      continue;
    }
    if (choice == kChoiceCount) {
      ++node;
      choice = 0;
      continue;
    }
    const Input& in = kChoices[choice];
    if (in.jump && layer[node].state.jumping) {
      ++choice;  // a jump in progress ignores the key
      continue;
    }
    if (steps > 0 && steps >= budget) {
      break;
    }
    ++choice;
    ++steps;
    ExpandOne(layer[node], in);
  }
  return done;
}

Search::Search(const Layout& layout, const SearchLimits& limits, const Start& start)
    : impl_(std::make_unique<Impl>(layout, limits, start)) {}
Search::~Search() = default;
Search::Search(Search&&) noexcept = default;
Search& Search::operator=(Search&&) noexcept = default;

bool Search::Advance(uint64_t budget) { return impl_->Advance(budget); }
bool Search::Done() const { return impl_->done; }
const SearchResult& Search::Result() const { return impl_->result; }
const std::array<bool, game::kPlatformSlots>& Search::StoodOn() const { return impl_->stoodOn; }

SearchResult FindRoute(const Layout& layout, const SearchLimits& limits, const Start& start) {
  Search search(layout, limits, start);
  while (!search.Advance(UINT64_MAX)) {
  }
  return search.Result();
}

}  // namespace route
