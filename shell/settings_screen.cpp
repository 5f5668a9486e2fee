/*
 * Turns the table of settings into a column of rows, and presses and clicks into changes of the
 * caller's Settings. The row list is built once and the rest looks rows up by index, so labels,
 * click rectangles, cursor and drawing agree. Choose and Click both go through ChooseStepping,
 * which branches on the row's kind and hands value rows to Adjust. Choosing a key row starts a
 * capture, which blocks moves, steps and clicks until KeyDown takes a bindable key or Esc, or the
 * screen is closed or opened anew. Drawing changes neither the screen nor the settings.
 */
#include "shell/settings_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "present/presentation.h"
#include "present/settings_texts.h"
#include "shell/host.h"

namespace shell {
namespace {

using Lettering = present::Presentation::Lettering;

constexpr int32_t kCursorX = kSettingsBox.left + 16;  // the gift
constexpr int32_t kLabelX = kSettingsLabelX;
constexpr int32_t kValueX = kSettingsValueX;
constexpr int32_t kTitleY = kSettingsBox.top + 8;
// With 14 rows the last one's letters start at 62 + 13 * 24 = 374 and its rectangle ends at 395,
// just above this line. One more row would end at 419 and run into it.
constexpr int32_t kSwapY = 410;
constexpr int32_t kHelpY = kSettingsBox.bottom - 26;
// The gift is 19 pixels high; the rows' letters about 18.
constexpr int32_t kCursorDrop = -1;

std::string_view Named(present::Language language, Action action) {
  return present::Say(language, kActions[static_cast<size_t>(action)].label);
}

const SettingsRow& RowAt(int row) { return SettingsRows()[static_cast<size_t>(row)]; }

// Rows whose value Left and Right step: the chosen one shows ‹ › round it.
bool Steps(int row) {
  // The kind is tested first, which rules out the key rows; a null step pointer counts as false.
  return RowAt(row).kind == SettingsRow::Kind::Value && AboutSetting(RowAt(row).setting).step;
}

// Compares the action only for key rows, and the setting for every kind but Back, because the
// remaining fields hold placeholders. Without a match the answer is row 0.
int FindRow(SettingsRow::Kind kind, Setting setting, Action action) {
  const std::vector<SettingsRow>& rows = SettingsRows();
  for (size_t row = 0; row < rows.size(); ++row) {
    const SettingsRow& r = rows[row];
    if (r.kind == kind && (kind != SettingsRow::Kind::Key || r.action == action) &&
        (kind == SettingsRow::Kind::Back || r.setting == setting)) {
      return static_cast<int>(row);
    }
  }
  return 0;
}

}  // namespace

const std::vector<SettingsRow>& SettingsRows() {
  // Built on the first call and kept until the program ends, so references to the list and its
  // rows stay valid.
  static const std::vector<SettingsRow> rows = [] {
    std::vector<SettingsRow> made;
    for (const SettingInfo& info : kSettings) {
      if (info.setting == Setting::Keys) {
        for (const ActionInfo& action : kActions) {
          made.push_back({SettingsRow::Kind::Key, info.setting, action.action});
        }
        // Action{} equals Action::Left, so a row's action means something only once its kind is
        // known to be Key.
        made.push_back({SettingsRow::Kind::ResetKeys, info.setting, Action{}});
      } else {
        made.push_back({SettingsRow::Kind::Value, info.setting, Action{}});
      }
    }
    made.push_back({SettingsRow::Kind::Back, Setting{}, Action{}});
    return made;
  }();
  return rows;
}

int SettingsRowCount() { return static_cast<int>(SettingsRows().size()); }

int SettingsRowOf(Setting setting) {
  return FindRow(setting == Setting::Keys ? SettingsRow::Kind::ResetKeys : SettingsRow::Kind::Value,
                 setting, Action{});
}

int SettingsRowOf(Action action) { return FindRow(SettingsRow::Kind::Key, Setting::Keys, action); }

int SettingsBackRow() { return SettingsRowCount() - 1; }

present::Text SettingsRowLabel(int row) {
  const SettingsRow& r = RowAt(row);
  switch (r.kind) {
    case SettingsRow::Kind::Key:
      return kActions[static_cast<size_t>(r.action)].label;
    case SettingsRow::Kind::Back:
      return present::Text::SettingsBack;
    default:
      return AboutSetting(r.setting).label;
  }
}

game::TRect SettingsRowRect(int row) {
  const int32_t top = kSettingsFirstRowY + row * kSettingsRowStep;
  // Neighbouring rectangles meet without a gap: row 0 spans y 59 to 83 and row 1 starts at 83.
  return {kSettingsBox.left + 8, top - 3, kSettingsBox.right - 8, top + kSettingsRowStep - 3};
}

bool SettingsStepDue(int32_t heldFor) {
  constexpr int32_t kFirstRepeat = 12;
  constexpr int32_t kRepeatEvery = 3;
  // Counts of 0, 12, 15 and 18 step; 1 to 11, 13 and 14 do not.
  return heldFor == 0 || (heldFor >= kFirstRepeat && (heldFor - kFirstRepeat) % kRepeatEvery == 0);
}

void SettingsScreen::Open() {
  open_ = true;
  capturing_ = false;
  cursor_ = 0;
  swapped_.reset();
}

void SettingsScreen::Move(int step) {
  // The cursor has to stay put during a capture, since KeyDown takes the action from the cursor's
  // row.
  if (capturing_) {
    return;
  }
  swapped_.reset();
  const int count = SettingsRowCount();
  // The remainder of a negative number is negative in C++, hence the added count: from row 0 of
  // 14, a step of -1 gives (-1 + 14) % 14 = 13.
  cursor_ = ((cursor_ + step) % count + count) % count;
}

SettingsScreen::Outcome SettingsScreen::Adjust(Settings& s, int step) {
  if (capturing_ || !Steps(cursor_)) {
    return Outcome::None;
  }
  AboutSetting(RowAt(cursor_).setting).step(s, step, Context());
  swapped_.reset();
  return Outcome::Changed;
}

SettingContext SettingsScreen::Context() const { return {system_, largestScale_}; }

SettingsScreen::Outcome SettingsScreen::Choose(Settings& s) { return ChooseStepping(s, 1); }

SettingsScreen::Outcome SettingsScreen::ChooseStepping(Settings& s, int step) {
  if (capturing_) {
    return Outcome::None;
  }
  switch (RowAt(cursor_).kind) {
    case SettingsRow::Kind::Key:
      // Forgets an earlier exchange now, because KeyDown sets swapped_ only when a new one
      // happens.
      swapped_.reset();
      capturing_ = true;
      return Outcome::None;
    case SettingsRow::Kind::ResetKeys:
      swapped_.reset();
      // Keys that are already the classic ones count as no change.
      if (s.keys == kClassicKeys) {
        return Outcome::None;
      }
      s.keys = kClassicKeys;
      return Outcome::Changed;
    case SettingsRow::Kind::Back:
      Close();
      return Outcome::Closed;
    case SettingsRow::Kind::Value:
      break;
  }
  return Adjust(s, step);
}

SettingsScreen::Outcome SettingsScreen::Click(Settings& s, int32_t x, int32_t y, int step) {
  if (capturing_) {
    return Outcome::None;
  }
  // The first row holding the point wins; a click outside them all leaves the cursor and the swap
  // message alone.
  for (int row = 0; row < SettingsRowCount(); ++row) {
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
  // The range is checked before the cast, which would otherwise cut 0x148 down to 0x48, the code
  // of H.
  if (code > 255 || !Bindable(static_cast<uint8_t>(code))) {
    return Outcome::None;
  }
  capturing_ = false;
  // Bind does not tell whether it exchanged keys, so the old bindings are kept for comparison.
  // With Left on H and Right on L, giving L to Left puts Right on H, and the loop finds Right as
  // the other action. Pressing the key the action already has changes nothing and gives None.
  const KeyBindings before = s.keys;
  const Action action = RowAt(cursor_).action;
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
  const SettingsRow& r = RowAt(row);
  switch (r.kind) {
    case SettingsRow::Kind::Value:
      return AboutSetting(r.setting).show(s, language, screen.Context());
    case SettingsRow::Kind::Key:
      if (screen.Capturing() && row == screen.Cursor()) {
        return std::string(present::Say(language, present::Text::PressAKey));
      }
      return KeyLabel(s.keys[static_cast<size_t>(r.action)]);
    default:
      return {};
  }
}

void DrawSettingsGlass(present::Presentation& p) { p.Shade(kSettingsBox); }

void DrawSettingsScreen(present::Presentation& p, const SettingsScreen& screen,
                        const Settings& settings, present::Language language) {
  const std::string_view title = present::Say(language, present::Text::SettingsTitle);
  p.Letter((game::kScreenWidth - p.LetteringSize(title, Lettering::Title).width) / 2, kTitleY,
           title, Lettering::Title);
  for (int row = 0; row < SettingsRowCount(); ++row) {
    const int32_t y = kSettingsFirstRowY + row * kSettingsRowStep;
    const bool here = row == screen.Cursor();
    if (here) {
      p.DrawGift(kCursorX, y + kCursorDrop);
    }
    p.Letter(kLabelX, y, present::Say(language, SettingsRowLabel(row)),
             here ? Lettering::Chosen : Lettering::Item);
    std::string value = SettingsValueText(screen, settings, row, language);
    if (here && Steps(row)) {
      value = "\u2039 " + value + " \u203a";
    }
    p.Letter(kValueX, y, value, here ? Lettering::Chosen : Lettering::Value);
  }
  // The keys are read from the settings being drawn, so the line names what each action has after
  // the exchange.
  if (const std::optional<SettingsScreen::Swap> swap = screen.Swapped()) {
    const std::string line = present::KeysSwappedText(
        language, Named(language, swap->action),
        KeyLabel(settings.keys[static_cast<size_t>(swap->action)]), Named(language, swap->other),
        KeyLabel(settings.keys[static_cast<size_t>(swap->other)]));
    p.Letter((game::kScreenWidth - p.LetteringSize(line, Lettering::Chosen).width) / 2, kSwapY,
             line, Lettering::Chosen);
  }
  const std::string_view help = present::Say(language, present::Text::SettingsHelp);
  p.Letter((game::kScreenWidth - p.LetteringSize(help, Lettering::Small).width) / 2, kHelpY, help,
           Lettering::Small);
}

}  // namespace shell
