#include "shell/settings_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "present/presentation.h"
#include "present/settings_texts.h"
#include "shell/form1.h"
#include "support/recording_services.h"
#include "tests/present/game_files.h"
#include "tests/shell/form1_fixture.h"

namespace {

using game::InputState;
using game::TimerId;
using shell::Action;
using shell::Setting;
using shelltest::ShellWorld;

int RowOf(Setting setting) { return shell::SettingsRowOf(setting); }
int RowOf(Action action) { return shell::SettingsRowOf(action); }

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
  void GoTo(int row) {
    while (w.form.Screen().Cursor() != row) {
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
  s.GoTo(RowOf(Setting::Sound));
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
  const game::TRect full = shell::SettingsRowRect(RowOf(Setting::FullScreen));
  s.w.form.DXDraw1MouseDown(full.left + 5, full.top + 2);
  EXPECT_TRUE(s.w.form.CurrentSettings().fullScreen);
  EXPECT_EQ(s.w.window.toggles, 1);
  EXPECT_EQ(s.w.form.Screen().Cursor(), RowOf(Setting::FullScreen));
  // Alt+Enter keeps the setting true to the window.
  s.w.form.FormKeyDown(shell::kKeyEnter, true);
  EXPECT_FALSE(s.w.form.CurrentSettings().fullScreen);
  EXPECT_EQ(s.w.window.toggles, 2);
  // Language and window size are the host's: the change is handed over.
  s.GoTo(RowOf(Setting::Language));
  s.Press({game::StateRight});
  EXPECT_EQ(s.changes.back().first.language, present::Language::English);
  EXPECT_EQ(s.w.form.ShownLanguage(), present::Language::English);
  s.GoTo(RowOf(Setting::WindowScale));
  s.Press({game::StateLeft});
  EXPECT_EQ(s.changes.back().first.windowScale, shell::kMaxWindowScale);
}

TEST(SettingsScreen, AKeyRowTakesTheNextBindableKeyAndOnlyThat) {
  SettingsWorld s;
  s.GoTo(RowOf(Action::Jump));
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
  EXPECT_EQ(s.w.form.Screen().Cursor(), RowOf(Action::Jump));
  s.w.devices.keyboard.reset();
  s.w.form.MenuTimerTimer();
  // Esc while waiting keeps the key; Esc again leaves the screen.
  s.Press({game::StateButton2});
  s.w.form.FormKeyDown(shell::kKeyEsc, false);
  EXPECT_FALSE(s.w.form.Screen().Capturing());
  EXPECT_TRUE(s.w.form.Screen().IsOpen());
  EXPECT_EQ(s.w.form.CurrentSettings().keys[2], 'W');
  // The default keys come back in one choice.
  s.GoTo(RowOf(Setting::Keys));
  s.Press({game::StateButton2});
  EXPECT_EQ(s.w.form.CurrentSettings().keys, shell::kClassicKeys);
  EXPECT_EQ(s.w.devices.assigns, shell::kAssigns);
  s.w.form.FormKeyDown(shell::kKeyEsc, false);
  EXPECT_FALSE(s.w.form.Screen().IsOpen());
  EXPECT_TRUE(s.w.On(TimerId::MenuTimer));
}

TEST(SettingsScreen, BackReturnsToTheMenuWhereTheHeldChooseKeyDoesNotChooseAgain) {
  SettingsWorld s;
  s.GoTo(shell::SettingsBackRow());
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

TEST(SettingsScreen, HeldDirectionsRepeatLikeTheMenuCursor) {
  SettingsWorld s;
  s.GoTo(RowOf(Setting::Volume));
  // Held for 19 samples: a step at the press, then 12, 15 and 18 samples after it.
  struct Row {
    InputState direction;
    int samples;
    int32_t volume;  // from 100; past 100 comes 0
  };
  const Row rows[] = {
      {game::StateRight, 1, 0},    // a tap: one step
      {game::StateRight, 12, 0},   // the repeat waits for the twelfth sample after the press
      {game::StateRight, 13, 10},  // and comes with it
      {game::StateRight, 19, 30}, {game::StateLeft, 19, 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.samples) + " samples");
    shell::Settings settings = s.w.form.CurrentSettings();
    settings.volume = 100;
    s.w.form.SetSettings(settings);
    for (int i = 0; i < row.samples; ++i) {
      s.w.devices.keyboard.set(row.direction);
      s.w.form.MenuTimerTimer();
    }
    s.w.devices.keyboard.reset();
    s.w.form.MenuTimerTimer();
    EXPECT_EQ(s.w.form.CurrentSettings().volume, row.volume);
  }
  // Down held on the controller walks the rows the same way.
  const int from = s.w.form.Screen().Cursor();
  for (int i = 0; i < 16; ++i) {
    s.w.devices.joystick.set(game::StateDown);
    s.w.form.MenuTimerTimer();
  }
  s.w.devices.joystick.reset();
  EXPECT_EQ(s.w.form.Screen().Cursor(), from + 3);
}

TEST(SettingsScreen, TheLeftButtonStepsOnAndTheRightOneBack) {
  SettingsWorld s;
  const auto click = [&s](int row, bool secondary) {
    const game::TRect r = shell::SettingsRowRect(row);
    s.w.form.DXDraw1MouseDown(r.left + 40, (r.top + r.bottom) / 2, secondary);
  };
  click(RowOf(Setting::Volume), true);
  EXPECT_EQ(s.w.form.CurrentSettings().volume, 90);
  click(RowOf(Setting::Volume), true);
  EXPECT_EQ(s.w.form.CurrentSettings().volume, 80);
  click(RowOf(Setting::Volume), false);
  EXPECT_EQ(s.w.form.CurrentSettings().volume, 90);
  click(RowOf(Setting::WindowScale), true);
  EXPECT_EQ(s.w.form.CurrentSettings().windowScale, shell::kMaxWindowScale);
  // Rows without a value act as for the left button.
  click(RowOf(Action::Crouch), true);
  EXPECT_TRUE(s.w.form.Screen().Capturing());
  s.w.form.FormKeyDown(shell::kKeyEsc, false);
  click(shell::SettingsBackRow(), true);
  EXPECT_FALSE(s.w.form.Screen().IsOpen());
}

TEST(SettingsScreen, TheLanguageRowStepsFromWhatIsStoredThroughSystemAndEveryLanguage) {
  using present::Language;
  struct Row {
    std::optional<Language> stored;
    int step;
    std::optional<Language> next;
    Language shown;  // the system's language is English here
  };
  const Row rows[] = {
      {std::nullopt, 1, Language::Czech, Language::Czech},
      {Language::Czech, 1, Language::English, Language::English},
      {Language::English, 1, Language::German, Language::German},
      {Language::German, 1, std::nullopt, Language::English},
      {std::nullopt, -1, Language::German, Language::German},
      {Language::German, -1, Language::English, Language::English},
      {Language::English, -1, Language::Czech, Language::Czech},
      {Language::Czech, -1, std::nullopt, Language::English},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(row.stored.value_or(Language{9}))) + " by " +
                 std::to_string(row.step));
    SettingsWorld s;
    s.w.form.SetSystemLanguage(Language::English);
    shell::Settings settings = s.w.form.CurrentSettings();
    settings.language = row.stored;
    s.w.form.SetSettings(settings);
    s.w.form.SetShownLanguage(row.stored.value_or(Language::English));
    s.Press({row.step > 0 ? game::StateRight : game::StateLeft});
    EXPECT_EQ(s.w.form.CurrentSettings().language, row.next);
    EXPECT_EQ(s.w.form.ShownLanguage(), row.shown);
    ASSERT_FALSE(s.changes.empty());
    EXPECT_EQ(s.changes.back().first.language, row.next) << "handed to the host to keep";
  }
  // "System" names what the locale gives, in the language shown.
  SettingsWorld s;
  s.w.form.SetSystemLanguage(Language::English);
  shell::Settings settings = s.w.form.CurrentSettings();
  settings.language.reset();
  EXPECT_EQ(shell::SettingsValueText(s.w.form.Screen(), settings, 0, Language::Czech),
            "podle systému (English)");
  EXPECT_EQ(shell::SettingsValueText(s.w.form.Screen(), settings, 0, Language::English),
            "system (English)");
  EXPECT_EQ(shell::SettingsValueText(s.w.form.Screen(), settings, 0, Language::German),
            "wie System (English)");
  settings.language = Language::Czech;
  EXPECT_EQ(shell::SettingsValueText(s.w.form.Screen(), settings, 0, Language::English), "Čeština");
}

