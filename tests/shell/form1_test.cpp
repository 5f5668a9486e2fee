/*
 * Drives the main window through its public handlers and checks the ordered log of calls it makes,
 * the timers left running and its state. A test sets up a ShellWorld, fills the fake keyboard and
 * controller, then sends a key event, a mouse call or a tick. The device sets count when the form
 * samples them, while key events act at once, and several tests depend on the order of the two.
 * Tables run their rows in fresh worlds, so no press or hold carries over from one row to the
 * next.
 */
#include "shell/form1.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "form1_fixture.h"

namespace {

using game::TimerId;
using shelltest::Join;
using shelltest::ShellWorld;
using Lines = std::vector<std::string>;

// ---- Start-up ----

TEST(FormCreate, RunsTheStartUpStepsInOrderAndEndsInTheMenu) {
  // The whole log is compared as one list, so a step that is added, dropped or moved fails the
  // test even if the final state is right.
  ShellWorld w;
  w.form.FormCreate(1234);
  // The level build switched to the game tick; step 7 puts the program in the menu, and the
  // second layout read sees BirdCount 9 (ten birds).
  EXPECT_EQ(w.Log(), (Lines{"op CREATELEVEL 0 MenuStart=0 LevelCounter=0", "timer DXTimer1 on",
                            "timer MenuTimer off", "op NactiSouradnice", "timer DXTimer1 off",
                            "timer MenuTimer on", "op LoadLevel 0 BirdCount=9"}))
      << Join(w.Log());
  const game::GameState& s = w.form.State();
  EXPECT_EQ(s.BirdCount, 9);
  EXPECT_EQ(s.Health, 100);
  EXPECT_EQ(s.PlayerX, 25);
  EXPECT_EQ(s.PlayerY, 415);
  EXPECT_EQ(s.PlayerSprite, "maincharPrava");
  EXPECT_EQ(s.CloudX, 480);
  EXPECT_EQ(s.JumpLength, 10);
  EXPECT_DOUBLE_EQ(s.VerticalSpeed, 2.85);
  EXPECT_EQ(s.ScreenRect, (game::TRect{0, 0, 640, 480}));
  EXPECT_EQ(s.StartPad, (game::TRect{15, 460, 58, 480}));
  EXPECT_EQ(s.FinishPad, (game::TRect{2725, 445, 2800, 465}));
  EXPECT_EQ(s.MenuItemRects[0], (game::TRect{200, 139, 443, 175}));
  EXPECT_EQ(s.MenuItemRects[5], (game::TRect{275, 412, 364, 456}));
  // The row of the first item. The items lie 50 apart, so the last one, quit, is at 150 + 50 * 5 =
  // 400.
  EXPECT_EQ(s.MenuCursorY, 150);
}

TEST(FormCreate, SeedsTheGeneratorWithTheHostsValue) {
  ShellWorld a;
  ShellWorld b;
  a.form.FormCreate(77);
  b.form.FormCreate(78);
  // The form's first number after FormCreate must equal the first one of a fresh generator with
  // the same seed. Start-up may therefore draw nothing from it here, and the seed must arrive
  // unchanged.
  game::Random expected(77);
  const int32_t first = a.form.RandomGenerator()(1'000'000);
  EXPECT_EQ(first, expected(1'000'000));
  EXPECT_NE(first, b.form.RandomGenerator()(1'000'000));
}

// ---- Key handler ----

enum class Mode { Menu, Play, Summary, GameOver };

// One key event and what it must leave behind. The last two fields give the timers' state after
// the key, not a change: Enter in play has gameTickAfter true because the game was already
// running.
struct KeyRow {
  const char* name;
  Mode mode;
  uint16_t key;
  bool alt;
  bool rebuilds;  // CREATELEVEL(Level)
  bool toggles;   // ScreenMode
  bool gameTickAfter;
  bool menuTickAfter;
};

// Level 3 makes a rebuild recognisable in the log as CREATELEVEL 3. Summary and GameOver get the
// same Mode flags; LevelDone or Dead alone tells them apart, and that decides whether Enter
// rebuilds.
void EnterMode(ShellWorld& w, Mode mode) {
  game::GameState& s = w.form.State();
  s.Level = 3;
  switch (mode) {
    case Mode::Menu:
      w.Mode(false, true, false);
      break;
    case Mode::Play:
      w.Mode(true, false, false);
      break;
    case Mode::Summary:
      w.Mode(false, false, true);
      s.LevelDone = true;
      break;
    case Mode::GameOver:
      w.Mode(false, false, true);
      s.Dead = true;
      break;
  }
}

// Plain Enter acts in the summary alone. Alt+Enter toggles the screen in all four modes and in the
// summary rebuilds as well, so Alt does not hide the key's own action. Alt makes no difference to
// Space in the menu or Esc in play.
TEST(FormKeyDown, ActsByKeyAltAndMode) {
  // Rebuilding through the stand-in switches to play, as the real level build does.
  const KeyRow rows[] = {
      {"Enter in the summary", Mode::Summary, 13, false, true, false, true, false},
      {"Enter in game over", Mode::GameOver, 13, false, false, false, false, false},
      {"Enter in play", Mode::Play, 13, false, false, false, true, false},
      {"Enter in the menu", Mode::Menu, 13, false, false, false, false, true},
      {"Alt+Enter in the summary", Mode::Summary, 13, true, true, true, true, false},
      {"Alt+Enter in game over", Mode::GameOver, 13, true, false, true, false, false},
      {"Alt+Enter in play", Mode::Play, 13, true, false, true, true, false},
      {"Alt+Enter in the menu", Mode::Menu, 13, true, false, true, false, true},
      {"Esc in play", Mode::Play, 27, false, false, false, false, true},
      {"Esc in the menu", Mode::Menu, 27, false, false, false, false, true},
      {"Esc in the summary", Mode::Summary, 27, false, false, false, false, false},
      {"Esc in game over", Mode::GameOver, 27, false, false, false, false, false},
      {"Space in the menu", Mode::Menu, 32, false, false, false, true, false},
      {"Space in play", Mode::Play, 32, false, false, false, true, false},
      {"Space in the summary", Mode::Summary, 32, false, false, false, false, false},
      {"Alt+Space in the menu", Mode::Menu, 32, true, false, false, true, false},
      {"Alt+Esc in play", Mode::Play, 27, true, false, false, false, true},
      {"F2 in play", Mode::Play, 113, false, false, false, true, false},
      {"X in the menu", Mode::Menu, 88, true, false, false, false, true},
  };
  for (const KeyRow& row : rows) {
    ShellWorld w;
    EnterMode(w, row.mode);
    w.form.FormKeyDown(row.key, row.alt);
    const Lines log = w.Log();
    // The whole line is matched, so building another level, or building with MenuStart or
    // LevelCounter not 0, counts as no rebuild and fails the summary rows.
    const bool rebuilt = std::find(log.begin(), log.end(),
                                   "op CREATELEVEL 3 MenuStart=0 LevelCounter=0") != log.end();
    EXPECT_EQ(rebuilt, row.rebuilds) << row.name << "\n" << Join(log);
    EXPECT_EQ(w.window.toggles, row.toggles ? 1 : 0) << row.name;
    EXPECT_EQ(w.On(TimerId::DXTimer1), row.gameTickAfter) << row.name << "\n" << Join(log);
    EXPECT_EQ(w.On(TimerId::MenuTimer), row.menuTickAfter) << row.name << "\n" << Join(log);
    if (row.rebuilds && row.toggles) {
      ASSERT_GE(log.size(), 2u) << row.name;
      EXPECT_EQ(log.back(), "window toggle") << row.name << ": the rebuild comes first";
    }
  }
}

TEST(FormKeyDown, MSwitchesTheSoundInTheMenuAndInPlayAndNothingElse) {
  // Two presses take zvuky off and on again, which shows that the key flips it and that it starts
  // out true. The empty log shows that the switch itself makes no sound and touches no timer.
  for (Mode mode : {Mode::Menu, Mode::Play, Mode::Summary}) {
    ShellWorld w;
    EnterMode(w, mode);
    const bool game = w.On(TimerId::DXTimer1);
    const bool menu = w.On(TimerId::MenuTimer);
    w.ClearLog();
    w.form.FormKeyDown(shell::kKeyM, false);
    EXPECT_FALSE(w.form.Controls().zvuky);
    w.form.FormKeyDown(shell::kKeyM, false);
    EXPECT_TRUE(w.form.Controls().zvuky);
    EXPECT_TRUE(w.Log().empty()) << Join(w.Log());
    EXPECT_EQ(w.On(TimerId::DXTimer1), game);
    EXPECT_EQ(w.On(TimerId::MenuTimer), menu);
  }
}

TEST(FormKeyDown, EscThenSpaceResumesPlayWithNothingRebuilt) {
  ShellWorld w;
  EnterMode(w, Mode::Play);
  // Start-up puts the player at 25, so a rebuild on the way through the menu would lose this
  // value.
  w.form.State().PlayerX = 333;
  w.form.FormKeyDown(27, false);
  w.form.FormKeyDown(32, false);
  EXPECT_EQ(w.Log(), (Lines{"timer DXTimer1 off", "timer MenuTimer on", "timer MenuTimer off",
                            "timer DXTimer1 on"}));
  EXPECT_EQ(w.form.State().PlayerX, 333);
}

// ---- Mouse readout ----

TEST(DXDraw1MouseMove, WritesWorldXAndYIntoTheHiddenReadout) {
  // World x is the pointer's x plus ScrollX: 1200 + 639 = 1839. The last row goes one past the
  // largest int32_t, where a plain signed addition would be undefined behaviour, so the sum has to
  // be made in a way that wraps.
  struct Row {
    int32_t scrollX, x, y;
    const char* text;
  };
  const Row rows[] = {
      {0, 0, 0, "Xsveta := 0 ; Y := 0"},
      {1200, 639, 479, "Xsveta := 1839 ; Y := 479"},
      {2147483647, 1, -3, "Xsveta := -2147483648 ; Y := -3"},  // wraps, no overflow
  };
  for (const Row& row : rows) {
    ShellWorld w;
    w.form.State().ScrollX = row.scrollX;
    w.form.DXDraw1MouseMove(row.x, row.y);
    EXPECT_EQ(w.form.Controls().Edit1, row.text);
    // The same call also stores the pointer, and the menu tick later draws its lens there.
    EXPECT_EQ(w.form.Pointer(), (game::TPoint{row.x, row.y}));
    EXPECT_TRUE(w.Log().empty()) << "moving the mouse changes only the readout";
  }
}

// ---- Menu cursor ----

// Cursor rows after each of `calls` step calls from (cursor, delay).
std::vector<int32_t> Steps(bool up, int32_t cursor, uint8_t delay, int calls) {
  ShellWorld w;
  w.form.State().MenuCursorY = cursor;
  // MenuDelay lets one call in three move the cursor. Starting at 1 the first call moves, at 0 the
  // second and at 2 the third. Going up from 150 with delay 0, the rows are 150, 400, 400, 400,
  // 350.
  w.form.State().MenuDelay = delay;
  std::vector<int32_t> rows;
  for (int i = 0; i < calls; ++i) {
    if (up) {
      w.form.PohybVMenuNahoru();
    } else {
      w.form.PohybVMenuDolu();
    }
    rows.push_back(w.form.State().MenuCursorY);
  }
  return rows;
}

// Rows run from 150 to 400, and a step past either end lands on the other. The expected lists name
// the row after each call, so they also fix the calls in which nothing may move.
TEST(MenuCursor, MovesOnceInThreeCallsAndWrapsAround) {
  struct Row {
    const char* name;
    bool up;
    int32_t cursor;
    uint8_t delay;
    std::vector<int32_t> expected;
  };
  const Row rows[] = {
      {"up from the first item wraps to quit",
       true,
       150,
       0,
       {150, 400, 400, 400, 350, 350, 350, 300}},
      {"down from quit wraps to continue", false, 400, 0, {400, 150, 150, 150, 200, 200, 200}},
      {"down through the whole list",
       false,
       150,
       1,
       {200, 200, 200, 250, 250, 250, 300, 300, 300, 350, 350, 350, 400, 400, 400, 150}},
      {"a divider left at 2 moves at the third call", true, 300, 2, {300, 300, 250}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Steps(row.up, row.cursor, row.delay, static_cast<int>(row.expected.size())),
              row.expected)
        << row.name;
  }
}

TEST(MenuCursor, PlaysDopadAtEveryMoveWhateverTheSoundSwitch) {
  ShellWorld w;
  w.form.Controls().zvuky = false;
  // Six calls are two full rounds of the divider, so exactly two of them move and make the sound,
  // wherever the divider starts.
  for (int i = 0; i < 6; ++i) {
    w.form.PohybVMenuDolu();
  }
  EXPECT_EQ(w.services.Lines("sound"), (Lines{"sound Dopad", "sound Dopad"}));
}

// ---- Menu tick ----

TEST(MenuTimerTimer, DrawsSamplesMovesAndPresentsInOrder) {
  ShellWorld w;
  w.form.DXDraw1MouseMove(12, 34);
  w.form.State().MenuDelay = 1;
  // Down is newly pressed in this tick, so the cursor moves at once from 150 to 200. The log shows
  // it drawn at 200, while Edit2 was written before the move and still holds 150.
  w.devices.keyboard.set(game::StateDown);
  w.form.MenuTimerTimer();
  // The snow's flakes, one line each, come as one block after the menu picture.
  Lines log;
  // A flake line becomes one "draw snow" unless that is already the last entry, so a run of flakes
  // folds into a single line. Flakes split by some other drawing would give a second entry and
  // fail the comparison.
  for (const std::string& line : w.Log()) {
    if (!line.starts_with("draw flake ")) {
      log.push_back(line);
    } else if (log.empty() || log.back() != "draw snow") {
      log.push_back("draw snow");
    }
  }
  EXPECT_EQ(log, (Lines{"clear", "draw menu", "draw snow", "draw lens 12,34", "sound Dopad",
                        "draw cursor 200", "present"}))
      << Join(w.Log());
  // Folding hides how many flakes were drawn, so their number is checked separately.
  EXPECT_EQ(w.services.Lines("draw flake").size(), static_cast<size_t>(game::kFlakeSlots));
  EXPECT_EQ(w.form.Controls().Edit2, "150") << "the row before this tick's move";
  EXPECT_EQ(w.devices.samples, 1);
}

// Lets a table row or a call name its held buttons in one expression. An empty list gives a set
// with nothing held.
game::InputStates Set(std::initializer_list<game::InputState> states) {
  game::InputStates s;
  for (auto st : states) {
    s.set(st);
  }
  return s;
}

TEST(MenuTimerTimer, KeyboardAndControllerActEachOncePerPress) {
  // Three ticks are well inside the 12 that pass before a repeat, so a held direction gives one
  // step per device. Both up takes 300 to 200, while up on one and down on the other ends at 300
  // again.
  struct Row {
    const char* name;
    game::InputStates keyboard, joystick;
    int32_t cursorAfter3Ticks;
    size_t choices;  // SaveGame calls, cursor on the save item, held for three ticks
  };
  const Row rows[] = {
      {"keyboard up alone", Set({game::StateUp}), {}, 250, 0},
      {"both up: a step each", Set({game::StateUp}), Set({game::StateUp}), 200, 0},
      {"keyboard up, controller down", Set({game::StateUp}), Set({game::StateDown}), 300, 0},
      {"keyboard X chooses once", Set({game::StateButton2}), {}, 300, 1},
      {"controller button 1 chooses once", {}, Set({game::StateButton1}), 300, 1},
      {"both choose: once each", Set({game::StateButton2}), Set({game::StateButton1}), 300, 2},
      {"keyboard button 1 does not choose", Set({game::StateButton1}), {}, 300, 0},
      {"controller button 2 does not choose", {}, Set({game::StateButton2}), 300, 0},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    // 300 is the save item, 150 + 50 * 3. Choosing it keeps the menu running and logs one
    // SaveGame, so a choice that wrongly repeats while the button is held shows up in the count.
    w.form.State().MenuCursorY = 300;
    w.devices.keyboard = row.keyboard;
    w.devices.joystick = row.joystick;
    for (int i = 0; i < 3; ++i) {
      w.form.MenuTimerTimer();
    }
    EXPECT_EQ(w.form.State().MenuCursorY, row.cursorAfter3Ticks) << row.name;
    EXPECT_EQ(w.services.Lines("op SaveGame").size(), row.choices) << row.name;
  }
}

// The menu ticks (0 the first) in which the cursor moved, for the keyboard's sets of each tick.
std::vector<int> MoveTicks(const std::vector<game::InputStates>& ticks, uint8_t delay = 0) {
  ShellWorld w;
  // A tick counts as a move when the row differs before and after it, which catches wraps too. The
  // longest row makes five moves down from 250: 300, 350, 400, 150, 200.
  w.form.State().MenuCursorY = 250;
  w.form.State().MenuDelay = delay;
  std::vector<int> moves;
  for (size_t i = 0; i < ticks.size(); ++i) {
    const int32_t before = w.form.State().MenuCursorY;
    w.devices.keyboard = ticks[i];
    w.form.MenuTimerTimer();
    if (w.form.State().MenuCursorY != before) {
      moves.push_back(static_cast<int>(i));
    }
  }
  return moves;
}

// `count` ticks of `states`.
std::vector<game::InputStates> Hold(std::vector<game::InputStates> ticks, int count,
                                    game::InputStates states) {
  // The list is taken by value, so nested calls build a timeline from the inside out:
  // Hold(Hold({}, 2, down), 1, none) is down, down, none.
  ticks.insert(ticks.end(), static_cast<size_t>(count), states);
  return ticks;
}

// Twelve ticks make the 300 ms and three make the 75 ms, so one tick stands for 25 ms. In the last
// row down is held in ticks 0 to 13 and again in 15 to 27. The second press moves at 15 and first
// repeats at 15 + 12 = 27, so nothing of the earlier hold may remain.
TEST(MenuCursor, MovesAtThePressAndRepeatsAfter300MsEveryThirdTick) {
  const game::InputStates down = Set({game::StateDown});
  const game::InputStates none;
  struct Row {
    const char* name;
    std::vector<game::InputStates> ticks;
    uint8_t delay;
    std::vector<int> moves;
  };
  const Row rows[] = {
      {"a tap moves once", Hold({}, 2, down), 0, {0}},
      {"a press moves at once wherever the divider stopped", Hold({}, 1, down), 1, {0}},
      {"held: the first repeat at 300 ms, then every 75 ms",
       Hold({}, 22, down),
       2,
       {0, 12, 15, 18, 21}},
      {"released and pressed again: at once",
       Hold(Hold(Hold({}, 2, down), 1, none), 2, down),
       0,
       {0, 3}},
      {"a press after a long hold starts the delay again",
       Hold(Hold(Hold({}, 14, down), 1, none), 13, down),
       0,
       {0, 12, 15, 27}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MoveTicks(row.ticks, row.delay), row.moves) << row.name;
  }
}

// The choose buttons of both devices are held on the save item, so a tick that sampled either one
// would log a SaveGame. Variant 0 takes the window out of the foreground and variant 1 opens a
// box.
TEST(MenuTimerTimer, SamplesNothingWhileInactiveOrUnderABox) {
  for (int variant = 0; variant < 2; ++variant) {
    ShellWorld w;
    w.form.State().MenuCursorY = 300;
    w.devices.keyboard.set(game::StateButton2);
    w.devices.joystick.set(game::StateButton1);
    if (variant == 0) {
      w.form.SetActive(false);
    } else {
      w.form.SetBoxOpen(true);
    }
    w.form.MenuTimerTimer();
    EXPECT_TRUE(w.services.Lines("op").empty()) << "variant " << variant;
    EXPECT_TRUE(w.form.Controls().KeyboardStates.none());
    EXPECT_TRUE(w.form.Controls().JoystickStates.none());
    EXPECT_EQ(w.Log().back(), "present") << "the menu keeps animating";
  }
}

// A key that was down while the menu could not read it must not count as a press once reading
// starts again. Without this rule, the key that answered a box would also choose the item under
// the cursor.
TEST(MenuTimerTimer, AHoldThatCouldNotCountActsOnlyAfterARelease) {
  // The save item: each choice logs a SaveGame. The choose key and down are held through the
  // interruption and are still down when the menu reads the keyboard again.
  struct Row {
    const char* name;
    std::function<void(shell::Form1&)> interrupt;
    bool down = true;  // down held too; Alt+Enter holds back only the choice
  };
  const Row rows[] = {
      {"a box opened and closed under the key",
       [](shell::Form1& f) {
         f.SetBoxOpen(true);
         f.SetBoxOpen(false);
       }},
      {"a tick under a box",
       [](shell::Form1& f) {
         f.SetBoxOpen(true);
         f.MenuTimerTimer();
         f.SetBoxOpen(false);
       }},
      {"the window in the background",
       [](shell::Form1& f) {
         f.SetActive(false);
         f.MenuTimerTimer();
         f.SetActive(true);
       }},
      {"the Enter of Alt+Enter", [](shell::Form1& f) { f.FormKeyDown(shell::kKeyEnter, true); },
       false},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    w.form.State().MenuCursorY = 300;
    w.devices.keyboard = Set({game::StateButton2});
    w.devices.keyboard[game::StateDown] = row.down;
    row.interrupt(w.form);
    // Two ticks, because a hold that is swallowed once and then taken for a new press would slip
    // past a single one.
    w.form.MenuTimerTimer();
    w.form.MenuTimerTimer();
    EXPECT_TRUE(w.services.Lines("op SaveGame").empty()) << row.name;
    EXPECT_EQ(w.form.State().MenuCursorY, 300) << row.name;
    // The release has to be sampled before the key can act again. Without this tick the form would
    // see the same long hold, and the save expected below would not come.
    w.devices.keyboard.reset();
    w.form.MenuTimerTimer();
    w.devices.keyboard = Set({game::StateButton2});
    w.form.MenuTimerTimer();
    EXPECT_EQ(w.services.Lines("op SaveGame").size(), 1u) << row.name << ": pressed again";
  }
}

TEST(MenuTimerTimer, AKeyThatGoesDownAfterABoxClosedIsAPressHoweverSoon) {
  // The save item again. The box closes with nothing held but the key that closed it; the next
  // press comes before any sample.
  struct Row {
    const char* name;
    bool heldThroughBox;  // the choose key is down as the box closes
    bool downAgain;       // its key-down event comes after the close
    size_t saves;
  };
  const Row rows[] = {
      {"pressed after the close", false, true, 1},
      {"pressed after the close, seen only by the sample", false, false, 1},
      {"held through the box", true, false, 0},
      {"held through the box, then released and pressed between samples", true, true, 1},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    w.form.State().MenuCursorY = 300;
    // The second and third rows differ only in what the keyboard holds up to the close. The form
    // must therefore look at it by then to know which keys to hold back, although the tick under
    // the box samples nothing.
    w.devices.keyboard[game::StateButton2] = row.heldThroughBox;
    w.form.SetBoxOpen(true);
    w.form.MenuTimerTimer();
    w.form.SetBoxOpen(false);
    w.devices.keyboard = Set({game::StateButton2});
    if (row.downAgain) {
      // Two samples that both find the key down cannot show that it was let go in between. The
      // key-down event after the close does show it, so it ends the hold and the next tick saves.
      w.form.FormKeyDown(shell::kKeyEnter, false);
    }
    w.form.MenuTimerTimer();
    EXPECT_EQ(w.services.Lines("op SaveGame").size(), row.saves) << row.name;
  }
}

// ---- Choosing an item ----

enum class Chooser { Keyboard, Controller, Mouse };

// Names the device in failure messages. The last return is reached only by a value outside the
// enum.
const char* ChooserName(Chooser c) {
  switch (c) {
    case Chooser::Keyboard:
      return "keyboard";
    case Chooser::Controller:
      return "controller";
    case Chooser::Mouse:
      return "mouse";
  }
  return "?";
}

// Chooses menu item `item` (0..5) the given way from the menu, with the cursor elsewhere for the
// mouse, and gives the log without the menu tick's drawing.
Lines Choose(ShellWorld& w, int item, Chooser chooser) {
  w.Mode(false, true, false);
  w.form.State().MenuItemRects[0] = shell::kMenuItemRects[0];
  // The tests that call this do not run FormCreate, so the item rectangles are put in place by
  // hand for the mouse to hit.
  for (int i = 0; i < game::kMenuItems; ++i) {
    w.form.State().MenuItemRects[i] = shell::kMenuItemRects[i];
  }
  const game::TRect r = shell::kMenuItemRects[item];
  // For the mouse the cursor is put three rows away from the item, so a click that wrongly used
  // the cursor would choose something else. Item 4 puts it at 150 + 50 * 1 = 200 for the mouse and
  // at 350 for the other two.
  w.form.State().MenuCursorY =
      chooser == Chooser::Mouse ? 150 + 50 * ((item + 3) % 6) : 150 + 50 * item;
  // Drops what the caller's own steps logged, such as the "op frame" of a game tick, so that the
  // result holds the effects of this choice alone.
  w.ClearLog();
  switch (chooser) {
    case Chooser::Keyboard:
      w.devices.keyboard.set(game::StateButton2);
      w.form.MenuTimerTimer();
      break;
    case Chooser::Controller:
      w.devices.joystick.set(game::StateButton1);
      w.form.MenuTimerTimer();
      break;
    case Chooser::Mouse:
      // The bottom edge is outside the rectangle, so bottom - 1 is the last row that still hits.
      // Together with the left edge this tests a corner of the item.
      w.form.DXDraw1MouseDown(r.left, r.bottom - 1);
      break;
  }
  Lines out;
  for (const std::string& line : w.Log()) {
    // Searching backwards from position 0 can match only at the start, so this drops lines that
    // begin with "draw". Timers, sounds and operations stay, in their order.
    if (line.rfind("draw", 0) != 0 && line != "clear" && line != "present") {
      out.push_back(line);
    }
  }
  return out;
}

// Quit differs by device and has its own test. The expected lines also fix an order: the timers
// switch to play before the build or load runs, and both still see MenuStart at 1.
TEST(MenuChoice, EachItemActsTheSameByKeyboardControllerAndMouseExceptQuit) {
  struct Row {
    int item;
    Lines effects;
    bool gameTickAfter;
  };
  const Row rows[] = {
      {0, {"timer MenuTimer off", "timer DXTimer1 on"}, true},
      {1,
       {"timer MenuTimer off", "timer DXTimer1 on", "op CREATELEVEL 0 MenuStart=1 LevelCounter=0",
        "backdrop"},
       true},
      {2, {"timer MenuTimer off", "timer DXTimer1 on", "op LoadGame MenuStart=1"}, true},
      {3, {"op SaveGame"}, false},
      {4, {}, false},  // the settings screen, drawn by the host
  };
  for (Chooser chooser : {Chooser::Keyboard, Chooser::Controller, Chooser::Mouse}) {
    for (const Row& row : rows) {
      ShellWorld w;
      // Neither value is 0, so a new game has to reset both, and do so before it builds: the build
      // line in the log already reads level 0 and LevelCounter 0.
      w.form.State().Level = 4;
      w.form.State().LevelCounter = 9;
      const Lines effects = Choose(w, row.item, chooser);
      EXPECT_EQ(effects, row.effects) << ChooserName(chooser) << " item " << row.item + 1 << "\n"
                                      << Join(effects);
      EXPECT_EQ(w.On(TimerId::DXTimer1), row.gameTickAfter) << ChooserName(chooser);
      EXPECT_EQ(w.On(TimerId::MenuTimer), !row.gameTickAfter) << ChooserName(chooser);
      EXPECT_FALSE(w.form.QuitRequested());
      // Opening the settings logs nothing and leaves the menu timer on, so the open screen is the
      // one sign that item 4 was chosen.
      EXPECT_EQ(w.form.Screen().IsOpen(), row.item == 4) << ChooserName(chooser);
      if (row.item == 1) {
        EXPECT_EQ(w.form.State().Level, 0);
        EXPECT_EQ(w.form.State().LevelCounter, 0);
      }
    }
  }
}

TEST(MenuChoice, ASaveOrLoadThatWorkedIsConfirmedOnScreen) {
  struct Row {
    const char* name;
    int item;
    bool worked;
    Lines notices;
  };
  const Row rows[] = {
      {"saved", 3, true, {"Hra uložena"}},
      {"not saved (level 0, a failed write)", 3, false, {}},
      {"loaded", 2, true, {"Hra nahrána"}},
      {"no saved game to load", 2, false, {}},
  };
  for (const Row& row : rows) {
    for (Chooser chooser : {Chooser::Keyboard, Chooser::Mouse}) {
      ShellWorld w;
      w.operations.saved = row.worked;
      w.operations.loaded = row.worked;
      Lines notices;
      // The callback collects the texts in a local list, and the check comes right after Choose,
      // so the notice must be raised during the choice and not by a later tick.
      w.form.onNotice = [&notices](present::Notice notice) {
        notices.emplace_back(present::NoticeText(present::Language::Czech, notice));
      };
      Choose(w, row.item, chooser);
      EXPECT_EQ(notices, row.notices) << row.name << " by " << ChooserName(chooser);
    }
  }
}

TEST(MenuChoice, QuitWaitsForDieByKeyOrControllerButEndsSilentlyByMouse) {
  struct Row {
    Chooser chooser;
    Lines effects;
  };
  const Row rows[] = {
      {Chooser::Keyboard, {"sound wait Die"}},
      {Chooser::Controller, {"sound wait Die"}},
      {Chooser::Mouse, {}},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    w.form.Controls().zvuky = false;  // the quit sound ignores the switch
    const Lines effects = Choose(w, 5, row.chooser);
    EXPECT_EQ(effects, row.effects) << ChooserName(row.chooser) << "\n" << Join(effects);
    EXPECT_TRUE(w.form.QuitRequested()) << ChooserName(row.chooser);
    // By keyboard or controller the choice happens inside a menu tick, which otherwise ends in
    // present, so an empty list shows that quitting cut the tick short. A mouse click runs no
    // tick.
    EXPECT_TRUE(w.services.Lines("present").empty())
        << ChooserName(row.chooser) << ": the program ends at once, nothing more is drawn";
  }
}

TEST(MenuChoice, ATickThatLeavesTheMenuStillDrawsItsCursorAndPresents) {
  ShellWorld w;
  // Continue turns the menu timer off in the middle of the tick, yet the rest of that tick must
  // run, unlike after quit.
  Choose(w, 0, Chooser::Keyboard);
  const Lines log = w.Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "draw cursor 150");
  EXPECT_EQ(log.back(), "present");
}

