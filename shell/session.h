#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "level/data_paths.h"
#include "platform/window.h"
#include "present/language.h"
#include "shell/host.h"

namespace present {
class Presentation;
}

// A session of the game in the real window, from start-up to the end of the program.
namespace shell {

class WindowHost;
class Loop;
class Form1;
class ThreadDialogs;

struct SessionOptions {
  // Stand-ins for the window's own events and devices (a replay played in the window); null:
  // the window's.
  EventSource* events = nullptr;
  InputDevices* devices = nullptr;
  LoopObserver* observer = nullptr;  // may be null
  std::optional<uint32_t> seed;      // default: milliseconds of the time of day
  level::DataPaths paths;            // the data folder and the player's folder
  platform::PresentPath present = platform::PresentPath::Automatic;
  platform::WindowSetup window;  // the window's size, full screen and scaling at the start
  present::Language language = present::Language::Czech;
};

class WindowSession {
 public:
  // Starts SDL's video. Throws std::runtime_error without a display.
  WindowSession();
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  WindowHost& Host() { return *host_; }

  // Opens the (hidden) window and builds the game on it: timers, loop, presentation (on the data
  // folder of options.paths), levels and the main window's logic; start-up begins
  // on a helper thread and is finished by Run. Throws std::runtime_error when the window or the
  // game cannot be made.
  void Start(const SessionOptions& options = {});
  Loop& GetLoop() { return *loop_; }
  Form1& Form() { return *form_; }
  present::Presentation& Presentation() { return *presentation_; }

  // Switches every text the player sees, the menu picture and the caption to `language` at
  // once (the next frame). Start must have been called.
  void SetLanguage(present::Language language);

  // Start-up, the first showing, then the message loop until the program ends or the host
  // stops it. True when the program ended itself. Start must have been called.
  bool Run();

 private:
  struct Parts;
  void Wire();

  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<ThreadDialogs> startupDialogs_;  // outlives the parts that ask it
  std::unique_ptr<Parts> parts_;
  Loop* loop_ = nullptr;
  Form1* form_ = nullptr;
  present::Presentation* presentation_ = nullptr;
  std::optional<std::string> createError_;   // start-up's error, shown by Run
  std::optional<std::string> surfaceError_;  // the surface's first start's error
};

// Plays the game in the window on options.paths, presenting, sized and speaking as asked (its
// events, devices, observer and seed are the window's own); the exit status of the program.
int PlayInWindow(const SessionOptions& options);

}  // namespace shell
