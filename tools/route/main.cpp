// route <layout.ini> [--beam N] [--birds N] [--seed S] [--speed V] [--swing N] [--gift SLOT]
//
// Finds inputs that take the player from the start pad to the finish pad of the layout, with the
// game's own frame step, searching with the birds parked out of the way. The route found is
// played again through the frame step to confirm that it finishes the level, and with --birds
// once more with that many birds flying (random generator seeded with --seed), to show the
// health left. Prints the route in run-length form and exits 0, or says that none was found and
// exits 1. --speed is the jump speed the level starts with (2.85 at program start, 3.05 after a
// landing) and --swing the number of layout updates the swing has had before the first frame.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "editor/route.h"
#include "level/level.h"
#include "level/numbers.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: route <layout.ini> [--beam N] [--birds N] [--seed S] [--speed V] [--gift SLOT] "
      "[--swing N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return Usage();
  }
  route::SearchLimits limits;
  int birds = 0;
  uint32_t seed = 1;
  route::Start start;
  // Options come in name and value pairs.
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) {
      return Usage();
    }
    // The value as a count from `low` to `high`, or nullopt.
    auto count = [&](uint64_t low, uint64_t high) -> std::optional<uint64_t> {
      const std::optional<uint64_t> n = level::ParseDecimalCount(argv[i + 1], high);
      return n && *n >= low ? n : std::nullopt;
    };
    std::optional<uint64_t> n;
    if (std::strcmp(argv[i], "--beam") == 0 && (n = count(1, INT32_MAX))) {
      limits.beamWidth = static_cast<int>(*n);
    } else if (std::strcmp(argv[i], "--birds") == 0 && (n = count(1, 256))) {
      birds = static_cast<int>(*n);
    } else if (std::strcmp(argv[i], "--seed") == 0 && (n = count(0, UINT32_MAX))) {
      seed = static_cast<uint32_t>(*n);
    } else if (std::strcmp(argv[i], "--speed") == 0 && std::strtod(argv[i + 1], nullptr) > 0 &&
               std::strtod(argv[i + 1], nullptr) < 10) {
      start.speed = std::strtod(argv[i + 1], nullptr);
    } else if (std::strcmp(argv[i], "--gift") == 0 && (n = count(0, 250))) {
      limits.giftSlot = static_cast<int>(*n);
    } else if (std::strcmp(argv[i], "--swing") == 0 && (n = count(0, 99999))) {
      start.swingUpdates = static_cast<int>(*n);
    } else {
      return Usage();
    }
  }
  try {
    route::Layout layout = level::ReadLayout(argv[1]);
    auto started = std::chrono::steady_clock::now();
    route::SearchResult found = route::FindRoute(layout, limits, start);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!found.route) {
      std::printf("no route found: %s (searched %d frames, %llu steps, %.2f s)\n", argv[1],
                  found.frames, static_cast<unsigned long long>(found.expanded), seconds);
      return 1;
    }
    route::ReplayResult check = route::Replay(layout, *found.route, route::Birds{}, start);
    bool reached =
        limits.giftSlot >= 0 ? !check.state.GiftPresent[limits.giftSlot] : check.state.LevelDone;
    if (!reached || check.state.Dead) {
      std::printf("route found but its replay does not reach the goal: %s\n", argv[1]);
      return 1;
    }
    std::printf("route: %s\nframes: %zu (%.1f s of play; searched %llu steps in %.2f s)\n", argv[1],
                found.route->size(), found.route->size() * 0.028,
                static_cast<unsigned long long>(found.expanded), seconds);
    std::printf("birds while searching: parked, one bird far outside the world\n");
    if (birds > 0) {
      route::ReplayResult flying =
          route::Replay(layout, *found.route, route::Birds{false, birds, seed}, start);
      std::printf("replayed with %d birds flying (seed %u): %s, health %d\n", birds, seed,
                  flying.state.Dead        ? "dead"
                  : flying.state.LevelDone ? "level finished"
                                           : "not finished",
                  flying.state.Health);
    }
    std::printf("%s\n", route::FormatRoute(*found.route).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "route: %s\n", e.what());
    return 2;
  }
  return 0;
}
