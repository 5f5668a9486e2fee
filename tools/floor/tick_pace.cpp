// The game in its window with a watcher on the loop: how late each tick fires against its due
// time (the previous tick of that timer plus its interval), and how many ticks came. Plays the
// menu for the first half of the run and level 0 (Space) for the second; stops itself.
//   tick_pace SECONDS       (in a folder holding the game's "files")
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "shell/form1.h"
#include "shell/loop.h"
#include "shell/session.h"
#include "shell/timers.h"

namespace {

class Pace final : public shell::LoopObserver {
 public:
  int64_t stopAt = 0;
  int64_t spaceAt = 0;
  shell::Form1* form = nullptr;
  std::vector<int64_t> late[3];

  void BeforeTick(game::TimerId timer, uint64_t) override {
    const int64_t now = platform::MonotonicMs();
    const auto i = static_cast<size_t>(timer);
    if (last_[i] != 0 && previous_ == timer) {
      late[i].push_back(now - last_[i] - shell::kTimerSettings[i].intervalMs);
    }
    last_[i] = now;
    previous_ = timer;
    if (spaceAt != 0 && now >= spaceAt && form != nullptr) {
      spaceAt = 0;
      form->FormKeyDown(shell::kKeySpace, false);
    }
    if (now >= stopAt) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }

 private:
  int64_t last_[3] = {0, 0, 0};
  game::TimerId previous_ = game::TimerId::timer1;
};

void Report(const char* name, std::vector<int64_t> v) {
  if (v.empty()) {
    std::printf("%s: no ticks\n", name);
    return;
  }
  std::sort(v.begin(), v.end());
  const size_t within1 =
      static_cast<size_t>(std::count_if(v.begin(), v.end(), [](int64_t d) { return d <= 1; }));
  std::printf(
      "%s: %zu intervals, late by median %lld ms, 95th %lld ms, max %lld ms, %.1f %% within 1 ms\n",
      name, v.size(), static_cast<long long>(v[v.size() / 2]),
      static_cast<long long>(v[v.size() * 95 / 100]), static_cast<long long>(v.back()),
      100.0 * double(within1) / double(v.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  Pace pace;
  shell::WindowSession session;
  shell::SessionOptions options;
  options.paths = level::DataPaths::Portable(std::filesystem::current_path() / "files");
  options.observer = &pace;
  session.Start(options);
  pace.form = &session.Form();
  const int64_t start = platform::MonotonicMs();
  pace.spaceAt = start + seconds * 500;
  pace.stopAt = start + seconds * 1000;
  session.Run();
  Report("menu tick (25 ms)", pace.late[1]);
  Report("game tick (28 ms)", pace.late[0]);
  return 0;
}