TEST(DXDraw1MouseDown, DoesNothingOutsideTheItemsOrOutsideTheMenu) {
  struct Row {
    const char* name;
    bool menuOn;
    int32_t x, y;
  };
  // Right and bottom edges do not belong to an item. Continue is {200, 139, 443, 175} and quit
  // ends at 456, so x 443 and y 456 are the first positions that miss.
  const Row rows[] = {
      {"on the picture between items", true, 300, 190},
      {"just right of continue", true, 443, 150},
      {"just below quit", true, 300, 456},
      {"continue's rectangle during play", false, 300, 150},
      {"quit's rectangle during play", false, 300, 430},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    // FormCreate fills in the rectangles that the click is tested against. It also switches timers
    // and writes to the log, so Mode and ClearLog have to come after it.
    w.form.FormCreate(1);
    w.Mode(!row.menuOn, row.menuOn, false);
    w.ClearLog();
    w.form.DXDraw1MouseDown(row.x, row.y);
    EXPECT_TRUE(w.Log().empty()) << row.name << "\n" << Join(w.Log());
    EXPECT_FALSE(w.form.QuitRequested()) << row.name;
  }
}

// ---- Ticks of the other timers ----

TEST(Form1Ticks, TheGameAndRestartTimersRunTheirHandlers) {
  // The log must hold one operation per tick and nothing else: these two handlers pass the work on
  // and switch no timer themselves.
  ShellWorld w;
  w.form.GameTick();
  w.form.RestartTick();
  EXPECT_EQ(w.Log(), (Lines{"op frame", "op timer1Timer"}));
}

