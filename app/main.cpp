#include <iostream>

#include "app/run_program.h"
#include "replay/replay_folder.h"
#include "replay/window_replay.h"

// The program's entry, the replays' runs included (the browser page's is page_main.cpp).
namespace {

int Replay(const replay::CommandLine& line, const level::DataPaths& found) {
  return replay::RunReplay(line, found, std::cout, std::cerr);
}

int Record(const replay::HeadlessOptions& options, const level::DataPaths& found,
           const std::filesystem::path& settingsFile) {
  return replay::PlayInWindowWith(options, found, std::cerr, settingsFile);
}

}  // namespace

int main(int argc, char** argv) { return app::RunProgram(argc, argv, {Replay, Record}); }
