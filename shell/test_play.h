#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "editor/model.h"
#include "level/data_paths.h"
#include "platform/surface.h"
#include "present/language.h"
#include "shell/host.h"
#include "shell/program.h"
#include "shell/settings.h"

// The level editor's test play: the layout being edited played from the start of level 0 by the
// whole game, in the same window, and back to the editor on Esc. It plays with a player's folder
// of its own in the system's temporary folder (removed after), the layout written there as a
// one-file layout set, and settings that are never kept: the player's saved game, records and
// settings stay as they were.
namespace shell {

struct TestPlaySurroundings {
  Clock& clock;
  EventSource& events;
  WindowControl& window;
  InputDevices& devices;
  level::DataPaths paths;  // its data folder is played; its player's folder never touched
  present::Language language = present::Language::Czech;
  Settings settings = HeadlessSettings();  // the player's keys, sound and screen
  AudioStart audio = AudioStart::AfterFirstPicture;
  uint32_t seed = 0;
  std::function<void(const platform::Surface&)> present = {};  // every picture shown
  // Told once the game is built and again (with null) when it is gone: the host's boxes and
  // screen-mode switch follow whoever draws.
  std::function<void(Program*)> drawing = {};
  std::filesystem::path temp = {};  // where its folder goes; empty: the system's temporary one
};

struct TestPlayEnd {
  enum class How : uint8_t {
    Back,     // Esc, or the level finished: the editor goes on
    Quit,     // the window was closed
    Stopped,  // the host ended the run
  };
  How how = How::Back;
  // The settings as play left them (M and Alt+Enter change them there too), for the editor to
  // go on with and keep.
  Settings settings;
};

// Plays `layout`. Finishing shows the summary as the game does, then (at the restart, or Enter)
// goes back instead of building the next level; dying shows game over and plays again from the
// start. Throws std::runtime_error when its folder or the layout file cannot be made.
TestPlayEnd TestPlay(const TestPlaySurroundings& around, const editor::Layout& layout);

}  // namespace shell
