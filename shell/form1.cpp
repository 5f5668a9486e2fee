#include "shell/form1.h"

#include <bitset>
#include <string>

#include "game/rules.h"
#include "game/wrap.h"
#include "present/settings_texts.h"
#include "present/texts.h"

namespace shell {

using game::TimerId;

const game::TRect kMenuItemRects[game::kMenuItems] = {
    {200, 139, 443, 175}, {234, 196, 406, 234}, {271, 254, 370, 288},
    {271, 302, 368, 339}, {235, 344, 412, 389}, {275, 412, 364, 456},
};

namespace {

constexpr int kItemContinue = 0;
constexpr int kItemNewGame = 1;
constexpr int kItemLoad = 2;
constexpr int kItemSave = 3;
constexpr int kItemSettings = 4;
constexpr int kItemQuit = 5;

// A new run's counters: ten birds to come (BirdCount 9), no level done, the snow from its first
// flake, no score.
void ResetRunCounters(game::GameState& s) {
  s.BirdCount = 9;
  s.LevelDone = false;
  s.SnowHead = 0;
  s.Score = 0;
}

void PlaceMenuItems(game::GameState& s) {
  for (int i = 0; i < game::kMenuItems; ++i) {
    s.MenuItemRects[i] = kMenuItemRects[i];
  }
}

// The whole screen, the player at rest on the start pad, the cloud at its start, the jump's
// start values, alive.
void PutPlayerAtRest(game::GameState& s) {
  s.ScreenRect = {0, 0, game::kScreenWidth, game::kScreenHeight};
  game::PutOnStartPad(s);
  s.BlinkPhase = 0;
  s.CloudX = 480;
  s.FrameCount = 0;
  s.JumpTick = 0;
  s.JumpLength = 10;
  s.JumpSpeed = 2.85;
  s.VerticalSpeed = s.JumpSpeed;
  s.Dead = false;
}

}  // namespace

Form1::Form1(const Form1Parts& parts)
    : parts_(parts), ctx_{state_,       controls_, random_,      parts.scene,   parts.audio,
                          parts.timers, *this,     parts.assets, parts.dialogs, parts.sequences} {
  AddSettingsAppliers();
}

void Form1::FormCreate(uint32_t seed) {
  game::GameState& s = state_;
  s.Level = 0;
  s.LevelCounter = 0;
  // The only catalogue load of start-up; it switches the game tick on, which ShowMenuTick undoes.
  parts_.operations.CREATELEVEL(ctx_, 0);
  ResetRunCounters(s);
  random_.Seed(seed);
  parts_.operations.NactiSouradnice(s);
  s.DeathSoundPlayed = false;
  ShowMenuTick();
  PlaceMenuItems(s);
  PutPlayerAtRest(s);
  // BirdCount 9 places ten birds.
  parts_.operations.LoadLevel(ctx_, 0);
  s.Health = 100;
}

void Form1::FormKeyDown(uint16_t key, bool alt) {
  KeyWentDown(key);
  // A key row of the settings screen waiting for its key takes every key and nothing else does.
  if (screen_.Capturing()) {
    const Settings before = settings_;
    SettingsOutcome(screen_.KeyDown(settings_, key), before);
    return;
  }
  if (screen_.IsOpen() && key == kKeyEsc) {
    screen_.Close();
    return;
  }
  // Independent tests; Alt+Enter during the level summary both rebuilds and switches.
  if (key == kKeyEnter && state_.LevelDone) {
    parts_.operations.CREATELEVEL(ctx_, state_.Level);
  }
  if (key == kKeyEnter && alt) {
    // The Enter of Alt+Enter switches the screen and nothing else.
    keyboardEdges_.Latch(game::StateButton2);
    const Settings before = settings_;
    settings_.fullScreen = !settings_.fullScreen;
    ApplySettings(before);
  }
  if (key == kKeyEsc && parts_.timers.Enabled(TimerId::DXTimer1)) {
    if (hintShowing_ && onHint) {
      onHint({});
    }
    hintShowing_ = false;
    parts_.timers.SetEnabled(TimerId::DXTimer1, false);
    parts_.timers.SetEnabled(TimerId::MenuTimer, true);
    leftByEsc_ = true;
  } else if (key == kKeyEsc && leftByEsc_ && parts_.timers.Enabled(TimerId::MenuTimer)) {
    // Esc goes back the way it came; at start-up there is no run to go back to.
    StartPlayFromMenu();
  }
  if (key == kKeySpace && parts_.timers.Enabled(TimerId::MenuTimer) && !screen_.IsOpen()) {
    StartPlayFromMenu();
  }
  // The sound switch, in the menu and in play; the menu's own sounds ignore it.
  if (key == kKeyM) {
    const Settings before = settings_;
    settings_.sound = !settings_.sound;
    ApplySettings(before);
  }
}

void Form1::DXDraw1MouseDown(int32_t x, int32_t y, bool secondary) {
  if (!parts_.timers.Enabled(TimerId::MenuTimer)) {
    return;
  }
  if (screen_.IsOpen()) {
    const Settings before = settings_;
    SettingsOutcome(screen_.Click(settings_, x, y, secondary ? -1 : 1), before);
    return;
  }
  const game::TPoint p{x, y};
  for (int i = 0; i < game::kMenuItems; ++i) {
    if (game::PtInRect(state_.MenuItemRects[i], p)) {
      ChooseItem(i, true);
      return;
    }
  }
}

void Form1::DXDraw1MouseMove(int32_t x, int32_t y) {
  pointer_ = {x, y};
  controls_.Edit1 = "Xsveta := " + std::to_string(game::wrap::Add(x, state_.ScrollX)) +
                    " ; Y := " + std::to_string(y);
}

void Form1::MenuTimerTimer() {
  game::Scene& scene = parts_.scene;
  scene.ClearToBlack();
  scene.DrawMenuPicture();
  // The settings screen's glass lies under the snow and the lens: the menu goes on moving over it.
  if (screen_.IsOpen() && onDrawSettingsGlass) {
    onDrawSettingsGlass();
  }
  game::Snih(ctx_);
  scene.XdrawLens(pointer_);
  if (screen_.IsOpen()) {
    SettingsTick();
    return;
  }
  UpdateInput(controls_.KeyboardStates, controls_.JoystickStates);
  // The row before this tick's movement.
  controls_.Edit2 = std::to_string(state_.MenuCursorY);
  // Independent tests; keyboard and controller can both act in one tick. A choice acts at
  // the press of its key or button; the controller's is asked after the keyboard's has acted, so
  // a box the keyboard opened and that was closed under a held button takes it away.
  SteerCursor(keyboardEdges_, game::StateUp);
  SteerCursor(keyboardEdges_, game::StateDown);
  SteerCursor(joystickEdges_, game::StateUp);
  SteerCursor(joystickEdges_, game::StateDown);
  if (keyboardEdges_.Pressed(game::StateButton2)) {
    vyberVMenu();
  }
  if (quit_) {
    return;
  }
  if (joystickEdges_.Pressed(game::StateButton1)) {
    vyberVMenu();
  }
  if (quit_) {
    return;
  }
  // Drawn and presented even when a choice above has left the menu.
  scene.DrawMenuCursor(state_);
  scene.Present();
}

void Form1::SettingsTick() {
  UpdateInput(controls_.KeyboardStates, controls_.JoystickStates);
  const Settings before = settings_;
  for (const PressEdges* device : {&keyboardEdges_, &joystickEdges_}) {
    // Held directions repeat as the menu cursor does.
    for (const game::InputState direction : {game::StateUp, game::StateDown}) {
      if (SettingsStepDue(device->HeldFor(direction)) && !screen_.Capturing()) {
        screen_.Move(direction == game::StateUp ? -1 : 1);
        parts_.audio.Play("Dopad", false);
      }
    }
    if (SettingsStepDue(device->HeldFor(game::StateLeft))) {
      SettingsOutcome(screen_.Adjust(settings_, -1), before);
    }
    if (SettingsStepDue(device->HeldFor(game::StateRight))) {
      SettingsOutcome(screen_.Adjust(settings_, 1), before);
    }
  }
  if (keyboardEdges_.Pressed(game::StateButton2) || joystickEdges_.Pressed(game::StateButton1)) {
    SettingsOutcome(screen_.Choose(settings_), before);
  }
  if (screen_.IsOpen() && onDrawSettings) {
    onDrawSettings(screen_, settings_, ShownLanguage());
  }
  if (!screen_.IsOpen()) {
    parts_.scene.DrawMenuCursor(state_);
  }
  parts_.scene.Present();
}

void Form1::SettingsOutcome(SettingsScreen::Outcome outcome, const Settings& before) {
  if (outcome == SettingsScreen::Outcome::Changed) {
    ApplySettings(before);
  }
  // Whatever was held when the screen closed or a key was taken acts only after its release:
  // the new key just pressed must not also move the cursor, nor the choose key choose in the menu.
  // A held direction that changed a value goes on repeating.
  if (outcome == SettingsScreen::Outcome::Closed || before.keys != settings_.keys) {
    SuppressMenuInput();
  }
}

void Form1::SetSettings(const Settings& settings) {
  settings_ = settings;
  controls_.zvuky = settings_.sound;
  parts_.devices.SetKeyAssignments(AssignmentsOf(settings_.keys));
}

void Form1::AddSettingsAppliers() {
  appliers_.On(Setting::Language, [this](const Settings& now) {
    shownLanguage_ = now.language.value_or(screen_.SystemLanguage());
  });
  appliers_.On(Setting::Sound, [this](const Settings& now) { controls_.zvuky = now.sound; });
  appliers_.On(Setting::FullScreen, [this](const Settings&) { ScreenMode(); });
  appliers_.On(Setting::Keys, [this](const Settings& now) {
    parts_.devices.SetKeyAssignments(AssignmentsOf(now.keys));
  });
  appliers_.On(Setting::Hint, [this](const Settings& now) {
    if (!now.hint && hintShowing_) {
      hintShowing_ = false;
      if (onHint) {
        onHint({});
      }
    }
  });
}

void Form1::ApplySettings(const Settings& before) {
  appliers_.Changed(before, settings_);
  if (onSettingsChanged) {
    onSettingsChanged(settings_, before);
  }
}

std::string Form1::HintText() const {
  const KeyBindings& k = settings_.keys;
  return present::ControlsHintText(ShownLanguage(), KeyLabel(k[0]), KeyLabel(k[1]), KeyLabel(k[2]),
                                   KeyLabel(k[3]), KeyLabel(k[4]));
}

void Form1::GameTick() {
  // The controls hint: once a run, at the first frame of play on level 0.
  if (!hintShown_ && settings_.hint && state_.Level == 0) {
    hintShown_ = true;
    hintShowing_ = true;
    if (onHint) {
      onHint(HintText());
    }
  }
  runInProgress_ = true;
  parts_.operations.DXTimer1Timer(ctx_);
}

void Form1::RestartTick() { parts_.operations.timer1Timer(ctx_); }

void Form1::SteerCursor(const PressEdges& device, game::InputState state) {
  if (device.Pressed(state)) {
    state_.MenuDelay = 0;
    MoveCursor(state);
  } else if (device.HeldFor(state) >= kMenuRepeatAfter) {
    if (state == game::StateUp) {
      PohybVMenuNahoru();
    } else {
      PohybVMenuDolu();
    }
  }
}

void Form1::MoveCursor(game::InputState state) {
  if (state == game::StateUp) {
    state_.MenuCursorY =
        state_.MenuCursorY > kMenuFirstY ? state_.MenuCursorY - kMenuStepY : kMenuLastY;
  } else {
    state_.MenuCursorY =
        state_.MenuCursorY < kMenuLastY ? state_.MenuCursorY + kMenuStepY : kMenuFirstY;
  }
  // Played whatever the sound switch says.
  parts_.audio.Play("Dopad", false);
}

void Form1::PohybVMenuNahoru() {
  state_.MenuDelay = state_.MenuDelay < 2 ? static_cast<uint8_t>(state_.MenuDelay + 1) : 0;
  if (state_.MenuDelay == 2) {
    MoveCursor(game::StateUp);
  }
}

void Form1::PohybVMenuDolu() {
  state_.MenuDelay = state_.MenuDelay < 2 ? static_cast<uint8_t>(state_.MenuDelay + 1) : 0;
  if (state_.MenuDelay == 2) {
    MoveCursor(game::StateDown);
  }
}

void Form1::vyberVMenu() {
  // MenuCursorY is always one of the six rows; any other value (a test's or a bug's) does nothing.
  for (int i = 0; i < game::kMenuItems; ++i) {
    if (state_.MenuCursorY == kMenuFirstY + i * kMenuStepY) {
      ChooseItem(i, false);
      return;
    }
  }
}

void Form1::ChooseItem(int item, bool byMouse) {
  switch (item) {
    case kItemContinue:
      StartPlayFromMenu();
      break;
    case kItemNewGame:
      if (runInProgress_ && onAsk && !onAsk(present::Question::NewGame)) {
        break;
      }
      runInProgress_ = false;
      StartPlayFromMenu();
      state_.MenuStart = true;
      state_.Level = 0;
      state_.LevelCounter = 0;
      parts_.operations.CREATELEVEL(ctx_, 0);
      parts_.assets.CreatePozadi(state_);
      break;
    case kItemLoad:
      if (runInProgress_ && onAsk && !onAsk(present::Question::Load)) {
        break;
      }
      runInProgress_ = false;
      StartPlayFromMenu();
      state_.MenuStart = true;
      if (parts_.operations.LoadGame(ctx_) && onNotice) {
        onNotice(present::Notice::GameLoaded);
      }
      break;
    case kItemSave:
      if (parts_.operations.SaveGame(ctx_) && onNotice) {
        onNotice(present::Notice::GameSaved);
      }
      break;
    case kItemSettings:
      screen_.SetLargestWindowScale(parts_.window.LargestWindowScale());
      screen_.Open();
      // The press that opened the screen must not also choose its first row.
      SuppressMenuInput();
      break;
    case kItemQuit:
      // The keyboard's quit waits for its sound, whatever the sound switch; the mouse's is silent.
      if (!byMouse) {
        parts_.audio.Play("Die", true);
      }
      quit_ = true;
      break;
    default:
      break;
  }
}

void Form1::ShowMenuTick() {
  parts_.timers.SetEnabled(TimerId::DXTimer1, false);
  parts_.timers.SetEnabled(TimerId::timer1, false);
  parts_.timers.SetEnabled(TimerId::MenuTimer, true);
}

void Form1::StartPlayFromMenu() {
  parts_.timers.SetEnabled(TimerId::MenuTimer, false);
  parts_.timers.SetEnabled(TimerId::DXTimer1, true);
  leftByEsc_ = false;
  // The Space, Enter or button that left the menu is still down at the first frame: it must not
  // throw or jump until it has been let go. Only the first two buttons act in play.
  game::InputStates kButtons;
  kButtons.set(game::StateButton1).set(game::StateButton2);
  playHeldKeyboard_.reset();
  playHeldJoystick_.reset();
  if (active_ && !boxOpen_) {
    parts_.devices.Sample(playHeldKeyboard_, playHeldJoystick_);
  }
  playHeldKeyboard_ &= kButtons;
  playHeldJoystick_ &= kButtons;
}

void Form1::SetActive(bool active) {
  active_ = active;
  if (!active) {
    SuppressMenuInput();
  }
}

void Form1::SetBoxOpen(bool open) {
  boxOpen_ = open;
  // Both ways: what is held as the box opens or closes counts after its release; what goes down
  // after the close is a press.
  SuppressMenuInput();
}

void Form1::SuppressMenuInput() {
  if (!active_) {
    // In the background the devices say nothing reliable: all of it waits for a release.
    keyboardEdges_.Suppress();
    joystickEdges_.Suppress();
    boxJoystick_.Suppress();
    return;
  }
  game::InputStates keyboard;
  game::InputStates joystick;
  parts_.devices.Sample(keyboard, joystick);
  keyboardEdges_.SuppressHeld(keyboard);
  joystickEdges_.SuppressHeld(joystick);
  boxJoystick_.SuppressHeld(joystick);
}

void Form1::KeyWentDown(uint16_t key) {
  if (key >= 256) {
    return;
  }
  std::bitset<256> down;
  down.set(key);
  keyboardEdges_.Release(StatesOfKeys(down, AssignmentsOf(settings_.keys)));
}

game::InputStates Form1::BoxControllerPresses() {
  game::InputStates pressed;
  if (!active_) {
    return pressed;
  }
  game::InputStates keyboard;
  game::InputStates joystick;
  parts_.devices.Sample(keyboard, joystick);
  boxJoystick_.Sample(joystick);
  for (const game::InputState state : {game::StateUp, game::StateDown, game::StateLeft,
                                       game::StateRight, game::StateButton1, game::StateButton2}) {
    pressed[state] = boxJoystick_.Pressed(state);
  }
  return pressed;
}

void Form1::ScreenMode() { parts_.window.ToggleFullScreen(); }

void Form1::UpdateInput(game::InputStates& keyboard, game::InputStates& joystick) {
  joystick.reset();
  keyboard.reset();
  if (active_ && !boxOpen_) {
    parts_.devices.Sample(keyboard, joystick);
    keyboardEdges_.Sample(keyboard);
    joystickEdges_.Sample(joystick);
    if (parts_.timers.Enabled(TimerId::DXTimer1)) {
      // A button held since play started counts once it has been seen up.
      playHeldKeyboard_ &= keyboard;
      playHeldJoystick_ &= joystick;
      keyboard &= ~playHeldKeyboard_;
      joystick &= ~playHeldJoystick_;
    }
  } else {
    SuppressMenuInput();
  }
  // The first move of play takes the controls hint away.
  constexpr game::InputStates kMoves{0b11111};  // up, down, left, right, button 1 (throw)
  if (hintShowing_ && parts_.timers.Enabled(TimerId::DXTimer1) &&
      ((keyboard | joystick) & kMoves).any()) {
    hintShowing_ = false;
    if (onHint) {
      onHint({});
    }
  }
  if (onSample) {
    onSample(keyboard, joystick);
  }
}

}  // namespace shell
