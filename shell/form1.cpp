#include "shell/form1.h"

#include <string>

#include "game/rules.h"
#include "game/wrap.h"

namespace shell {

using game::TimerId;

const game::TRect kMenuItemRects[game::kMenuItems] = {
    {200, 139, 443, 175}, {234, 196, 406, 234}, {271, 254, 370, 288},
    {271, 302, 368, 339}, {235, 344, 412, 389}, {275, 412, 364, 456},
};

namespace {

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

void Form1::ScreenMode() { parts_.window.ToggleFullScreen(); }

}  // namespace shell
