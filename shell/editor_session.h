#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "game/game_state.h"
#include "level/data_paths.h"
#include "platform/font.h"
#include "platform/surface.h"
#include "present/language.h"
#include "present/presentation.h"
#include "shell/editor_screen.h"
#include "shell/host.h"
#include "shell/loop.h"
#include "shell/program.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/timers.h"

// The level editor in the window (scrollin --edit): its own loop over the window's events, a
// tick every 25 ms that moves the view and the proof on and draws, the saves with the game's
// own question box, and the test play in the same window.
namespace shell {

// Milliseconds between two editor ticks, as between two menu ticks.
constexpr int64_t kEditorTickMs = 25;

// What the editor runs in: the window, or a test's stand-ins on a virtual clock. Everything
// referred to outlives the session.
struct EditorSurroundings {
  Clock& clock;
  EventSource& events;
  WindowControl& window;
  InputDevices& devices;
  level::DataPaths paths;  // the data folder drawn and played, the player's folder saved into
  present::Language language = present::Language::Czech;
  Settings settings = HeadlessSettings();  // the player's, for the screen and the test play
  std::function<void(const platform::Surface&)> present = {};  // every picture shown
  // Keeps a change of the settings (Alt+Enter, or M and Alt+Enter in a test play).
  std::function<void(const Settings& now, const Settings& before)> settingsKept = {};
  AudioStart audio = AudioStart::AfterFirstPicture;  // of the test play
  uint32_t seed = 0;                                 // of the test play's random generator
  std::filesystem::path temp = {};  // where a test play keeps its files; empty: the system's
};

// The file the editor opens and the one its saves write: `layout` and levels/<its name> in the
// player's folder, or (without one) levels/souradnice0.ini there for both. A save never goes
// anywhere else, so a layout opened from the data folder is never written.
struct EditorFiles {
  std::filesystem::path open;
  std::filesystem::path saveTo;
};
EditorFiles EditorFilesFor(const level::DataPaths& paths, const std::filesystem::path& layout);

class EditorSession {
 public:
  // Reads the layout and the catalogue of level 0 (its failures shown in boxes) and makes the
  // surface; nothing is drawn yet.
  EditorSession(const EditorSurroundings& around, const std::filesystem::path& layout);
  ~EditorSession();
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;

  // Draws the first picture, calls `show`, then runs until the player closes the editor (true)
  // or the host stops it (false).
  bool Run(const std::function<void()>& show = {});

  // The host's boxes and screen mode follow whoever draws: the editor, or its test play.
  platform::Font* TextFont();
  void ScreenModeChanged(int bits);

  EditorScreen& Screen() { return screen_; }
  present::Presentation& Presentation() { return presentation_; }
  const EditorFiles& Files() const { return files_; }
  // Test plays run so far.
  int TestPlays() const { return testPlays_; }

 private:
  void Tick();
  void Draw();
  // Carries out what the screen asked for; false when the editor is to end.
  bool CarryOut();
  void Save();
  bool TestPlayNow();
  // Whether the editor may close: nothing unsaved, or the player says so.
  bool MayClose();
  void KeepSettings(const Settings& now);

  EditorSurroundings around_;
  EditorFiles files_;
  TimerScheduler timers_;  // no timer of the game runs here; the boxes' loop needs one
  Loop boxes_;             // the game's boxes, without a window of the game behind them
  present::Presentation presentation_;
  game::GameState view_;  // what the scene draws from, the backdrop's handle among it
  EditorScreen screen_;
  Settings settings_;
  Program* playing_ = nullptr;  // the test play's game while it runs
  int editorBits_ = 32;         // the depth the editor's surface has
  int windowBits_ = 32;         // the depth the window asks for now
  bool active_ = true;
  bool ended_ = false;  // the editor is to end
  bool closedByPlayer_ = false;
  int testPlays_ = 0;
};

// Runs the editor in the window on options.paths (the window, language and settings of
// options), opening `layout` (empty: the editor's own file); the exit status of the program.
int EditInWindow(const SessionOptions& options, const std::filesystem::path& layout);

}  // namespace shell
