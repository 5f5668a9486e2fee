#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "editor/model.h"
#include "editor/route.h"
#include "game/types.h"

// The proof that a layout can be finished: the route finder itself, run a slice at a time so
// that the editor's window never waits for it, and the same in every build (no threads).
namespace editor {

class Proof {
 public:
  enum class Verdict : uint8_t { Searching, Finishable, Unfinishable };

  Proof();
  ~Proof();
  Proof(Proof&&) noexcept;
  Proof& operator=(Proof&&) noexcept;

  // Starts over on `layout`, dropping what was found for the one before. The level starts as a
  // fresh program's level 0 (route::Start{}). Until the first Restart the proof stays Searching
  // and Step does nothing.
  void Restart(const Layout& layout);
  // Advances the search by about `budget` frame steps (one step is one frame of the rules from
  // one searched state); cheap once the verdict is in. Call it every tick with the same budget.
  void Step(uint64_t budget);

  Verdict Result() const { return verdict_; }
  // The player's world position (left edge, top) frame by frame, from the start to the frame
  // that finishes the level, when Finishable; empty otherwise.
  const std::vector<game::TPoint>& Route() const { return route_; }
  // The inputs of that route, for a replay or a test play.
  const std::vector<route::Input>& Inputs() const { return inputs_; }
  // When Unfinishable: where the way breaks off, the slot of the leftmost platform (smallest X,
  // then lowest slot) that no searched state stood on among those lying right of every platform
  // one stood on; nullopt when there is none (the finish pad is what cannot be reached), or
  // before the verdict.
  std::optional<int> FirstUnreachable() const { return firstUnreachable_; }
  // Frame steps run since the last Restart.
  uint64_t Steps() const { return steps_; }

 private:
  Layout layout_{};
  std::unique_ptr<route::Search> search_;
  Verdict verdict_ = Verdict::Searching;
  std::vector<game::TPoint> route_;
  std::vector<route::Input> inputs_;
  std::optional<int> firstUnreachable_;
  uint64_t steps_ = 0;
};

// The budget of one 25 ms editor tick: a few milliseconds of it on our machines, so that a shipped
// layout is proven in about a hundred ticks (bench_proof measures both, and the slowest tick).
constexpr uint64_t kProofStepsPerTick = 2000;

}  // namespace editor