TEST(SettingsScreen, AKeyTakenFromAnotherActionNamesBothUntilTheNextStep) {
  SettingsWorld s;
  s.GoTo(RowOf(Action::Jump));
  s.Press({game::StateButton2});
  s.w.form.FormKeyDown('Z', false);  // the throw key
  s.w.form.MenuTimerTimer();
  EXPECT_EQ(s.w.form.CurrentSettings().keys, (shell::KeyBindings{'H', 'L', 'Z', 'J', 'K'}));
  std::optional<shell::SettingsScreen::Swap> swap = s.w.form.Screen().Swapped();
  ASSERT_TRUE(swap.has_value());
  EXPECT_EQ(swap->action, shell::Action::Jump);
  EXPECT_EQ(swap->other, shell::Action::Throw);
  // A key no other action had swaps nothing.
  s.Press({game::StateButton2});
  s.w.form.FormKeyDown('Q', false);
  s.w.form.MenuTimerTimer();
  EXPECT_FALSE(s.w.form.Screen().Swapped().has_value());
  // The line stays until the cursor moves.
  s.Press({game::StateButton2});
  s.w.form.FormKeyDown('H', false);
  ASSERT_TRUE(s.w.form.Screen().Swapped().has_value());
  EXPECT_EQ(s.w.form.Screen().Swapped()->other, shell::Action::Left);
  s.w.form.MenuTimerTimer();
  EXPECT_TRUE(s.w.form.Screen().Swapped().has_value());
  s.Press({game::StateDown});
  EXPECT_FALSE(s.w.form.Screen().Swapped().has_value());
}

