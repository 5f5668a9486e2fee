#include "shell/settings_screen.h"

#include <algorithm>
#include <string>

#include "present/presentation.h"
#include "present/settings_texts.h"
#include "shell/host.h"

namespace shell {
namespace {

using present::SettingsText;

constexpr int32_t kLabelX = 112;
constexpr int32_t kValueX = 330;

bool IsKeyRow(int row) {
  return row >= static_cast<int>(SettingsRow::WalkLeft) &&
         row <= static_cast<int>(SettingsRow::Throw);
}

Action ActionOfRow(int row) {
  return static_cast<Action>(row - static_cast<int>(SettingsRow::WalkLeft));
}

// `value` stepped by `step` within [low, high], round the ends.
int32_t Cycle(int32_t value, int step, int32_t low, int32_t high) {
  const int32_t next = value + step;
  if (next > high) {
    return low;
  }
  if (next < low) {
    return high;
  }
  return next;
}

std::string ValueText(const Settings& s, int row, present::Language language, bool capturing) {
  auto text = [language](SettingsText t) { return std::string(SettingsString(language, t)); };
  auto onOff = [&text](bool on) { return text(on ? SettingsText::On : SettingsText::Off); };
  switch (static_cast<SettingsRow>(row)) {
    case SettingsRow::Language:
      return text(SettingsText::LanguageName);
    case SettingsRow::Sound:
      return onOff(s.sound);
    case SettingsRow::Volume:
      return std::to_string(s.volume) + " %";
    case SettingsRow::FullScreen:
      return onOff(s.fullScreen);
    case SettingsRow::WindowScale:
      return s.windowScale == 0 ? text(SettingsText::Automatic)
                                : std::to_string(s.windowScale) + " \u00d7";
    case SettingsRow::Scaling:
      return text(s.scaling == platform::FullscreenScaling::Fit ? SettingsText::Fit
                                                                : SettingsText::Sharp);
    case SettingsRow::Hint:
      return onOff(s.hint);
    case SettingsRow::ResetKeys:
    case SettingsRow::Back:
      return {};
    default:
      if (capturing) {
        return text(SettingsText::PressKey);
      }
      return KeyLabel(s.keys[static_cast<size_t>(ActionOfRow(row))]);
  }
}

}  // namespace

std::vector<int32_t> WindowScaleChoices(int32_t largest) {
  std::vector<int32_t> choices{0};
  for (int32_t k = 1; k <= std::clamp<int32_t>(largest, 1, kMaxWindowScale); ++k) {
    choices.push_back(k);
  }
  return choices;
}

game::TRect SettingsRowRect(int row) {
  const int32_t top = kSettingsFirstRowY + row * kSettingsRowStep;
  return {kSettingsBox.left + 10, top - 4, kSettingsBox.right - 10, top + kSettingsRowStep - 6};
}

void SettingsScreen::Open() {
  open_ = true;
  capturing_ = false;
  cursor_ = 0;
}

void SettingsScreen::Move(int step) {
  if (capturing_) {
    return;
  }
  cursor_ = Cycle(cursor_, step, 0, kSettingsRows - 1);
}

SettingsScreen::Outcome SettingsScreen::Adjust(Settings& s, int step) {
  if (capturing_) {
    return Outcome::None;
  }
  switch (static_cast<SettingsRow>(cursor_)) {
    case SettingsRow::Language:
      s.language = s.language == present::Language::English ? present::Language::Czech
                                                            : present::Language::English;
      break;
    case SettingsRow::Sound:
      s.sound = !s.sound;
      break;
    case SettingsRow::Volume:
      s.volume = Cycle(s.volume / 10 * 10, step * 10, 0, 100);
      break;
    case SettingsRow::FullScreen:
      s.fullScreen = !s.fullScreen;
      break;
    case SettingsRow::WindowScale: {
      const std::vector<int32_t> choices = WindowScaleChoices(largestScale_);
      // A size kept from a larger desktop stands after the last choice.
      const int32_t at = std::min<int32_t>(s.windowScale, static_cast<int32_t>(choices.size()));
      s.windowScale = choices[static_cast<size_t>(
          Cycle(at, step, 0, static_cast<int32_t>(choices.size()) - 1))];
      break;
    }
    case SettingsRow::Scaling:
      s.scaling = s.scaling == platform::FullscreenScaling::Fit ? platform::FullscreenScaling::Sharp
                                                                : platform::FullscreenScaling::Fit;
      break;
    case SettingsRow::Hint:
      s.hint = !s.hint;
      break;
    default:
      return Outcome::None;
  }
  return Outcome::Changed;
}

SettingsScreen::Outcome SettingsScreen::Choose(Settings& s) {
  if (capturing_) {
    return Outcome::None;
  }
  if (IsKeyRow(cursor_)) {
    capturing_ = true;
    return Outcome::None;
  }
  switch (static_cast<SettingsRow>(cursor_)) {
    case SettingsRow::ResetKeys:
      if (s.keys == kClassicKeys) {
        return Outcome::None;
      }
      s.keys = kClassicKeys;
      return Outcome::Changed;
    case SettingsRow::Back:
      Close();
      return Outcome::Closed;
    default:
      return Adjust(s, 1);
  }
}

SettingsScreen::Outcome SettingsScreen::Click(Settings& s, int32_t x, int32_t y) {
  if (capturing_) {
    return Outcome::None;
  }
  for (int row = 0; row < kSettingsRows; ++row) {
    if (game::PtInRect(SettingsRowRect(row), {x, y})) {
      cursor_ = row;
      return Choose(s);
    }
  }
  return Outcome::None;
}

SettingsScreen::Outcome SettingsScreen::KeyDown(Settings& s, uint16_t code) {
  if (!capturing_) {
    return Outcome::None;
  }
  if (code == kKeyEsc) {
    capturing_ = false;
    return Outcome::None;
  }
  if (code > 255 || !Bindable(static_cast<uint8_t>(code))) {
    return Outcome::None;
  }
  capturing_ = false;
  const KeyBindings before = s.keys;
  Bind(s.keys, ActionOfRow(cursor_), static_cast<uint8_t>(code));
  return s.keys == before ? Outcome::None : Outcome::Changed;
}

void DrawSettingsScreen(present::Presentation& p, const SettingsScreen& screen,
                        const Settings& settings, present::Language language) {
  p.Box(kSettingsBox);
  p.TextOut(kLabelX, kSettingsBox.top + 14, SettingsString(language, SettingsText::Title));
  for (int row = 0; row < kSettingsRows; ++row) {
    const int32_t y = kSettingsFirstRowY + row * kSettingsRowStep;
    const bool here = row == screen.Cursor();
    if (here) {
      const game::TRect r = SettingsRowRect(row);
      p.Box(r);
      p.Box({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    }
    p.TextOut(kLabelX, y, SettingsString(language, static_cast<SettingsRow>(row)));
    p.TextOut(kValueX, y, ValueText(settings, row, language, here && screen.Capturing()));
  }
  p.TextOut(kLabelX, kSettingsBox.bottom - 22, SettingsString(language, SettingsText::Help));
}

}  // namespace shell
