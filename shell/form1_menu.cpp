#include "shell/form1.h"

#include "game/rules.h"
#include "present/texts.h"

// The main window's menu: its tick, the cursor and its repeat, and what each item does.
namespace shell {

using game::TimerId;

namespace {

constexpr int kItemContinue = 0;
constexpr int kItemNewGame = 1;
constexpr int kItemLoad = 2;
constexpr int kItemSave = 3;
constexpr int kItemSettings = 4;
constexpr int kItemQuit = 5;

}  // namespace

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

}  // namespace shell