TEST(SettingsScreen, IsDrawnOnDarkGlassWithTheGiftAtItsCursorAndEveryTextInside) {
  using Lettering = present::Presentation::Lettering;
  using present::Language;
  media_fixtures::TempFolder folder;
  game_files::WriteGameFiles(folder);
  game::RecordingServices dialogs;
  present::Presentation p(dialogs, {folder.Root() / "files", false, 32});
  p.ReloadCatalogue(0);
  if (p.TextFont() == nullptr) {
    GTEST_SKIP() << "no font";
  }
  constexpr platform::Rgb kGrey{120, 120, 120};
  for (const present::LanguageInfo& info : present::kLanguages) {
    const Language language = info.language;
    SCOPED_TRACE(info.code);
    shell::SettingsScreen screen;
    screen.Open();
    screen.Move(2);  // the volume row
    shell::Settings settings;
    settings.language.reset();
    p.BackSurface().Fill(kGrey);
    shell::DrawSettingsGlass(p);
    shell::DrawSettingsScreen(p, screen, settings, language);
    // The glass darkens what lies under it and nothing outside it.
    const platform::Rgb glass = p.BackSurface().ReadRgb(shell::kSettingsBox.left + 2, 300);
    EXPECT_LT(glass.r + glass.g + glass.b, 3 * 60);
    EXPECT_EQ(p.BackSurface().ReadRgb(shell::kSettingsBox.left - 1, 300), kGrey);
    EXPECT_EQ(p.BackSurface().ReadRgb(shell::kSettingsBox.right, 300), kGrey);
    // The gift stands beside the cursor's row, and beside no other.
    auto giftBeside = [&p](int row) {
      const game::TRect r = shell::SettingsRowRect(row);
      for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < shell::kSettingsLabelX; ++x) {
          if (p.BackSurface().ReadRgb(x, y) == game_files::kGift) {
            return true;
          }
        }
      }
      return false;
    };
    for (int row = 0; row < shell::SettingsRowCount(); ++row) {
      EXPECT_EQ(giftBeside(row), row == 2) << "row " << row;
    }
    // Every name ends before the values begin, and every value, as the cursor's row shows it
    // with its arrows, ends inside the glass: at their longest in this language.
    shell::SettingsScreen capturing;
    capturing.Open();
    capturing.Move(RowOf(Action::Jump));
    shell::Settings fit = settings;
    fit.scaling = platform::FullscreenScaling::Sharp;
    shell::Settings fill = settings;
    fill.scaling = platform::FullscreenScaling::Fit;
    for (int row = 0; row < shell::SettingsRowCount(); ++row) {
      const std::string_view name = present::Say(language, shell::SettingsRowLabel(row));
      EXPECT_LT(shell::kSettingsLabelX + p.LetteringSize(name, Lettering::Chosen).width,
                shell::kSettingsValueX - 6)
          << name;
      for (const shell::Settings& each : {fit, fill}) {
        const std::string value =
            "\u2039 " + shell::SettingsValueText(screen, each, row, language) + " \u203a";
        EXPECT_LE(shell::kSettingsValueX + p.LetteringSize(value, Lettering::Chosen).width,
                  shell::kSettingsBox.right - 6)
            << value;
      }
    }
    capturing.Choose(settings);
    const std::string waiting =
        shell::SettingsValueText(capturing, settings, RowOf(Action::Jump), language);
    EXPECT_LE(shell::kSettingsValueX + p.LetteringSize(waiting, Lettering::Chosen).width,
              shell::kSettingsBox.right - 6)
        << waiting;
    // The lines under the rows, centred: the help, and the longest swap of two keys.
    const int32_t inside = shell::kSettingsBox.right - shell::kSettingsBox.left - 12;
    const std::string_view help = present::Say(language, present::Text::SettingsHelp);
    EXPECT_LE(p.LetteringSize(help, Lettering::Small).width, inside) << help;
    const std::string swap = present::KeysSwappedText(
        language, present::Say(language, present::Text::ActionWalkRight), "Num 4",
        present::Say(language, present::Text::ActionThrow), "Num 6");
    EXPECT_LE(p.LetteringSize(swap, Lettering::Chosen).width, inside) << swap;
  }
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
    EXPECT_EQ(hints[0],
              "Chůze \u2190/\u2192 (A/D), skok \u2191 (W), přikrčení \u2193 (S), hod mezerník (F), "
              "Esc menu");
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
    s.GoTo(RowOf(Setting::WindowScale));
    s.Press({row.step < 0 ? game::StateLeft : game::StateRight});
    EXPECT_EQ(s.w.form.CurrentSettings().windowScale, row.to)
        << row.from << (row.step < 0 ? " left" : " right");
  }
}
