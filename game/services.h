#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "game/message.h"
#include "game/random.h"
#include "game/types.h"

// The narrow services through which the rules reach drawing, sound, timers, input, dialogs and
// the level sequences. The presentation, the level subsystem and the shell implement them; the
// recording services of the support library (support/recording_services.h), which are the null
// ones with recording off, let frames run headless in tests, tools and benchmarks.
namespace game {

// An error raised inside a tick or event handler (a catalogue lookup of a name that no entry
// has, for example). It ends that handler; the shell shows its message in the error box and the
// next tick comes as usual.
class GameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TimerId : uint8_t { DXTimer1, MenuTimer, timer1 };
inline constexpr TimerId kTimerIds[] = {TimerId::DXTimer1, TimerId::MenuTimer, TimerId::timer1};

// The timer's name as the design and the state dump write it: "DXTimer1", "MenuTimer", "timer1".
constexpr std::string_view TimerName(TimerId timer) {
  constexpr std::string_view kNames[] = {"DXTimer1", "MenuTimer", "timer1"};
  const auto index = static_cast<size_t>(timer);
  return index < std::size(kNames) ? kNames[index] : "?";
}

// The timer's word in trace lines: "game", "menu", "restart".
constexpr std::string_view TimerWord(TimerId timer) {
  constexpr std::string_view kWords[] = {"game", "menu", "restart"};
  const auto index = static_cast<size_t>(timer);
  return index < std::size(kWords) ? kWords[index] : "?";
}

class Timers {
 public:
  virtual ~Timers() = default;
  // Switching a timer to the state it already has changes nothing and keeps its interval.
  virtual void SetEnabled(TimerId timer, bool on) = 0;
  virtual bool Enabled(TimerId timer) const = 0;
  // Game ticks per second, as measured by the game timer; 0 before the first measurement.
  virtual int32_t FrameRate() const = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a catalogue sound by name (letter case ignored) or index. Throws GameError
  // ("Wave '%s' not found", "List index out of bounds (%d)") for a missing entry. With wait the
  // call returns only when the sound has ended. The sound switch `zvuky` is the caller's test.
  virtual void Play(std::string_view name, bool wait) = 0;
  virtual void PlayIndex(int32_t index, bool wait) = 0;
};

struct FrameSize {
  int32_t width = 0;
  int32_t height = 0;
};

class Assets {
 public:
  virtual ~Assets() = default;
  // The complete reload of a level build: empty the picture catalogue, load pictures (five of
  // them from the folder of `level`) and sounds, cut frames. Failures show their message box.
  virtual void ReloadCatalogue(uint8_t level) = 0;
  // Replaces the backdrop surface by a fresh copy of the picture "vrstva2" and stores its handle
  // in state.BackdropSurface. Throws GameError when the picture is missing.
  virtual void CreatePozadi(GameState& state) = 0;
  // Frame width and height of a picture (PatternWidth/Height where above 0, else the picture's
  // size). Throws GameError ("Image '%s' not found") for a missing entry.
  virtual FrameSize PictureFrameSize(std::string_view name) = 0;
};

// The drawing steps of a game frame and of a menu frame, back to front. Lookups of missing
// pictures throw GameError; frame indices a picture lacks draw nothing.
class Scene {
 public:
  virtual ~Scene() = default;
  // Game frame
  virtual void DrawSky(const GameState& s) = 0;  // backdrop, sun, the four clouds
  virtual void DrawFinishArrow(const GameState& s) = 0;
  virtual void DrawPlatforms(const GameState& s) = 0;  // platforms with their gifts, the pads
  virtual void DrawBird(const GameState& s, int bird) = 0;
  virtual void DrawPlayer(const GameState& s) = 0;
  virtual void DrawLevelStrip(const GameState& s) = 0;
  // The status texts and box; the bar goes into HealthBar, placed by the rules.
  virtual void KresliStatus(const GameState& s, int32_t frameRate) = 0;
  virtual void DrawHealthBar(const GameState& s) = 0;
  virtual void DrawSummary(const GameState& s) = 0;   // drawing half of KonecLevelu
  virtual void DrawGameOver(const GameState& s) = 0;  // "gameover" stretched over ScreenRect
  virtual void DrawShot(const GameState& s) = 0;
  virtual void kreslinaboje(const GameState& s) = 0;  // the ammunition row from AmmoIconX
  virtual void DrawBlood(const GameState& s, int32_t worldX, int32_t y) = 0;
  // Menu frame
  virtual void ClearToBlack() = 0;
  virtual void DrawMenuPicture() = 0;
  virtual void DrawFlake(const GameState& s, int flake) = 0;  // the picture of its FlakeKind
  virtual void XdrawLens(TPoint pointer) = 0;                 // pointer in surface pixels
  virtual void DrawMenuCursor(const GameState& s) = 0;
  // Both
  virtual void Present() = 0;
};

class Input {
 public:
  virtual ~Input() = default;
  // Samples the controller, then the keyboard; both sets are rebuilt from empty.
  virtual void UpdateInput(InputStates& keyboard, InputStates& joystick) = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Modal boxes with one OK button, showing the message in the player's language; they return
  // when the box is closed.
  virtual void ShowMessage(Message message) = 0;
  virtual void ShowInformation(Message message) = 0;  // titled "Information"
};

struct Context;

// The level-finish and game-over sequences that close a frame (level subsystem).
class Sequences {
 public:
  virtual ~Sequences() = default;
  virtual void LevelFinishSequence(Context& ctx) = 0;
  virtual void GameOverSequence(Context& ctx) = 0;
};

// The main window's controls that the rules touch.
struct Controls {
  InputStates KeyboardStates;
  InputStates JoystickStates;
  bool zvuky = true;  // hidden sound switch; ticked at start and nothing clears it
  std::string Edit1 = "Move your mouse.";
  std::string Edit2 = "Kolik sestrelenych ptaku";
};

// Everything an operation of the game works on, handed to it by the shell (or a test).
struct Context {
  GameState& state;
  Controls& controls;
  Random& random;
  Scene& scene;
  Audio& audio;
  Timers& timers;
  Input& input;
  Assets& assets;
  Dialogs& dialogs;
  Sequences& sequences;
};

}  // namespace game
