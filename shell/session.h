#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "level/data_paths.h"
#include "platform/window.h"
#include "present/language.h"
#include "shell/host.h"
#include "shell/settings.h"

namespace present {
class Presentation;
}

// A session of the game in the real window, from start-up to the end of the program.
namespace shell {

class WindowHost;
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
  platform::WindowSetup window;  // the window's size, full screen and scaling at the start
  present::Language language = present::Language::Czech;
  // What the settings' "system" language stands for: the command line's, else the locale's.
  present::Language systemLanguage = present::Language::Czech;
  // The player's settings, and the file each change is written to (empty: not kept). The
  // language and window above are what the window starts with, the settings' own merged with
  // the command line's.
  Settings settings = HeadlessSettings();
  std::filesystem::path settingsFile;
};

// What the command line chooses for the window; each choice not made is the settings' own.
struct WindowChoices {
  platform::PresentPath present = platform::PresentPath::Automatic;  // --renderer
  std::optional<present::Language> language;                         // --lang
  // --scale N, --fullscreen, --window
  std::optional<int32_t> scale;
  std::optional<bool> fullScreen;
};

// The window's start: --scale, --fullscreen and --window over the player's settings (full-screen
// scaling comes from the settings alone). With neither: the largest multiple of the picture that
// fits the desktop, in a window, with sharp scaling.
platform::WindowSetup WindowSetupFrom(const WindowChoices& choices,
                                      const Settings& settings = HeadlessSettings());

// What a window run starts with: the settings in `settingsFile` (empty: the defaults, not kept),
// the command line's size and full screen over them, and the language by the language rule
// (--lang, else the settings', else the locale's).
SessionOptions WindowOptionsFor(const WindowChoices& choices, const level::DataPaths& paths,
                                const std::filesystem::path& settingsFile);

// Settings file of a window run: `chosen` (--settings FILE) when given, else settings.ini in the
// player's folder when it holds the data or was given with --user-dir (`keptWithData`), else in
// the system's configuration folder ($XDG_CONFIG_HOME/scrollin, else ~/.config/scrollin). Empty
// when there is none of these.
std::filesystem::path SettingsFileFor(const std::optional<std::filesystem::path>& chosen,
                                      const level::DataPaths& paths, bool keptWithData);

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
  Program& Game();
  Form1& Form();
  present::Presentation& Presentation();

  // Switches every text the player sees, the menu picture and the caption to `language` at
  // once (the next frame). Start must have been called.
  void SetLanguage(present::Language language);

  // Start-up, the first showing, then the message loop until the program ends or the host
  // stops it. True when the program ended itself. Start must have been called.
  bool Run();

 private:
  std::unique_ptr<WindowHost> host_;
  std::unique_ptr<Program> program_;  // goes before the window it draws on
  uint32_t seed_ = 0;
  std::optional<SettingsKeeper> settingsKeeper_;  // each change of the settings goes here
};

// Plays the game in the window on options.paths, presenting, sized and speaking as asked (its
// events, devices, observer and seed are the window's own); the exit status of the program.
int PlayInWindow(const SessionOptions& options);

}  // namespace shell