TEST(Form1Ticks, TheFrameStepSamplesThroughTheForegroundRule) {
  ShellWorld w;
  w.devices.keyboard.set(game::StateRight);
  w.devices.joystick.set(game::StateLeft);
  game::Context& ctx = w.form.Ctx();
  game::InputStates k;
  game::InputStates j;
  ctx.input.UpdateInput(k, j);
  EXPECT_TRUE(k[game::StateRight]);
  EXPECT_TRUE(j[game::StateLeft]);
  // The devices still hold right and left, so the empty sets come from the form. k and j still
  // carry the first call's contents, which shows that the call clears them and does not just leave
  // them alone.
  w.form.SetActive(false);
  ctx.input.UpdateInput(k, j);
  EXPECT_TRUE(k.none());
  EXPECT_TRUE(j.none());
}

}  // namespace

// ---- Leaving and coming back to a run ----

namespace {

// The frame step's own sample, as the rules take it.
std::pair<game::InputStates, game::InputStates> FrameSample(ShellWorld& w) {
  game::InputStates keyboard;
  game::InputStates joystick;
  // Taking a sample changes the form: it is how a release is noticed. The number and order of
  // these calls therefore matter to a test.
  w.form.Ctx().input.UpdateInput(keyboard, joystick);
  return {keyboard, joystick};
}

}  // namespace

