#pragma once

#include <cstdint>
#include <vector>

#include "game/types.h"
#include "present/language.h"
#include "present/settings_texts.h"
#include "shell/settings.h"

namespace present {
class Presentation;
}

// The settings screen of the main menu: its rows, its cursor, and what a
// choice, a change to the left or right, a click or a pressed key does to the
// settings. It knows nothing of devices; the main window hands it presses.
namespace shell {

// The rows, with their names, are the presentation's list.
using present::kSettingsRows;
using present::SettingsRow;

// Where the screen lies over the menu picture, in surface pixels.
constexpr game::TRect kSettingsBox = {90, 24, 550, 456};
// Top of the first row and the distance between rows.
constexpr int32_t kSettingsFirstRowY = 66;
constexpr int32_t kSettingsRowStep = 24;

// The rectangle of a row, for the cursor's frame and the mouse.
game::TRect SettingsRowRect(int row);

// The window sizes offered: 0 (fit the screen), then every whole multiple up to `largest`, the
// largest that fits the desktop.
std::vector<int32_t> WindowScaleChoices(int32_t largest);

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
  }
  bool IsOpen() const { return open_; }
  int Cursor() const { return cursor_; }
  // A key row waits for the key to give its action.
  bool Capturing() const { return capturing_; }

  // The largest window size the window-size row offers (from the desktop, when the screen opens).
  void SetLargestWindowScale(int32_t largest) { largestScale_ = largest; }

  // The cursor one row up (-1) or down (+1), round the ends.
  void Move(int step);
  // The cursor's row changes its value one step back (-1) or on (+1); rows
  // without a value and key rows do nothing.
  Outcome Adjust(Settings& settings, int step);
  // The cursor's row is chosen: a value steps on, a key row waits for its key,
  // Back closes.
  Outcome Choose(Settings& settings);
  // A click at surface pixel (x, y): a row under it is the cursor's and is
  // chosen.
  Outcome Click(Settings& settings, int32_t x, int32_t y);
  // A key-down (virtual-key code) while a key row waits: a bindable key becomes
  // the action's, Esc leaves the key as it was, anything else is ignored and
  // the row goes on waiting.
  Outcome KeyDown(Settings& settings, uint16_t code);

 private:
  bool open_ = false;
  bool capturing_ = false;
  int cursor_ = 0;
  int32_t largestScale_ = kMaxWindowScale;
};

// Draws the screen over whatever the back surface holds: a box in the game's
// style, the title, one line per row with its value, a frame round the cursor's
// row and the help line.
void DrawSettingsScreen(present::Presentation& presentation, const SettingsScreen& screen,
                        const Settings& settings, present::Language language);

}  // namespace shell
