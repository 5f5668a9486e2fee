#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "game/game_state.h"
#include "game/random.h"
#include "game/services.h"
#include "present/texts.h"
#include "shell/host.h"
#include "shell/menu_input.h"
#include "shell/operations.h"
#include "shell/settings.h"
#include "shell/settings_screen.h"

// The main window's logic, without the window: start-up, the key and mouse handlers, the menu
// tick and its cursor, the screen-mode switch and the handlers of the three timers. It owns the
// one GameState, the window's controls and the random generator, and hands them to the rules in
// one Context. The loop (loop.h) calls its handlers; it never ends the process itself.
namespace shell {

// The services Form1 works with; all are owned elsewhere and outlive it.
struct Form1Parts {
  game::Scene& scene;
  game::Audio& audio;
  game::Assets& assets;
  game::Timers& timers;
  game::Dialogs& dialogs;
  game::Sequences& sequences;
  Operations& operations;
  InputDevices& devices;
  WindowControl& window;
};

class Form1 final : private game::Input {
 public:
  explicit Form1(const Form1Parts& parts);
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // The start-up sequence, in order. `seed` seeds the random generator (the
  // milliseconds of the time of day in play, the replay's seed in a headless run).
  void FormCreate(uint32_t seed);

  // Key-down event: `key` a virtual-key code, `alt` the Alt flag the event carried.
  void FormKeyDown(uint16_t key, bool alt);
  // Mouse events over the drawing area, in surface pixels. MouseDown acts for any button; the
  // secondary (right) one steps a value of the settings screen back.
  void DXDraw1MouseDown(int32_t x, int32_t y, bool secondary = false);
  void DXDraw1MouseMove(int32_t x, int32_t y);

  // Timer handlers.
  void MenuTimerTimer();
  void GameTick();     // DXTimer1: the frame step
  void RestartTick();  // timer1: the restart count

  // The menu's cursor and choice.
  void PohybVMenuNahoru();
  void PohybVMenuDolu();
  void vyberVMenu();

  void ScreenMode();

  // The foreground rule: while the window is not active or a box of ours is open, every input
  // sample is empty, and what is held then must be released before the menu takes it again.
  void SetActive(bool active);
  bool Active() const { return active_; }
  void SetBoxOpen(bool open);
  bool BoxOpen() const { return boxOpen_; }

  // Set once the program has ended itself (menu quit, window close); the loop stops on it.
  bool QuitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Shows a short confirmation over the picture (after a save or a load that worked).
  std::function<void(present::Notice)> onNotice;
  // Asks before new game or load ends a run in progress; true to go on. Without it they go on.
  std::function<bool(present::Question)> onAsk;
  // Play has run since the run was built (start-up, new game, load): new game and load ask.
  bool RunInProgress() const { return runInProgress_; }

  // What the controller pressed since the last call while a box is open (the box's own use of
  // it; the game's samples stay empty). What was held when the box opened counts only after a
  // release.
  game::InputStates BoxControllerPresses();

  // The player's settings. SetSettings takes them at start-up: the sound switch and the keys
  // apply at once, the rest is the host's. Every later change (the settings screen, M, Alt+Enter)
  // runs the appliers of what changed, the main window's own and those the host added (volume,
  // language, window size), then is handed to onSettingsChanged with the settings before it, for
  // the host to keep.
  void SetSettings(const Settings& settings);
  const Settings& CurrentSettings() const { return settings_; }
  SettingsAppliers& Appliers() { return appliers_; }
  std::function<void(const Settings& now, const Settings& before)> onSettingsChanged;
  // The language the settings screen and the hint speak: the one the game started in (the
  // command line's, else the settings', else the locale's; said by the host), then the one the
  // player picks on the settings screen. Czech until set.
  void SetShownLanguage(present::Language language) { shownLanguage_ = language; }
  // The language that the settings' "system" stands for (the command line's, else the locale's).
  void SetSystemLanguage(present::Language language) { screen_.SetSystemLanguage(language); }
  present::Language ShownLanguage() const { return shownLanguage_; }
  const SettingsScreen& Screen() const { return screen_; }
  // Draws the open settings screen over the menu picture in each menu tick.
  std::function<void(const SettingsScreen&, const Settings&, present::Language)> onDrawSettings;
  // Draws the glass the open settings screen lies on, before the snow of each menu tick.
  std::function<void()> onDrawSettingsGlass;

