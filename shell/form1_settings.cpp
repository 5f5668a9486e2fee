#include "shell/form1.h"

#include <string>

#include "present/settings_texts.h"

// The main window's share of the player's settings: the settings screen's tick and what a change
// applies at once.
namespace shell {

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

}  // namespace shell
