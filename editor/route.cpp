/*
 * Builds the state a level starts in, plays a list of inputs from it through the game's frame
 * step, and turns such lists into run-length text and back. Replay makes a fresh quiet world each
 * time and lets StartState seed that world's generator, so the same arguments give the same
 * frames. Key mapping and bird parking have external linkage because the search uses them as well.
 */
#include "editor/route.h"

#include <algorithm>
#include <sstream>

#include "editor/quiet_world.h"
#include "editor/route_play.h"
#include "game/rules.h"
#include "game/wrap.h"
#include "level/numbers.h"

namespace route {

namespace {

// A bird out of reach: it flies right 5 pixels a frame and would need some 200,000 frames to get
// near the screen, and its hit point lies far above anything the player or a shot covers.
constexpr game::TPoint kParkedBird{-1000000000, -1000000000};

}  // namespace

game::InputStates Keys(const Input& in) {
  game::InputStates keys;
  keys.set(game::StateRight, in.right);
  keys.set(game::StateLeft, in.left);
  keys.set(game::StateUp, in.jump);
  return keys;
}

void ParkBirds(game::GameState& s) {
  for (game::TPoint& b : s.Birds) {
    b = kParkedBird;
  }
  for (game::TPoint& h : s.BirdHitPoints) {
    h = kParkedBird;
  }
}

game::GameState StartState(const Layout& layout, const Birds& birds, game::Random& random,
                           const Start& start) {
  game::GameState s;
  // Seeding comes before PlaceBirds, which draws from this generator.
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
  // Parking has to follow PlaceBirds, whose positions it overwrites.
  if (birds.parked) {
    ParkBirds(s);
  }
  // Runs at least once, so a swingUpdates of 0 or less still gets one layout update.
  for (int i = 0; i < std::max(1, start.swingUpdates); ++i) {
    game::NactiSouradnice(s);
  }
  game::PutOnStartPad(s);
  s.Health = 100;
  s.Ammo = 7;
  return s;
}

ReplayResult Replay(const Layout& layout, const std::vector<Input>& inputs, const Birds& birds,
                    const Start& start, std::vector<game::TPoint>* positions) {
  QuietWorld world;
  game::Context& ctx = world.ctx;
  ctx.state = StartState(layout, birds, world.random, start);
  ReplayResult result{ctx.state, 0};
  for (const Input& in : inputs) {
    world.services.keys = Keys(in);
    game::DXTimer1Timer(ctx);
    ++result.frames;
    // Positions are appended; a caller that reuses a vector clears it first.
    if (positions != nullptr) {
      positions->push_back(
          {game::wrap::Add(ctx.state.PlayerX, ctx.state.ScrollX), ctx.state.PlayerY});
    }
    // Checked after counting, so the finishing or fatal frame is included and later inputs are
    // ignored.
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
    // Finds the end of the run: twelve R frames followed by one RJ give "12R 1RJ".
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
    // No key: the input keeps its all-false defaults.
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