  // Shows the controls hint (empty text: takes it away).
  std::function<void(std::string_view)> onHint;

  // Called after every input sample with the sets as the rules see them.
  std::function<void(const game::InputStates&, const game::InputStates&)> onSample;

  game::GameState& State() { return state_; }
  const game::GameState& State() const { return state_; }
  game::Controls& Controls() { return controls_; }
  game::Random& RandomGenerator() { return random_; }
  game::Context& Ctx() { return ctx_; }
  // Where the mouse pointer is, in surface pixels; the lens follows it.
  game::TPoint Pointer() const { return pointer_; }
  // The pointer moved while the window takes no mouse events (a box is open): the lens, which
  // reads the pointer itself, follows; the readout does not.
  void MovePointer(int32_t x, int32_t y) { pointer_ = {x, y}; }

 private:
  void UpdateInput(game::InputStates& keyboard, game::InputStates& joystick) override;
  void StartPlayFromMenu();
  // Only the menu tick runs: the game and restart timers stop.
  void ShowMenuTick();
  // One device's direction in the menu tick: a press moves the cursor at once; a hold steps
  // through the divider once the repeat delay has passed.
  void SteerCursor(const PressEdges& device, game::InputState state);
  void MoveCursor(game::InputState state);
  // Whatever is held now acts in the menu only after its release; what is up is free, so a key
  // that goes down later is a press however soon it comes.
  void SuppressMenuInput();
  // A key-down event: a state of the key that was held back since a box (or the window being
  // in the background) went down again, so it is a press after all.
  void KeyWentDown(uint16_t key);
  void ChooseItem(int item, bool byMouse);
  // The settings screen's share of a menu tick.
  void SettingsTick();
  void SettingsOutcome(SettingsScreen::Outcome outcome, const Settings& before);
  void AddSettingsAppliers();
  void ApplySettings(const Settings& before);
  std::string HintText() const;

  Form1Parts parts_;
  game::GameState state_;
  game::Controls controls_;
  game::Random random_;
  game::Context ctx_;
  game::TPoint pointer_;
  bool active_ = true;
  bool boxOpen_ = false;
  bool quit_ = false;
  PressEdges keyboardEdges_;
  PressEdges joystickEdges_;
  PressEdges boxJoystick_;  // the controller as an open box reads it
  // Buttons held when play started from the menu: they do nothing in play until released.
  game::InputStates playHeldKeyboard_;
  game::InputStates playHeldJoystick_;
  bool runInProgress_ = false;
  bool leftByEsc_ = false;  // the menu was opened by Esc from play
  Settings settings_ = HeadlessSettings();
  SettingsAppliers appliers_;
  present::Language shownLanguage_ = present::Language::Czech;
  SettingsScreen screen_;
  bool hintShown_ = false;  // once a run
  bool hintShowing_ = false;
};

// The menu items' mouse rectangles and cursor rows, in item order.
extern const game::TRect kMenuItemRects[game::kMenuItems];
constexpr int32_t kMenuFirstY = 150;
constexpr int32_t kMenuLastY = 400;
constexpr int32_t kMenuStepY = 50;
// Samples a direction is held before the divider takes over: the divider, reset by the press,
// moves at its second call, so the first repeat comes 12 ticks (300 ms) after the press and the
// next ones every third tick.
constexpr int32_t kMenuRepeatAfter = 11;

}  // namespace shell
