#include "tools/route/route.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>
#include <unordered_set>

#include "game/rules.h"
#include "level/ini.h"
#include "level/numbers.h"
#include "support/recording_services.h"

namespace route {

namespace {

// A bird out of reach: it flies right 5 pixels a frame and would need some 200,000 frames to get
// near the screen, and its hit point lies far above anything the player or a shot covers.
constexpr game::TPoint kParkedBird{-1000000000, -1000000000};

// Below this the player cannot come back: the highest jump, from a fall, rises 67 pixels, and no
// platform lies lower than the screen.
constexpr int32_t kLostY = 560;

struct World {
  game::HeadlessWorld w;
  World() { w.services.recording = false; }
};

void Apply(game::RecordingServices& services, const Input& in) {
  services.nextKeyboard.reset();
  services.nextJoystick.reset();
  if (in.right) {
    services.nextKeyboard.set(game::StateRight);
  }
  if (in.left) {
    services.nextKeyboard.set(game::StateLeft);
  }
  if (in.jump) {
    services.nextKeyboard.set(game::StateUp);
  }
}

void ParkBirds(game::GameState& s) {
  for (game::TPoint& b : s.Birds) {
    b = kParkedBird;
  }
  for (game::TPoint& h : s.BirdHitPoints) {
    h = kParkedBird;
  }
}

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

const Input kChoices[] = {
    {true, false, false}, {true, false, true},  {false, false, false},
    {false, false, true}, {false, true, false}, {false, true, true},
};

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
    world_.services.recording = false;
    for (int i = 0; i < game::kPlatformSlots; i += 5) {
      swings_ = swings_ || layout[i].X2 > layout[i].X;
    }
  }

  Compact Start() const { return Capture(base_, base_.ScrollX); }

