#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/route.h"
#include "editor/route_states.h"
#include "editor/route_stepper.h"
#include "game/rules.h"

namespace route {

namespace {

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
