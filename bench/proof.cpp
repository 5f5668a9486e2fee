// The level editor's proof: one tick's slice of the route search (editor::kProofStepsPerTick
// frame steps), and a whole proof, on the shipped layouts and on level 0 with a gap no jump
// crosses. The editor ticks every 25 ms; the slice has to leave most of that to the rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "editor/layout_file.h"
#include "editor/proof.h"

namespace {

const std::filesystem::path kFiles = std::filesystem::path(SCROLLIN_SOURCE_DIR) / "files";

// 0 and 1: the shipped layouts; 2: level 0 without slots 11 to 13, which cannot be finished.
editor::Layout LayoutOf(int64_t which) {
  editor::Layout layout =
      editor::LoadLayout(kFiles / (which == 1 ? "souradnice1.ini" : "souradnice0.ini"));
  if (which == 2) {
    for (int slot : {11, 12, 13}) {
      layout[slot] = editor::kEmptySlot;
    }
  }
  return layout;
}

// One tick after another, the proof restarted whenever it has its verdict (the restart is not
// timed). Besides the mean, the slowest tick seen, in milliseconds.
void BM_ProofTick(benchmark::State& bench) {
  const editor::Layout layout = LayoutOf(bench.range(0));
  editor::Proof proof;
  proof.Restart(layout);
  double slowest = 0;
  for (auto _ : bench) {
    const auto start = std::chrono::steady_clock::now();
    proof.Step(editor::kProofStepsPerTick);
    slowest = std::max(
        slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    if (proof.Result() != editor::Proof::Verdict::Searching) {
      bench.PauseTiming();
      proof.Restart(layout);
      bench.ResumeTiming();
    }
  }
  bench.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ProofTick)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A whole proof, from Restart to its verdict, in slices of one tick; the ticks it took.
void BM_WholeProof(benchmark::State& bench) {
  const editor::Layout layout = LayoutOf(bench.range(0));
  int ticks = 0;
  for (auto _ : bench) {
    editor::Proof proof;
    proof.Restart(layout);
    ticks = 0;
    while (proof.Result() == editor::Proof::Verdict::Searching) {
      proof.Step(editor::kProofStepsPerTick);
      ++ticks;
    }
    benchmark::DoNotOptimize(proof.Steps());
  }
  bench.counters["ticks"] = ticks;
}
BENCHMARK(BM_WholeProof)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
