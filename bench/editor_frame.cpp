// One frame of the level editor on the game's own data: the world drawn by the scene, the
// swinging platforms' marks, the route of the shipped layout's proof and the status box; and a
// whole editor tick, the proof's slice included, while the proof of a new layout searches. Read
// against the editor's 25 ms tick.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "editor/layout_file.h"
#include "present/editor_view.h"
#include "present/presentation.h"
#include "shell/editor_screen.h"
#include "support/recording_services.h"

namespace {

namespace fs = std::filesystem;

struct Editor {
  game::RecordingServices dialogs;
  present::Presentation presentation{
      dialogs, present::PresentationOptions{fs::path(SCROLLIN_SOURCE_DIR) / "files", false, 32}};
  game::GameState view;
  shell::EditorScreen screen{
      editor::LoadLayout(fs::path(SCROLLIN_SOURCE_DIR) / "files" / "souradnice0.ini"), "f.ini",
      true};
  Editor() {
    presentation.ReloadCatalogue(0);
    presentation.StartSurface(32, view);
    screen.MouseMove(320, 300);
  }
  void Draw() {
    present::DrawEditor(presentation, view, screen.Picture(present::Language::English));
  }
};

// The picture alone, with the route of the proven layout on it.
void BM_EditorPicture(benchmark::State& state) {
  Editor e;
  while (e.screen.Proof().Result() == editor::Proof::Verdict::Searching) {
    e.screen.Tick(0);
  }
  for (auto _ : state) {
    e.Draw();
  }
}
BENCHMARK(BM_EditorPicture)->Unit(benchmark::kMillisecond);

// A tick as the session runs it while the proof searches: the slice, then the picture. Each
// iteration edits the layout first, so that every slice is one of a search under way.
void BM_EditorTickWhileSearching(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    state.PauseTiming();
    e.screen.MouseDown(320, 300, false);  // empty space there: released, a new platform
    e.screen.MouseUp(320, 300, false);
    e.screen.KeyDown('Z', true);  // and gone again: the layout as before, the proof restarted
    state.ResumeTiming();
    e.screen.Tick(0);
    e.Draw();
  }
}
BENCHMARK(BM_EditorTickWhileSearching)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
