#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/headless.h"
#include "shell/session.h"

namespace {

// The command line: play in the window (the default), record or replay there, or run a replay
// headless. Bad arguments end the program with status 2 before anything runs.
int RunCommandLine(int argc, char** argv) {
  shell::CommandLine line;
  try {
    line = shell::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "scrollin: " << e.what() << "\n(scrollin --help lists the options)\n";
    return 2;
  }
  switch (line.mode) {
    case shell::CommandLine::Mode::Help:
      std::cout << shell::UsageText();
      return 0;
    case shell::CommandLine::Mode::Version:
      std::cout << shell::VersionText();
      return 0;
    case shell::CommandLine::Mode::Headless:
      return shell::RunHeadless(line.headless, std::cout, std::cerr);
    case shell::CommandLine::Mode::Window:
      break;
  }
  if (line.headless.replayPath.empty() && line.headless.recordPath.empty()) {
    return shell::PlayInWindow(line.headless.present);
  }
  return shell::PlayInWindowWith(line.headless, std::cerr);
}

}  // namespace

// Program entry.
int main(int argc, char** argv) { return RunCommandLine(argc, argv); }
