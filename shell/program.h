#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "level/data_paths.h"
#include "level/level.h"
#include "platform/atomic_file.h"
#include "platform/surface.h"
#include "present/language.h"
#include "present/presentation.h"
#include "shell/form1.h"
#include "shell/game_operations.h"
#include "shell/host.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/timers.h"

// The one place that builds the game's parts, wires them to each other and runs start-up in its
// order. The window, the headless runner, a replay in the window and the tests that play the whole
// program all make a Program and differ only in the Surroundings they hand it; a new start-up step
// touches only this file and its source. A new service of the main window is also named in
// Form1Parts (form1.h) and given a stand-in in the tests' StandInParts.
namespace shell {

enum class AudioStart : uint8_t {
  AtStart,
  // Once the first picture is shown: on a machine without a sound card, ALSA's search for one
  // takes longer than drawing the menu.
  AfterFirstPicture,
  Never,  // silent: waiting sounds return at once
};

// What the program runs in: the window, or a replay's stand-ins on a virtual clock. Everything
// referred to outlives the Program.
struct Surroundings {
  Clock& clock;
  EventSource& events;
  WindowControl& window;
  InputDevices& devices;
  LoopObserver* observer = nullptr;  // may be null
  level::DataPaths paths;            // the data folder and the player's folder
  AudioStart audio = AudioStart::AtStart;
  int bits = 32;  // back surface depth until the surface starts
  present::Language language = present::Language::Czech;  // of every text the player sees
  Settings settings = HeadlessSettings();                 // the player's, as the game starts
  // Where each presented picture and the name of each sound played go; empty: nowhere.
  std::function<void(const platform::Surface&)> present = {};
  std::function<void(std::string_view)> played = {};
  // Keeps a change of the settings (in their file), after every part has applied it: the program
  // the volume and the language, the host what it adds to Form1::Appliers() (the window's size).
  std::function<void(const Settings& now, const Settings& before)> settingsKept = {};
};

class Program {
 public:
  // Builds every part; throws what a part's constructor throws (no audio device is not an
  // error). Boxes of the presentation are shown by the loop.
  explicit Program(const Surroundings& around);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Start-up: the start-up sequence (its boxes shown as they come), then the surface-started
  // handler of the drawing surface's first start (the back surface already has its depth and
  // the catalogue cut its frames for it), which makes the backdrop. Then, in that order: the
  // start-up sequence's error, `show` (the window appears), the surface's error. False when the
  // program ended during start-up; its loop must not run then.
  bool StartUp(uint32_t seed, const std::function<void()>& show = {});

  // Switches every text the player sees and the menu picture to `language` (the next frame).
  void SetLanguage(present::Language language);

  platform::AtomicFileWriter files;
  TimerScheduler timers;
  Loop loop;
  present::Presentation presentation;
  level::LevelSequences sequences;
  GameOperations operations;
  Form1 form;
};

}  // namespace shell
