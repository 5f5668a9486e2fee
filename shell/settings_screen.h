#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/types.h"
#include "present/language.h"
#include "present/text_catalogue.h"
#include "shell/settings.h"

namespace present {
class Presentation;
}

// The settings screen of the main menu: its rows, its cursor, and what a
// choice, a change to the left or right, a click or a pressed key does to the
// settings. It knows nothing of devices; the main window hands it presses.
namespace shell {

// A row of the screen: a setting's value, an action's key, the reset of the keys, or Back.
struct SettingsRow {
  enum class Kind : uint8_t { Value, Key, ResetKeys, Back };
  Kind kind;
  Setting setting;  // of a value; Keys for the key rows and their reset
  Action action;    // of a key row
};

// The rows in their order, made from kSettings: each setting's value, for the keys a row per
// action and then the one that resets them; Back last.
const std::vector<SettingsRow>& SettingsRows();
int SettingsRowCount();
// The row of a setting (for the keys, their reset) and of an action's key.
int SettingsRowOf(Setting setting);
int SettingsRowOf(Action action);
int SettingsBackRow();
// The row's name as the screen shows it.
present::Text SettingsRowLabel(int row);

// The glass the screen lies on over the moving menu, in surface pixels.
constexpr game::TRect kSettingsBox = {56, 10, 584, 472};
// Top of the first row's letters and the distance between rows.
constexpr int32_t kSettingsFirstRowY = 62;
constexpr int32_t kSettingsRowStep = 24;
// Where the rows' names and values begin.
constexpr int32_t kSettingsLabelX = kSettingsBox.left + 46;
constexpr int32_t kSettingsValueX = 346;

// The rectangle of a row, for the mouse.
game::TRect SettingsRowRect(int row);

// Whether a direction held for `heldFor` samples (PressEdges::HeldFor) steps
// the screen in this sample: at the press, then as the menu cursor repeats,
// 12 samples (300 ms) after it and every third sample from there.
bool SettingsStepDue(int32_t heldFor);

class SettingsScreen {
 public:
  enum class Outcome : uint8_t {
    None,     // nothing changed
    Changed,  // the settings changed
    Closed,   // back to the menu
  };

  // Opens on the first row.
  void Open();
  void Close() {
    open_ = false;
    capturing_ = false;
    swapped_.reset();
  }
  bool IsOpen() const { return open_; }
  int Cursor() const { return cursor_; }
  // A key row waits for the key to give its action.
  bool Capturing() const { return capturing_; }
  // The language the language row's "system" stands for: the locale's (or
  // the command line's), which the host works out.
  void SetSystemLanguage(present::Language language) { system_ = language; }
  present::Language SystemLanguage() const { return system_; }
  // After a key was taken from another action: the action that got the key
  // and the one that got its old key in exchange, until the next step.
  struct Swap {
    Action action;
    Action other;
  };
  std::optional<Swap> Swapped() const { return swapped_; }

  // The largest window size the window-size row offers (from the desktop, when the screen opens).
  void SetLargestWindowScale(int32_t largest) { largestScale_ = largest; }
  // What the values' texts and steps read besides the settings.
  SettingContext Context() const;

  // The cursor one row up (-1) or down (+1), round the ends.
  void Move(int step);
  // The cursor's row changes its value one step back (-1) or on (+1); rows
  // without a value and key rows do nothing.
  Outcome Adjust(Settings& settings, int step);
  // The cursor's row is chosen: a value steps on, a key row waits for its key,
  // Back closes.
  Outcome Choose(Settings& settings);
  // A click at surface pixel (x, y): the row under it becomes the cursor's and
  // is chosen, except that a value steps by `step` (the right button's -1
  // steps back).
  Outcome Click(Settings& settings, int32_t x, int32_t y, int step = 1);
  // A key-down (virtual-key code) while a key row waits: a bindable key becomes
  // the action's, Esc leaves the key as it was, anything else is ignored and
  // the row goes on waiting.
  Outcome KeyDown(Settings& settings, uint16_t code);

 private:
  Outcome ChooseStepping(Settings& settings, int step);

  bool open_ = false;
  bool capturing_ = false;
  int cursor_ = 0;
  present::Language system_ = present::Language::Czech;
  std::optional<Swap> swapped_;
  int32_t largestScale_ = kMaxWindowScale;
};

// The value a row shows: "zapnuto", "80 %", "H"; empty for rows without one.
std::string SettingsValueText(const SettingsScreen& screen, const Settings& settings, int row,
                              present::Language language);

// The screen's dark glass over the menu picture; the menu's snow and lens are
// drawn over it, and the screen itself last.
void DrawSettingsGlass(present::Presentation& presentation);

// Draws the screen over the menu frame the back surface holds, in the menu
// picture's style: its lettering and colours, the gift as the cursor.
void DrawSettingsScreen(present::Presentation& presentation, const SettingsScreen& screen,
                        const Settings& settings, present::Language language);

}  // namespace shell
