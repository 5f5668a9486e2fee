#include "shell/settings_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "present/presentation.h"
#include "present/settings_texts.h"
#include "shell/host.h"

namespace shell {
namespace {

using present::SettingsText;
using Lettering = present::Presentation::Lettering;

constexpr int32_t kCursorX = kSettingsBox.left + 16;  // the gift
constexpr int32_t kLabelX = kSettingsLabelX;
constexpr int32_t kValueX = kSettingsValueX;
constexpr int32_t kTitleY = kSettingsBox.top + 8;
constexpr int32_t kSwapY = 410;
constexpr int32_t kHelpY = kSettingsBox.bottom - 26;
// The gift is 19 pixels high; the rows' letters about 18.
constexpr int32_t kCursorDrop = -1;

bool IsKeyRow(int row) {
  return row >= static_cast<int>(SettingsRow::WalkLeft) &&
         row <= static_cast<int>(SettingsRow::Throw);
}

Action ActionOfRow(int row) {
  return static_cast<Action>(row - static_cast<int>(SettingsRow::WalkLeft));
}

SettingsRow RowOfAction(Action action) {
  return static_cast<SettingsRow>(static_cast<int>(SettingsRow::WalkLeft) +
                                  static_cast<int>(action));
}

// Rows whose value Left and Right step: the chosen one shows ‹ › round it.
bool Steps(int row) {
  switch (static_cast<SettingsRow>(row)) {
    case SettingsRow::Language:
    case SettingsRow::Sound:
    case SettingsRow::Volume:
    case SettingsRow::FullScreen:
    case SettingsRow::WindowScale:
    case SettingsRow::Scaling:
    case SettingsRow::Hint:
      return true;
    default:
      return false;
  }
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

// The language row's choices in their order: the locale's rule (0), then every language the game
// speaks, in the order of kLanguages.
std::optional<present::Language> NextLanguage(std::optional<present::Language> now, int step) {
  const int32_t at = now ? static_cast<int32_t>(present::LanguageIndex(*now)) + 1 : 0;
  const int32_t next = Cycle(at, step, 0, static_cast<int32_t>(present::kLanguageCount));
  if (next == 0) {
    return std::nullopt;
  }
  return present::kLanguages[static_cast<size_t>(next - 1)].language;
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
  return {kSettingsBox.left + 8, top - 3, kSettingsBox.right - 8, top + kSettingsRowStep - 3};
}

bool SettingsStepDue(int32_t heldFor) {
  constexpr int32_t kFirstRepeat = 12;
  constexpr int32_t kRepeatEvery = 3;
  return heldFor == 0 || (heldFor >= kFirstRepeat && (heldFor - kFirstRepeat) % kRepeatEvery == 0);
}

void SettingsScreen::Open() {
  open_ = true;
  capturing_ = false;
  cursor_ = 0;
  swapped_.reset();
}

void SettingsScreen::Move(int step) {
  if (capturing_) {
    return;
  }
  swapped_.reset();
  cursor_ = Cycle(cursor_, step, 0, kSettingsRows - 1);
}

SettingsScreen::Outcome SettingsScreen::Adjust(Settings& s, int step) {
  if (capturing_) {
    return Outcome::None;
  }
  switch (static_cast<SettingsRow>(cursor_)) {
    case SettingsRow::Language:
      s.language = NextLanguage(s.language, step);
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
  swapped_.reset();
  return Outcome::Changed;
}

SettingsScreen::Outcome SettingsScreen::Choose(Settings& s) { return ChooseStepping(s, 1); }

SettingsScreen::Outcome SettingsScreen::ChooseStepping(Settings& s, int step) {
  if (capturing_) {
    return Outcome::None;
  }
  if (IsKeyRow(cursor_)) {
    swapped_.reset();
    capturing_ = true;
    return Outcome::None;
  }
  switch (static_cast<SettingsRow>(cursor_)) {
    case SettingsRow::ResetKeys:
      swapped_.reset();
      if (s.keys == kClassicKeys) {
        return Outcome::None;
      }
      s.keys = kClassicKeys;
      return Outcome::Changed;
    case SettingsRow::Back:
      Close();
      return Outcome::Closed;
    default:
      return Adjust(s, step);
  }
}

SettingsScreen::Outcome SettingsScreen::Click(Settings& s, int32_t x, int32_t y, int step) {
  if (capturing_) {
    return Outcome::None;
  }
  for (int row = 0; row < kSettingsRows; ++row) {
    if (game::PtInRect(SettingsRowRect(row), {x, y})) {
      cursor_ = row;
      return ChooseStepping(s, step);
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
  const Action action = ActionOfRow(cursor_);
  Bind(s.keys, action, static_cast<uint8_t>(code));
  for (size_t other = 0; other < kActionCount; ++other) {
    if (other != static_cast<size_t>(action) && s.keys[other] != before[other]) {
      swapped_ = Swap{action, static_cast<Action>(other)};
    }
  }
  return s.keys == before ? Outcome::None : Outcome::Changed;
}

std::string SettingsValueText(const SettingsScreen& screen, const Settings& s, int row,
                              present::Language language) {
  auto text = [language](SettingsText t) { return std::string(SettingsString(language, t)); };
  auto onOff = [&text](bool on) { return text(on ? SettingsText::On : SettingsText::Off); };
  switch (static_cast<SettingsRow>(row)) {
    case SettingsRow::Language:
      return s.language ? std::string(present::LanguageOwnName(*s.language))
                        : present::SystemLanguageText(language, screen.SystemLanguage());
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
      if (screen.Capturing() && row == screen.Cursor()) {
        return text(SettingsText::PressKey);
      }
      return KeyLabel(s.keys[static_cast<size_t>(ActionOfRow(row))]);
  }
}

void DrawSettingsGlass(present::Presentation& p) { p.Shade(kSettingsBox); }

void DrawSettingsScreen(present::Presentation& p, const SettingsScreen& screen,
                        const Settings& settings, present::Language language) {
  const std::string_view title = SettingsString(language, SettingsText::Title);
  p.Letter((game::kScreenWidth - p.LetteringSize(title, Lettering::Title).width) / 2, kTitleY,
           title, Lettering::Title);
  for (int row = 0; row < kSettingsRows; ++row) {
    const int32_t y = kSettingsFirstRowY + row * kSettingsRowStep;
    const bool here = row == screen.Cursor();
    if (here) {
      p.DrawGift(kCursorX, y + kCursorDrop);
    }
    p.Letter(kLabelX, y, SettingsString(language, static_cast<SettingsRow>(row)),
             here ? Lettering::Chosen : Lettering::Item);
    std::string value = SettingsValueText(screen, settings, row, language);
    if (here && Steps(row)) {
      value = "\u2039 " + value + " \u203a";
    }
    p.Letter(kValueX, y, value, here ? Lettering::Chosen : Lettering::Value);
  }
  if (const std::optional<SettingsScreen::Swap> swap = screen.Swapped()) {
    const std::string line =
        present::KeysSwappedText(language, SettingsString(language, RowOfAction(swap->action)),
                                 KeyLabel(settings.keys[static_cast<size_t>(swap->action)]),
                                 SettingsString(language, RowOfAction(swap->other)),
                                 KeyLabel(settings.keys[static_cast<size_t>(swap->other)]));
    p.Letter((game::kScreenWidth - p.LetteringSize(line, Lettering::Chosen).width) / 2, kSwapY,
             line, Lettering::Chosen);
  }
  const std::string_view help = SettingsString(language, SettingsText::Help);
  p.Letter((game::kScreenWidth - p.LetteringSize(help, Lettering::Small).width) / 2, kHelpY, help,
           Lettering::Small);
}

}  // namespace shell
