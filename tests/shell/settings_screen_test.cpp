#include "shell/settings_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/form1.h"
#include "tests/shell/form1_fixture.h"

namespace {

using game::InputState;
using game::TimerId;
using shell::SettingsRow;
using shelltest::ShellWorld;

// A main window in the menu with the settings screen open, recording what it
// hands its host.
struct SettingsWorld {
  SettingsWorld() {
    w.form.onDrawSettings = [this](const shell::SettingsScreen& screen, const shell::Settings&,
                                   present::Language) { drawnAt.push_back(screen.Cursor()); };
    w.form.onSettingsChanged = [this](const shell::Settings& now, const shell::Settings& before) {
      changes.push_back({now, before});
    };
    w.form.onHint = [this](std::string_view text) { hints.emplace_back(text); };
    w.Mode(false, true, false);
    w.form.State().MenuCursorY = 350;  // "Nastavení"
    Press({game::StateButton2});
    EXPECT_TRUE(w.form.Screen().IsOpen());
  }

  // One menu tick with these keyboard states held, then one with nothing held.
  void Press(std::initializer_list<InputState> states, bool controller = false) {
    game::InputStates& device = controller ? w.devices.joystick : w.devices.keyboard;
    for (InputState s : states) {
      device.set(s);
    }
    w.form.MenuTimerTimer();
    device.reset();
    w.form.MenuTimerTimer();
  }
  void GoTo(SettingsRow row) {
    while (w.form.Screen().Cursor() != static_cast<int>(row)) {
      Press({game::StateDown});
    }
  }

  ShellWorld w;
  std::vector<int> drawnAt;
  std::vector<std::pair<shell::Settings, shell::Settings>> changes;
  std::vector<std::string> hints;
};

TEST(SettingsScreen, OpensFromTheMenuWithoutChoosingItsFirstRowAndIsDrawnEachTick) {
  SettingsWorld s;
  EXPECT_EQ(s.w.form.Screen().Cursor(), 0);
  EXPECT_TRUE(s.changes.empty());
  s.drawnAt.clear();
  s.w.ClearLog();
  s.w.form.MenuTimerTimer();
  EXPECT_EQ(s.drawnAt, std::vector<int>{0});
  // The menu's own cursor is not drawn over the screen; the frame is presented.
  const std::vector<std::string> log = s.w.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "present"), 1) << shelltest::Join(log);
  for (const std::string& line : log) {
    EXPECT_EQ(line.find("DrawMenuCursor"), std::string::npos) << line;
  }
}

TEST(SettingsScreen, RowsChangeByKeyboardControllerAndMouseAndApplyAtOnce) {
  SettingsWorld s;
  s.GoTo(SettingsRow::Sound);
  s.Press({game::StateRight});
  ASSERT_EQ(s.changes.size(), 1u);
  EXPECT_FALSE(s.changes[0].first.sound);
  EXPECT_TRUE(s.changes[0].second.sound);
  EXPECT_FALSE(s.w.form.Controls().zvuky);
  // The controller's choose button steps it back on.
  s.Press({game::StateButton1}, true);
  EXPECT_TRUE(s.w.form.Controls().zvuky);
  // Volume steps by ten, round the ends.
  s.Press({game::StateDown}, true);
  s.Press({game::StateRight});
  EXPECT_EQ(s.w.form.CurrentSettings().volume, 0);
  s.Press({game::StateLeft});
  s.Press({game::StateLeft});
  EXPECT_EQ(s.w.form.CurrentSettings().volume, 90);
  // A click chooses the row under it: full screen, which switches the window.
  const game::TRect full = shell::SettingsRowRect(static_cast<int>(SettingsRow::FullScreen));
  s.w.form.DXDraw1MouseDown(full.left + 5, full.top + 2);
  EXPECT_TRUE(s.w.form.CurrentSettings().fullScreen);
  EXPECT_EQ(s.w.window.toggles, 1);
  EXPECT_EQ(s.w.form.Screen().Cursor(), static_cast<int>(SettingsRow::FullScreen));
  // Alt+Enter keeps the setting true to the window.
  s.w.form.FormKeyDown(shell::kKeyEnter, true);
  EXPECT_FALSE(s.w.form.CurrentSettings().fullScreen);
  EXPECT_EQ(s.w.window.toggles, 2);
  // Language and window size are the host's: the change is handed over.
  s.GoTo(SettingsRow::Language);
  s.Press({game::StateRight});
  EXPECT_EQ(s.changes.back().first.language, present::Language::English);
  EXPECT_EQ(s.w.form.ShownLanguage(), present::Language::English);
  s.GoTo(SettingsRow::WindowScale);
  s.Press({game::StateLeft});
  EXPECT_EQ(s.changes.back().first.windowScale, shell::kMaxWindowScale);
}