  // Runs one frame from `from` with `in`; the result's game state is left in state().
  Compact Step(const Compact& from, const Input& in) {
    game::GameState& s = world_.state;
    Restore(from);
    Apply(world_.services, in);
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

  game::HeadlessWorld world_;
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

Layout ReadLayout(const std::filesystem::path& path) {
  const level::IniFile file = level::IniFile::Load(path).value_or(level::IniFile{});
  Layout layout{};
  for (int i = 0; i < game::kPlatformSlots; ++i) {
    const std::string index = std::to_string(i);
    layout[i].X = level::ReadInteger(file, "X", "x" + index, 0);
    layout[i].Y = level::ReadInteger(file, "Y", "y" + index, 0);
    layout[i].X2 = level::ReadInteger(file, "X2", "x" + index, 0);
  }
  return layout;
}

game::GameState StartState(const Layout& layout, const Birds& birds, game::Random& random,
                           const Start& start) {
  game::GameState s;
  random.Seed(birds.seed);
  // The values of start-up.
  s.JumpLength = 10;
  s.JumpSpeed = 2.85;
  s.VerticalSpeed = start.speed;
  s.CloudX = 480;
  s.ScreenRect = {0, 0, game::kScreenWidth, game::kScreenHeight};
  s.PlayerSprite = "maincharPrava";
  // The level build: layout, gifts, birds, one layout update, then player and view.
  s.BirdCount = birds.parked ? 0 : birds.count - 1;
  s.Platforms = layout;
  s.GiftPresent.fill(true);
  game::PlaceBirds(s, random);
  if (birds.parked) {
    ParkBirds(s);
  }
  for (int i = 0; i < std::max(1, start.swingUpdates); ++i) {
    game::NactiSouradnice(s);
  }
  game::PutOnStartPad(s);
  s.Health = 100;
  s.Ammo = 7;
  return s;
}

SearchResult FindRoute(const Layout& layout, const SearchLimits& limits, const Start& start) {
  SearchResult result;
  Stepper stepper(layout, start);
  LostTest lost(layout, stepper.swing().reach);
  std::vector<TraceEntry> trace;
  std::vector<Node> layer{{stepper.Start(), -1}};
  std::unordered_set<Compact, CompactHash> seen{layer.front().state};
  std::vector<Node> next;
  int32_t goalX = -1;
  int32_t goalY = 0;
  if (limits.giftSlot >= 0 && limits.giftSlot < game::kPlatformSlots) {
    const game::PlatformSpan& p = layout[limits.giftSlot];
    goalX = p.X + (p.X2 - p.X) / 2;
    goalY = p.Y;
  }
  for (int frame = 1; frame <= limits.maxFrames && !layer.empty(); ++frame) {
    result.frames = frame;
    next.clear();
    for (const Node& node : layer) {
      for (const Input& in : kChoices) {
        if (in.jump && node.state.jumping) {
          continue;  // a jump in progress ignores the key
        }
        Compact after = stepper.Step(node.state, in);
        ++result.expanded;
        const game::GameState& s = stepper.state();
        bool goal = limits.giftSlot >= 0 && limits.giftSlot < game::kPlatformSlots
                        ? !s.GiftPresent[limits.giftSlot]
                        : s.LevelDone;
        if (goal && !s.Dead) {
          trace.push_back({node.trace, in});
          std::vector<Input> inputs;
          for (int t = static_cast<int>(trace.size()) - 1; t >= 0; t = trace[t].parent) {
            inputs.push_back(trace[t].input);
          }
          std::reverse(inputs.begin(), inputs.end());
          result.route = std::move(inputs);
          return result;
        }
        if (s.Dead || lost.Lost(after, s.JumpLength) || !seen.insert(after).second) {
          continue;
        }
        trace.push_back({node.trace, in});
        // Standing: no jump, and this frame ran no fall step (which shows the falling pose).
        bool standing = !s.Jumping && s.PlayerFrame != 5;
        next.push_back({after, static_cast<int>(trace.size()) - 1, standing});
      }
    }
    // Keep the states farthest right; among equals, those higher up. Standing states get places
    // of their own as well, so that waiting on a ledge for a swinging one to come near survives
    // the many jumps that go farther right and fail.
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
    if (static_cast<int>(next.size()) > limits.beamWidth) {
      auto split =
          std::partition(next.begin(), next.end(), [](const Node& n) { return n.standing; });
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
    std::swap(layer, next);
  }
  return result;
}

ReplayResult Replay(const Layout& layout, const std::vector<Input>& inputs, const Birds& birds,
                    const Start& start) {
  World world;
  game::Context& ctx = world.w.ctx;
  ctx.state = StartState(layout, birds, world.w.random, start);
  ReplayResult result{ctx.state, 0};
  for (const Input& in : inputs) {
    Apply(world.w.services, in);
    game::DXTimer1Timer(ctx);
    ++result.frames;
    if (ctx.state.LevelDone || ctx.state.Dead) {
      break;
    }
  }
  result.state = ctx.state;
  return result;
}

std::string FormatRoute(const std::vector<Input>& inputs) {
  std::string out;
  size_t i = 0;
  while (i < inputs.size()) {
    size_t j = i;
    while (j < inputs.size() && inputs[j] == inputs[i]) {
      ++j;
    }
    const Input& in = inputs[i];
    std::string code =
        std::string(in.right ? "R" : "") + (in.left ? "L" : "") + (in.jump ? "J" : "");
    if (code.empty()) {
      code = "-";
    }
    if (!out.empty()) {
      out += ' ';
    }
    out += std::to_string(j - i) + code;
    i = j;
  }
  return out;
}

std::optional<std::vector<Input>> ParseRoute(const std::string& text) {
  std::vector<Input> inputs;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    // A count of up to six digits, then the code.
    const size_t digits = std::min(token.find_first_not_of("0123456789"), token.size());
    const std::optional<uint64_t> count =
        digits <= 6 ? level::ParseDecimalCount(std::string_view(token).substr(0, digits))
                    : std::nullopt;
    if (!count) {
      return std::nullopt;
    }
    std::string code = token.substr(digits);
    Input input;
    if (code == "-") {
    } else if (code == "R" || code == "L" || code == "J" || code == "RJ" || code == "LJ" ||
               code == "RL" || code == "RLJ") {
      input.right = code.find('R') != std::string::npos;
      input.left = code.find('L') != std::string::npos;
      input.jump = code.find('J') != std::string::npos;
    } else {
      return std::nullopt;
    }
    inputs.insert(inputs.end(), static_cast<size_t>(*count), input);
  }
  return inputs;
}

}  // namespace route