// The form has to remember that Esc was the way out of a run. The menu at start-up has no run to
// go back to, so Esc stays there, and saving in the menu must not make the form forget the run.
TEST(FormKeyDown, EscInTheMenuGoesBackToTheRunEscLeftAndNowhereElse) {
  struct Row {
    const char* name;
    std::function<void(ShellWorld&)> before;  // from the menu at start-up
    bool playsAfterEsc;
  };
  const Row rows[] = {
      {"at start-up, before any play", [](ShellWorld&) {}, false},
      {"after Esc from play",
       [](ShellWorld& w) {
         w.form.FormKeyDown(shell::kKeySpace, false);
         w.form.GameTick();
         w.form.FormKeyDown(shell::kKeyEsc, false);
       },
       true},
      {"after Esc from play and a save in the menu",
       [](ShellWorld& w) {
         w.form.FormKeyDown(shell::kKeySpace, false);
         w.form.GameTick();
         w.form.FormKeyDown(shell::kKeyEsc, false);
         w.form.State().MenuCursorY = 300;
         w.devices.keyboard = Set({game::StateButton2});
         // This tick chooses the save item. The one after it sees the keys up, so no hold is left
         // over when Esc comes.
         w.form.MenuTimerTimer();
         w.devices.keyboard.reset();
         w.form.MenuTimerTimer();
       },
       true},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    w.Mode(false, true, false);
    row.before(w);
    ASSERT_TRUE(w.On(TimerId::MenuTimer)) << row.name;
    w.form.State().PlayerX = 333;
    w.ClearLog();
    w.form.FormKeyDown(shell::kKeyEsc, false);
    EXPECT_EQ(w.On(TimerId::DXTimer1), row.playsAfterEsc) << row.name;
    EXPECT_EQ(w.On(TimerId::MenuTimer), !row.playsAfterEsc) << row.name;
    EXPECT_TRUE(w.services.Lines("op").empty()) << row.name << ": nothing is rebuilt";
    EXPECT_EQ(w.form.State().PlayerX, 333) << row.name;
  }
  // The settings screen takes Esc for itself; the run waits behind it.
  ShellWorld w;
  w.Mode(true, false, false);
  w.form.FormKeyDown(shell::kKeyEsc, false);
  // 350 is the settings item, 150 + 50 * 4. It is opened after leaving a run, so that Esc has two
  // possible meanings and the open screen must win.
  w.form.State().MenuCursorY = 350;
  w.devices.keyboard = Set({game::StateButton2});
  w.form.MenuTimerTimer();
  w.devices.keyboard.reset();
  ASSERT_TRUE(w.form.Screen().IsOpen());
  w.form.FormKeyDown(shell::kKeyEsc, false);
  EXPECT_FALSE(w.form.Screen().IsOpen());
  EXPECT_TRUE(w.On(TimerId::MenuTimer)) << "Esc closed the screen only";
  w.form.FormKeyDown(shell::kKeyEsc, false);
  EXPECT_TRUE(w.On(TimerId::DXTimer1)) << "the next Esc goes back to the run";
}