TEST(SettingsScreen, AKeyRowTakesTheNextBindableKeyAndOnlyThat) {
  SettingsWorld s;
  s.GoTo(SettingsRow::Jump);
  s.Press({game::StateButton2});
  ASSERT_TRUE(s.w.form.Screen().Capturing());
  // Fixed keys are passed over, M mutes nothing while the row waits.
  s.w.form.FormKeyDown(38, false);
  s.w.form.FormKeyDown(shell::kKeyM, false);
  EXPECT_TRUE(s.w.form.Controls().zvuky);
  EXPECT_TRUE(s.w.form.Screen().Capturing());
  EXPECT_TRUE(s.changes.empty());
  // W is down as its key-down comes, and stays down into the next tick.
  s.w.devices.keyboard.set(game::StateUp);
  s.w.form.FormKeyDown('W', false);
  EXPECT_FALSE(s.w.form.Screen().Capturing());
  EXPECT_EQ(s.w.form.CurrentSettings().keys, (shell::KeyBindings{'H', 'L', 'W', 'J', 'Z'}));
  EXPECT_EQ(s.w.devices.assigns[game::StateUp][0], 'W');
  // W, now the jump key, is still down in the next tick: it must not move the
  // cursor.
  s.w.form.MenuTimerTimer();
  EXPECT_EQ(s.w.form.Screen().Cursor(), static_cast<int>(SettingsRow::Jump));
  s.w.devices.keyboard.reset();
  s.w.form.MenuTimerTimer();
  // Esc while waiting keeps the key; Esc again leaves the screen.
  s.Press({game::StateButton2});
  s.w.form.FormKeyDown(shell::kKeyEsc, false);
  EXPECT_FALSE(s.w.form.Screen().Capturing());
  EXPECT_TRUE(s.w.form.Screen().IsOpen());
  EXPECT_EQ(s.w.form.CurrentSettings().keys[2], 'W');
  // The default keys come back in one choice.
  s.GoTo(SettingsRow::ResetKeys);
  s.Press({game::StateButton2});
  EXPECT_EQ(s.w.form.CurrentSettings().keys, shell::kClassicKeys);
  EXPECT_EQ(s.w.devices.assigns, shell::kAssigns);
  s.w.form.FormKeyDown(shell::kKeyEsc, false);
  EXPECT_FALSE(s.w.form.Screen().IsOpen());
  EXPECT_TRUE(s.w.On(TimerId::MenuTimer));
}

TEST(SettingsScreen, BackReturnsToTheMenuWhereTheHeldChooseKeyDoesNotChooseAgain) {
  SettingsWorld s;
  s.GoTo(SettingsRow::Back);
  s.w.devices.keyboard.set(game::StateButton2);
  s.w.form.MenuTimerTimer();
  EXPECT_FALSE(s.w.form.Screen().IsOpen());
  s.w.form.MenuTimerTimer();
  s.w.form.MenuTimerTimer();
  EXPECT_FALSE(s.w.form.Screen().IsOpen()) << "the held key chose Nastavení again";
  EXPECT_EQ(s.w.form.State().MenuCursorY, 350);
  // Space does not start play from under the screen.
  s.w.devices.keyboard.reset();
  s.w.form.MenuTimerTimer();
  s.Press({game::StateButton2});
  ASSERT_TRUE(s.w.form.Screen().IsOpen());
  s.w.form.FormKeyDown(shell::kKeySpace, false);
  EXPECT_TRUE(s.w.On(TimerId::MenuTimer));
  EXPECT_FALSE(s.w.On(TimerId::DXTimer1));
}

TEST(ControlsHint, ShowsOnceOnLevelZeroWithThePlayersKeysUntilTheFirstMove) {
  struct Row {
    const char* name;
    bool hint;
    uint8_t level;
    size_t shown;
  };
  const Row rows[] = {
      {"on, level 0", true, 0, 1},
      {"off", false, 0, 0},
      {"on, level 2", true, 2, 0},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    std::vector<std::string> hints;
    w.form.onHint = [&hints](std::string_view text) { hints.emplace_back(text); };
    shell::Settings settings;
    settings.hint = row.hint;
    settings.keys = {'A', 'D', 'W', 'S', 'F'};
    w.form.SetSettings(settings);
    w.form.State().Level = row.level;
    w.Mode(true, false, false);
    w.form.GameTick();
    w.form.GameTick();
    ASSERT_EQ(hints.size(), row.shown) << row.name;
    if (row.shown == 0) {
      continue;
    }
    EXPECT_EQ(hints[0], "Chůze A / D, skok W, přikrčení S, hod F, Esc menu");
    // The first sample of play with a move in it takes it away, once.
    game::InputStates keyboard, joystick;
    w.devices.joystick.set(game::StateLeft);
    w.form.Ctx().input.UpdateInput(keyboard, joystick);
    w.form.Ctx().input.UpdateInput(keyboard, joystick);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[1], "");
    // Back in the menu and in play again: not shown a second time.
    w.form.FormKeyDown(shell::kKeyEsc, false);
    w.form.FormKeyDown(shell::kKeySpace, false);
    w.form.GameTick();
    EXPECT_EQ(hints.size(), 2u) << row.name;
  }
}

}  // namespace

TEST(SettingsScreen, TheWindowSizesOfferedAreFitAndTheMultiplesTheDesktopHasRoomFor) {
  EXPECT_EQ(shell::WindowScaleChoices(3), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(shell::WindowScaleChoices(1), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(shell::WindowScaleChoices(0), (std::vector<int32_t>{0, 1})) << "1 is always offered";
  // A desktop with room for twice the picture. 8 was kept from a larger one.
  struct Row {
    int32_t from;
    int step;
    int32_t to;
  };
  const Row rows[] = {
      {0, -1, 2}, {2, 1, 0}, {0, 1, 1}, {1, -1, 0}, {8, 1, 0}, {8, -1, 2},
  };
  for (const Row& row : rows) {
    SettingsWorld s;
    s.w.window.largest = 2;
    s.w.form.FormKeyDown(shell::kKeyEsc, false);  // the screen reads the desktop as it opens
    s.Press({game::StateButton2});
    ASSERT_TRUE(s.w.form.Screen().IsOpen());
    shell::Settings settings = s.w.form.CurrentSettings();
    settings.windowScale = row.from;
    s.w.form.SetSettings(settings);
    s.GoTo(SettingsRow::WindowScale);
    s.Press({row.step < 0 ? game::StateLeft : game::StateRight});
    EXPECT_EQ(s.w.form.CurrentSettings().windowScale, row.to)
        << row.from << (row.step < 0 ? " left" : " right");
  }
}
