/*
 * Drives an EditorScreen directly with presses, moves, keys, wheel turns and ticks, and checks
 * what comes of them without a window or a real clock. Input goes in through Click, Drag and the
 * screen's own handlers; results are read back from the layout model with At, from the drawn
 * picture with Note, and from the scroll position, the proof and the pending request. Each test,
 * or each row of a table, builds a fresh screen, so no state passes between cases. Within a case
 * the order matters, since undo, the chosen platform and the saved state depend on the edits
 * before.
 */
#include "shell/editor_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules.h"
#include "shell/host.h"

namespace shell {
namespace {

using game::PlatformSpan;

// A press and a release at one point: a click.
void Click(EditorScreen& screen, int32_t x, int32_t y) {
  screen.MouseDown(x, y, false);
  screen.MouseUp(x, y, false);
}

// A press, moves in `steps` steps to (x2, y2) and a release there.
void Drag(EditorScreen& screen, int32_t x, int32_t y, int32_t x2, int32_t y2, int steps = 4) {
  screen.MouseDown(x, y, false);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing keeps the integer steps even and makes the last one land exactly
    // on (x2, y2), so the release adds no further movement. With 200 to 260 in 4 steps the moves
    // go to 215, 230, 245 and 260.
    screen.MouseMove(x + (x2 - x) * i / steps, y + (y2 - y) * i / steps);
  }
  screen.MouseUp(x2, y2, false);
}

// Returns a copy of the slot's span, so a later edit needs a new call. The slot must lie within
// the layout, as the index is not checked here. An empty slot reads as a span whose X2 is not
// greater than X.
PlatformSpan At(const EditorScreen& screen, int slot) {
  return screen.Model().Platforms()[static_cast<size_t>(slot)];
}

std::string Note(const EditorScreen& screen) {
  return screen.Picture(present::Language::English).note;
}

// The grid is on (10 pixels) as the editor opens. A click puts a new platform's middle under the
// pointer, snapped, into the lowest free slot of the kind: slot 1 for a fixed one, 0 swinging.
TEST(EditorScreen, AClickOnEmptySpaceAddsAPlatformAtTheSnappedWorldPoint) {
  struct Row {
    const char* name;
    // Pressed without Ctrl before the click, to set the kind, the grid or the view that the click
    // then meets.
    std::vector<uint16_t> keysFirst;
    int32_t x;
    int32_t y;
    int slot;
    PlatformSpan added;
  };
  // The new platform is 80 wide with its top 7 above the pointer. A click at 206, 314 gives 166,
  // 307 without the grid; with it these round to 170 and 310, and X2 follows at 250.
  const Row rows[] = {
      {"fixed", {}, 200, 300, 1, {160, 290, 240}},
      {"snapped to the nearest step", {}, 206, 314, 1, {170, 310, 250}},
      {"swinging after Tab", {kKeyTab}, 200, 300, 0, {160, 290, 240}},
      {"the view moved a page on", {kKeyPageDown}, 200, 300, 1, {720, 290, 800}},
      {"without the grid", {'G'}, 206, 314, 1, {166, 307, 246}},
  };
  for (const Row& row : rows) {
    EditorScreen screen({}, "levels/souradnice0.ini", false);
    for (const uint16_t key : row.keysFirst) {
      screen.KeyDown(key, false);
    }
    Click(screen, row.x, row.y);
    EXPECT_EQ(screen.Model().Count(), 1) << row.name;
    EXPECT_EQ(At(screen, row.slot), row.added) << row.name;
    EXPECT_EQ(screen.Chosen(), row.slot) << row.name << ": the new platform is chosen";
    EXPECT_TRUE(screen.Unsaved()) << row.name;
  }
}

TEST(EditorScreen, ADragMovesAPlatformOrItsEndAndOneUndoPutsItBack) {
  struct Row {
    const char* name;
    // Where the press lands decides the edit: 200 grips the middle, while 238 and 162 are each 2
    // pixels inside an end.
    int32_t fromX;  // pressed at y 297, on the platform 160..240 at y 290
    int32_t toX;
    int32_t toY;
    PlatformSpan after;
  };
  // In the first row the pointer goes 60 right and 40 down, and so does the platform: 160 becomes
  // 220 and 290 becomes 330. Dragging an end leaves Y alone, though the last row's pointer rises
  // to 200.
  const Row rows[] = {
      {"the middle moves it, the grip kept", 200, 260, 337, {220, 330, 300}},
      {"the right end widens it", 238, 300, 297, {160, 290, 300}},
      {"the left end narrows it", 162, 200, 200, {200, 290, 240}},
  };
  for (const Row& row : rows) {
    EditorScreen screen({}, "f.ini", false);
    Click(screen, 200, 300);
    Drag(screen, row.fromX, 297, row.toX, row.toY);
    EXPECT_EQ(At(screen, 1), row.after) << row.name;
    // The drag sent several moves, yet a single Ctrl+Z must take back all of them; the second one
    // then reaches the add.
    screen.KeyDown('Z', true);
    EXPECT_EQ(At(screen, 1), (PlatformSpan{160, 290, 240})) << row.name << ": one step back";
    screen.KeyDown('Z', true);
    EXPECT_EQ(screen.Model().Count(), 0) << row.name << ": the add undone";
    screen.KeyDown('Y', true);
    screen.KeyDown('Y', true);
    EXPECT_EQ(At(screen, 1), row.after) << row.name << ": both redone";
    screen.KeyDown('Y', true);
    EXPECT_EQ(Note(screen), "Nothing to redo") << row.name;
  }
}

// The layout's limits stop an edit where it would break one; the platform stays where it last
// could be, the refused place is drawn and the note says which limit.
TEST(EditorScreen, ARefusedEditLeavesTheLayoutAndSaysWhy) {
  struct Row {
    const char* name;
    int32_t toX;
    int32_t toY;
    std::string said;
  };
  const Row rows[] = {
      {"above the picture", 200, 0, "The platform would lie above or below the picture"},
      {"left of the world", -300, 297, "The platform would stick out of the world"},
      {"onto the start pad", 40, 465, "The platform would cover the start or the finish"},
  };
  for (const Row& row : rows) {
    EditorScreen screen({}, "f.ini", false);
    Click(screen, 200, 300);
    screen.MouseDown(200, 297, false);
    // One jump straight to the refused place, with no allowed place on the way, so the platform
    // must still be where it was added.
    screen.MouseMove(row.toX, row.toY);
    EXPECT_EQ(At(screen, 1), (PlatformSpan{160, 290, 240})) << row.name;
    EXPECT_TRUE(screen.Picture(present::Language::English).refused.has_value())
        << row.name << ": drawn while the drag goes on";
    screen.MouseUp(row.toX, row.toY, false);
    const present::EditorPicture picture = screen.Picture(present::Language::English);
    // rfind from position 0 tests for a prefix, so the note may say more after the reason.
    EXPECT_EQ(picture.note.rfind(row.said, 0), 0u) << row.name << ": " << picture.note;
    EXPECT_FALSE(picture.refused.has_value()) << row.name << ": gone with the release";
    // The refused drag made no undo step: one undo takes the add away.
    screen.KeyDown('Z', true);
    EXPECT_EQ(screen.Model().Count(), 0) << row.name;
  }
}

TEST(EditorScreen, AFullKindIsRefusedInTheWordsOfThatKind) {
  editor::Layout full{};
  // Every fifth slot from 0 belongs to the swinging kind, so this fills all 51 of them and leaves
  // the fixed slots empty. The spans are 40 wide and 50 apart, at a height the clicks at y 100
  // stay clear of.
  for (int slot = 0; slot < game::kPlatformSlots; slot += 5) {
    full[static_cast<size_t>(slot)] = {100 + slot * 10, 200, 140 + slot * 10};
  }
  EditorScreen screen(full, "f.ini", true);
  screen.KeyDown(kKeyTab, false);
  Click(screen, 300, 100);
  EXPECT_EQ(screen.Model().Count(), 51);
  EXPECT_EQ(Note(screen), "No free place for a swinging platform (at most 51)");
  screen.KeyDown(kKeyTab, false);
  Click(screen, 300, 100);
  EXPECT_EQ(screen.Model().Count(), 52) << "fixed slots are still free";
  // An edit that succeeds clears the refusal left by the one before.
  EXPECT_EQ(Note(screen), "");
}

TEST(EditorScreen, TheRightButtonAndDeleteTakeAPlatformAway) {
  EditorScreen screen({}, "f.ini", false);
  Click(screen, 200, 300);
  Click(screen, 400, 300);
  // The third argument stands for the right button, which removes on the press, with no release
  // needed.
  screen.MouseDown(200, 297, true);
  EXPECT_EQ(screen.Model().Count(), 1);
  EXPECT_LE(At(screen, 1).X2, At(screen, 1).X) << "the one under the pointer";
  screen.KeyDown(kKeyDelete, false);
  EXPECT_EQ(screen.Model().Count(), 0) << "the chosen one, the one added last";
  screen.KeyDown(kKeyDelete, false);
  EXPECT_EQ(Note(screen), "No platform is chosen");
  // The Delete with nothing chosen made no undo step, so this undo brings back the platform
  // removed by the Delete before it.
  screen.KeyDown('Z', true);
  EXPECT_EQ(screen.Model().Count(), 1);
}

TEST(EditorScreen, PlusAndMinusChangeTheChosenPlatformsWidthByAGridStep) {
  EditorScreen screen({}, "f.ini", false);
  Click(screen, 200, 300);
  screen.KeyDown(kKeyPlus, false);
  EXPECT_EQ(At(screen, 1).X2, 250);
  // From a width of 90, seven steps of 10 reach the minimum of 20; the last three are refused and
  // leave the width as it is.
  for (int i = 0; i < 10; ++i) {
    screen.KeyDown(kKeyMinus, false);
  }
  EXPECT_EQ(At(screen, 1).X2 - At(screen, 1).X, editor::kMinWidth) << "no narrower than a gift";
  EXPECT_EQ(Note(screen), "The platform would be narrower than 20 px");
}

// The view moves by dragging empty space, the wheel, the arrows (held, per tick), Home and End,
// and never past either end of the world; a press on empty space that moves does not add.
TEST(EditorScreen, TheViewScrollsWithinTheWorld) {
  EditorScreen screen({}, "f.ini", false);
  Drag(screen, 400, 300, 100, 300);
  EXPECT_EQ(screen.ScrollX(), 300);
  EXPECT_EQ(screen.Model().Count(), 0) << "a drag of empty space adds nothing";
  // One wheel step moves the view by 40: two back take 300 to 220, and one forward gives 260.
  screen.Wheel(2);
  EXPECT_EQ(screen.ScrollX(), 220) << "away from the player: back towards the start";
  screen.Wheel(-1);
  EXPECT_EQ(screen.ScrollX(), 260);
  // The argument is the direction of the held arrow, 1 for right; each tick moves the view by 12,
  // so two take 260 to 284.
  screen.Tick(1);
  screen.Tick(1);
  EXPECT_EQ(screen.ScrollX(), 284);
  screen.KeyDown(kKeyEnd, false);
  EXPECT_EQ(screen.ScrollX(), game::kMaxScrollX);
  screen.Tick(1);
  screen.Wheel(-3);
  EXPECT_EQ(screen.ScrollX(), game::kMaxScrollX);
  screen.KeyDown(kKeyHome, false);
  Drag(screen, 100, 300, 400, 300);
  EXPECT_EQ(screen.ScrollX(), 0);
  Click(screen, 300, 20);
  EXPECT_EQ(screen.Model().Count(), 0) << "a click on the status box is not on the world";
}

TEST(EditorScreen, APlatformHeldAtAnEdgeTakesTheViewAlong) {
  EditorScreen screen({}, "f.ini", false);
  Click(screen, 200, 300);
  screen.MouseDown(200, 297, false);
  screen.MouseMove(630, 297);
  EXPECT_EQ(At(screen, 1).X, 590);
  for (int tick = 0; tick < 5; ++tick) {
    // No arrow is held here; the pointer near the right edge scrolls the view by itself. Five
    // ticks of 12 carry the platform 60 further, from 590 to 650, without a mouse move.
    screen.Tick(0);
  }
  EXPECT_EQ(screen.ScrollX(), 5 * kEditorScrollPerTick);
  EXPECT_EQ(At(screen, 1).X, 650) << "under the pointer as the world goes by";
  screen.MouseUp(630, 297, false);
  screen.Tick(0);
  EXPECT_EQ(screen.ScrollX(), 5 * kEditorScrollPerTick) << "let go, the view stays";
}

TEST(EditorScreen, KeysAskTheSessionForASaveATestPlayAndTheEnd) {
  EditorScreen screen({}, "f.ini", false);
  EXPECT_EQ(screen.TakeRequest(), EditorScreen::Request::None);
  const std::pair<uint16_t, EditorScreen::Request> rows[] = {
      {'S', EditorScreen::Request::Save},
      {'Q', EditorScreen::Request::Quit},
  };
  for (const auto& [key, request] : rows) {
    screen.KeyDown(key, true);
    EXPECT_EQ(screen.TakeRequest(), request) << key;
    EXPECT_EQ(screen.TakeRequest(), EditorScreen::Request::None) << key << ": taken once";
  }
  screen.KeyDown(kKeyF5, false);
  EXPECT_EQ(screen.TakeRequest(), EditorScreen::Request::TestPlay);
  screen.KeyDown('S', false);
  EXPECT_EQ(screen.TakeRequest(), EditorScreen::Request::None) << "S alone does nothing";
  Click(screen, 200, 300);
  screen.Saved(true);
  EXPECT_FALSE(screen.Unsaved());
  EXPECT_EQ(Note(screen), "Saved into f.ini");
  // Undo leaves the layout different from the saved one, and redo returns to it, so Unsaved has to
  // follow the saved state and not merely note that an edit took place.
  screen.KeyDown('Z', true);
  EXPECT_TRUE(screen.Unsaved());
  screen.KeyDown('Y', true);
  EXPECT_FALSE(screen.Unsaved()) << "back to what was saved";
}

// The proof runs on the layout as it is: a new edit starts it again.
TEST(EditorScreen, TheProofFollowsTheLayout) {
  EditorScreen screen({}, "f.ini", false);
  const auto verdictAfterTicks = [&screen] {
    // The search advances only in Tick. The limit of 2000 ticks lets a search that does not end
    // fail the test instead of hanging it.
    for (int tick = 0; tick < 2000 && screen.Proof().Result() == editor::Proof::Verdict::Searching;
         ++tick) {
      screen.Tick(0);
    }
    return screen.Proof().Result();
  };
  EXPECT_EQ(verdictAfterTicks(), editor::Proof::Verdict::Unfinishable) << "no platforms at all";
  EXPECT_EQ(screen.Picture(present::Language::English).status,
            "Platforms: 0 · Grid 10 · New: fixed · Cannot be finished");
  Click(screen, 200, 300);
  screen.Tick(0);
  // Exactly one tick's worth of steps shows that the count began again from zero after the click.
  EXPECT_EQ(screen.Proof().Steps(), editor::kProofStepsPerTick)
      << "started again on the new layout";
  screen.MouseMove(250, 400);
  EXPECT_EQ(
      screen.Picture(present::Language::Czech).status.rfind("Ukazatel 250, 400 · Plošin: 1", 0),
      0u);
}

}  // namespace
}  // namespace shell