TEST(MenuChoice, NewGameAndLoadAskFirstOnlyWhileARunIsInProgress) {
  struct Row {
    const char* name;
    int item;  // 1 new game, 2 load
    Chooser chooser;
    bool played;  // a game tick ran since the run was built
    // The reply to give, or nullopt when no question may be asked.
    std::optional<bool> answer;
    bool acts;
  };
  const Row rows[] = {
      {"new game at start-up", 1, Chooser::Keyboard, false, std::nullopt, true},
      {"load at start-up", 2, Chooser::Mouse, false, std::nullopt, true},
      {"new game in a run, no", 1, Chooser::Keyboard, true, false, false},
      {"new game in a run, yes", 1, Chooser::Controller, true, true, true},
      {"load in a run, no", 2, Chooser::Mouse, true, false, false},
      {"load in a run, yes", 2, Chooser::Keyboard, true, true, true},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    std::vector<present::Question> asked;
    w.form.onAsk = [&](present::Question q) {
      asked.push_back(q);
      // A question that should not come is answered yes, so the choice still goes through and the
      // count of questions is what fails.
      return row.answer.value_or(true);
    };
    // One game tick makes the run count as in progress. A new build or a load sets that back, as
    // the last check in this loop shows.
    if (row.played) {
      w.form.GameTick();
    }
    EXPECT_EQ(w.form.RunInProgress(), row.played) << row.name;
    const Lines effects = Choose(w, row.item, row.chooser);
    EXPECT_EQ(asked.size(), row.answer ? 1u : 0u) << row.name;
    if (!asked.empty()) {
      EXPECT_EQ(asked[0], row.item == 1 ? present::Question::NewGame : present::Question::Load);
    }
    EXPECT_EQ(w.On(TimerId::DXTimer1), row.acts) << row.name << "\n" << Join(effects);
    EXPECT_EQ(w.On(TimerId::MenuTimer), !row.acts) << row.name;
    // New game builds and load reads a saved game. Looking for either line lets one check serve
    // both items, and after a no neither may appear.
    const bool built =
        !w.services.Lines("op CREATELEVEL").empty() || !w.services.Lines("op LoadGame").empty();
    EXPECT_EQ(built, row.acts) << row.name << "\n" << Join(effects);
    if (row.acts) {
      EXPECT_FALSE(w.form.RunInProgress()) << row.name << ": a new run, not played yet";
    }
  }
}

