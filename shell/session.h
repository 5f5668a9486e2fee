#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "level/data_paths.h"
#include "platform/window.h"
#include "shell/host.h"

namespace present {
class Presentation;
}

// A session of the game in the real window, from start-up to the end of the program.
namespace shell {

class WindowHost;
class Loop;
class Form1;
class Program;

struct SessionOptions {
  // Stand-ins for the window's own events and devices (a replay played in the window); null:
  // the window's.
  EventSource* events = nullptr;
  InputDevices* devices = nullptr;
  LoopObserver* observer = nullptr;  // may be null
  std::optional<uint32_t> seed;      // default: milliseconds of the time of day
  level::DataPaths paths;            // the data folder and the player's folder
  platform::PresentPath present = platform::PresentPath::Automatic;
};

class WindowSession {
 public:
  // Starts SDL's video. Throws std::runtime_error without a display.
  WindowSession();
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  WindowHost& Host() { return *host_; }

  // Opens the (hidden) window and builds the game on it (program.h) on the data folder of
  // options.paths. Throws std::runtime_error when the window or the game cannot be made; the
  // window's failure comes first.
  void Start(const SessionOptions& options = {});
  Loop& GetLoop();
  Form1& Form();
  present::Presentation& Presentation();

  // Start-up, the first showing, then the message loop until the program ends or the host
  // stops it. True when the program ended itself. Start must have been called.
  bool Run();

 private:
  void Wire();

  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<Program> program_;  // goes before the window it draws on
  uint32_t seed_ = 0;
};

// Plays the game in the window on the given folders, presenting as asked; the exit status of the
// program.
int PlayInWindow(const level::DataPaths& paths,
                 platform::PresentPath present = platform::PresentPath::Automatic);

}  // namespace shell