// A button that leaves the menu can also have a use in play, as button 1 does. Without the hold,
// the same press would act a second time in the first frame of the run.
TEST(Form1Ticks, AButtonDownWhenPlayStartsActsInPlayOnlyAfterItsRelease) {
  struct Row {
    const char* name;
    std::function<void(ShellWorld&)> start;  // leaves the menu for play
    game::InputStates keyboard;              // held as play starts
    game::InputStates joystick;
  };
  const auto choose = [](ShellWorld& w) {
    w.form.State().MenuCursorY = 150;
    w.form.MenuTimerTimer();
  };
  const Row rows[] = {
      {"Space",
       [](ShellWorld& w) { w.form.FormKeyDown(shell::kKeySpace, false); },
       Set({game::StateButton1}),
       {}},
      {"Enter on continue", choose, Set({game::StateButton2, game::StateButton1}), {}},
      {"the controller's button on continue", choose, {}, Set({game::StateButton1})},
      {"Esc back to the run with the throw key down",
       [](ShellWorld& w) {
         w.form.FormKeyDown(shell::kKeySpace, false);
         w.form.GameTick();
         w.form.FormKeyDown(shell::kKeyEsc, false);
         w.devices.keyboard = Set({game::StateButton1});
         w.form.FormKeyDown(shell::kKeyEsc, false);
       },
       Set({game::StateButton1}),
       {}},
  };
  for (const Row& row : rows) {
    ShellWorld w;
    w.Mode(false, true, false);
    // The buttons must be down before play starts, for that is when the form decides what to hold
    // back. Pressed later they would count at once, like the walk added below.
    w.devices.keyboard = row.keyboard;
    w.devices.joystick = row.joystick;
    row.start(w);
    ASSERT_TRUE(w.On(TimerId::DXTimer1)) << row.name;
    // Held on, with a walk added: the walk counts, the held button does not.
    w.devices.keyboard.set(game::StateRight);
    auto [keyboard, joystick] = FrameSample(w);
    EXPECT_EQ(keyboard, Set({game::StateRight})) << row.name;
    EXPECT_TRUE(joystick.none()) << row.name;
    // Let go, then pressed again: now it acts.
    const game::InputStates k = w.devices.keyboard;
    const game::InputStates j = w.devices.joystick;
    w.devices.keyboard.reset();
    w.devices.joystick.reset();
    // The result is not needed, but the sample is: it finds nothing held and so ends the hold on
    // the buttons. Without it the next sample would look like one long press.
    FrameSample(w);
    w.devices.keyboard = k;
    w.devices.joystick = j;
    std::tie(keyboard, joystick) = FrameSample(w);
    EXPECT_EQ(keyboard, k) << row.name;
    EXPECT_EQ(joystick, j) << row.name;
  }
}
