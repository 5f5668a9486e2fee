// The editor's model: edits against the layout's limits, undo and redo, gestures and the grid.
#include "editor/model.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using editor::EditResult;
using editor::Model;
using editor::Refusal;
using game::PlatformSpan;

// Turns a refusal into a word, so that a failed comparison prints, say, TooNarrow instead of a
// bare number. The enum value is used directly as the index, so the list must keep the order of
// Refusal, and a value added there needs its name at the same position here.
std::string Name(Refusal r) {
  constexpr const char* kNames[] = {"None",         "NoSuchPlatform", "NoFreeSlot",
                                    "OutsideWorld", "OutsidePicture", "TooNarrow",
                                    "OnPad"};
  return kNames[static_cast<int>(r)];
}

// Each limit at its edge: the last value it lets through and the first it refuses.
struct AddCase {
  // The width may be zero or negative, and x may lie near either end of the 32-bit range; both are
  // inputs the model has to refuse.
  int32_t x, y, width;
  bool swinging;
  Refusal expected;
  const char* why;
};

// Right ends are exclusive, and a swinging platform needs 100 more pixels for its way: 2760 + 40
// and 2660 + 40 + 100 both give 2800, the world's edge, while 2685 + 40 and 2585 + 40 + 100 both
// give 2725, where the finish pad begins. Downwards, 465 + 15 rows gives 480, the picture's
// height.
const AddCase kAdds[] = {
    {100, 300, 20, false, Refusal::None, "a gift's width"},
    {100, 300, 19, false, Refusal::TooNarrow, "narrower than a gift"},
    {100, 300, 0, false, Refusal::TooNarrow, "no width"},
    {100, 300, -50, false, Refusal::TooNarrow, "right end left of the left end"},
    {0, 300, 40, false, Refusal::None, "at the world's left edge"},
    {-1, 300, 40, false, Refusal::OutsideWorld, "a pixel left of the world"},
    {2760, 300, 40, false, Refusal::None, "ends at the world's right edge"},
    {2761, 300, 40, false, Refusal::OutsideWorld, "a pixel past it"},
    {2660, 300, 40, true, Refusal::None, "swinging: its way ends at the right edge"},
    {2661, 300, 40, true, Refusal::OutsideWorld, "swinging: its way a pixel past it"},
    {INT32_MAX - 10, 300, 40, false, Refusal::OutsideWorld, "a right end beyond 32 bits"},
    {INT32_MIN, 300, 40, false, Refusal::OutsideWorld, "the lowest value"},
    {100, 0, 40, false, Refusal::None, "at the picture's top"},
    {100, -1, 40, false, Refusal::OutsidePicture, "a row above it"},
    {100, 465, 40, false, Refusal::None, "its 15 rows end at the bottom"},
    {100, 466, 40, false, Refusal::OutsidePicture, "a row below"},
    {100, INT32_MAX, 40, false, Refusal::OutsidePicture, "a bottom beyond 32 bits"},
    {58, 445, 40, false, Refusal::None, "right of the start pad"},
    {18, 446, 40, false, Refusal::OnPad, "one row into the start pad"},
    {2685, 440, 40, false, Refusal::None, "ends where the finish pad begins"},
    {2686, 440, 40, false, Refusal::OnPad, "a pixel into the finish pad"},
    {2585, 440, 40, true, Refusal::None, "swinging: its way ends at the finish pad"},
    {2586, 440, 40, true, Refusal::OnPad, "swinging: its way reaches into the finish pad"},
};

TEST(EditorModel, AddKeepsEveryLimitAtItsEdge) {
  for (const AddCase& c : kAdds) {
    SCOPED_TRACE(c.why);
    // A new model for each row, so that count and revision start from zero and no earlier platform
    // has taken a slot.
    Model model;
    const EditResult r = model.Add(c.x, c.y, c.width, c.swinging);
    EXPECT_EQ(Name(r.refusal), Name(c.expected));
    EXPECT_EQ(model.Count(), c.expected == Refusal::None ? 1 : 0);
    EXPECT_EQ(model.Revision(), c.expected == Refusal::None ? 1u : 0u)
        << "a refusal changes nothing";
    // The right end is summed only for accepted rows: for the row at INT32_MAX - 10 the addition
    // here would itself overflow.
    if (r.done()) {
      EXPECT_EQ(model.Platforms()[r.slot], (PlatformSpan{c.x, c.y, c.x + c.width}));
      // Swinging is not stored in the span; it follows from the slot number, with slot 0 counted
      // among the swinging ones.
      EXPECT_EQ(r.slot % 5 == 0, c.swinging);
    }
  }
}

TEST(EditorModel, EachKindFillsItsOwnSlotsLowestFirst) {
  Model model;
  // 200 fixed slots, 51 swinging ones; the slot number is what decides swinging in play.
  for (int n = 0; n < 200; ++n) {
    const EditResult r = model.Add(100, 100, 40, false);
    ASSERT_TRUE(r.done()) << n;
    // Every fifth slot is skipped, hence the extra n / 4: n = 3 gives slot 4, n = 4 gives 6 and n
    // = 199 gives 249.
    ASSERT_EQ(r.slot, n + 1 + n / 4) << "fixed platform " << n;
  }
  // The swinging slots are all still free here, yet a fixed platform must not take one, since it
  // would then swing in play.
  EXPECT_EQ(model.Add(100, 100, 40, false).refusal, Refusal::NoFreeSlot);
  for (int n = 0; n < 51; ++n) {
    const EditResult r = model.Add(100, 100, 40, true);
    ASSERT_TRUE(r.done()) << n;
    ASSERT_EQ(r.slot, 5 * n);
  }
  EXPECT_EQ(model.Add(100, 100, 40, true).refusal, Refusal::NoFreeSlot);
  EXPECT_EQ(model.Count(), 251);
  // A freed slot is taken again first.
  ASSERT_TRUE(model.Delete(37).done());
  // With all other slots full, 37 is the only one that can be given out, and as it is no multiple
  // of five it goes to a fixed platform.
  EXPECT_EQ(model.Add(300, 200, 40, false).slot, 37);
}

TEST(EditorModel, MoveResizeDeleteChangeOnlyTheirSlot) {
  Model model;
  const int a = model.Add(100, 300, 60, false).slot;
  const int b = model.Add(400, 200, 80, false).slot;

  EXPECT_TRUE(model.Move(a, 150, 250).done());
  EXPECT_EQ(model.Platforms()[a], (PlatformSpan{150, 250, 210})) << "the width is kept";
  EXPECT_TRUE(model.Resize(a, 140, 300).done());
  EXPECT_EQ(model.Platforms()[a], (PlatformSpan{140, 250, 300})) << "the top is kept";
  EXPECT_EQ(model.Platforms()[b], (PlatformSpan{400, 200, 480}));

  // Refused edits leave the platform where it was.
  EXPECT_EQ(model.Move(a, 2700, 250).refusal, Refusal::OutsideWorld);
  // The platform now spans 140 to 300, so each edit breaks one limit: moved to 2700 it would end
  // at 2860, resized to 150 it would be 10 wide, and at 470 its rows would end at 485.
  EXPECT_EQ(model.Resize(a, 140, 150).refusal, Refusal::TooNarrow);
  EXPECT_EQ(model.Move(a, 140, 470).refusal, Refusal::OutsidePicture);
  EXPECT_EQ(model.Platforms()[a], (PlatformSpan{140, 250, 300}));

  EXPECT_TRUE(model.Delete(a).done());
  EXPECT_EQ(model.Platforms()[a], editor::kEmptySlot);
  EXPECT_EQ(model.Count(), 1);
  // One slot just emptied, one number beyond each end of the range, and one slot inside it that
  // was never filled.
  for (int slot : {a, -1, game::kPlatformSlots, 3}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(model.Move(slot, 10, 10).refusal, Refusal::NoSuchPlatform);
    EXPECT_EQ(model.Resize(slot, 10, 100).refusal, Refusal::NoSuchPlatform);
    EXPECT_EQ(model.Delete(slot).refusal, Refusal::NoSuchPlatform);
  }
}

TEST(EditorModel, ALoadedLayoutIsKeptAsItReadsEvenWhereItBreaksALimit) {
  editor::Layout layout = editor::EmptyLayout();
  layout[1] = {-50, 300, 10};   // partly outside the world
  layout[2] = {500, 300, 600};  // fine
  layout[3] = {0, 0, 0};        // an empty slot as a missing key reads
  const Model model(layout);
  // Nothing is normalised on loading: slot 3 stays at zeros and is not turned into kEmptySlot.
  EXPECT_EQ(model.Platforms(), layout);
  EXPECT_EQ(model.Count(), 2);
  // Loading is the starting state and not an edit, so undo cannot go behind it.
  EXPECT_FALSE(model.CanUndo());
  // The slot left at zero counts as free.
  Model edited(layout);
  EXPECT_EQ(edited.Add(700, 300, 40, false).slot, 3);
  // Moving the faulty one is checked like any edit.
  EXPECT_EQ(edited.Move(1, -40, 300).refusal, Refusal::OutsideWorld);
  // A faulty platform can be repaired, because the check looks at the span that results (10 to 60)
  // and not at the one before.
  EXPECT_TRUE(edited.Resize(1, 10, 60).done());
}

TEST(EditorModel, UndoAndRedoWalkBackAndForthThroughEveryState) {
  Model model;
  // Entry 0 is the empty layout and entry i the layout after the i-th edit, so five edits give six
  // states.
  std::vector<editor::Layout> states{model.Platforms()};
  const int a = model.Add(100, 300, 60, false).slot;
  states.push_back(model.Platforms());
  const int s = model.Add(700, 250, 60, true).slot;
  states.push_back(model.Platforms());
  ASSERT_TRUE(model.Move(a, 200, 320).done());
  states.push_back(model.Platforms());
  ASSERT_TRUE(model.Resize(s, 650, 800).done());
  states.push_back(model.Platforms());
  ASSERT_TRUE(model.Delete(a).done());
  states.push_back(model.Platforms());

  uint64_t revision = model.Revision();
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(model.Undo()) << i;
    ASSERT_EQ(model.Platforms(), states[i - 1]) << "undo to state " << i - 1;
    // Undo must change the revision as an edit does, or code that compares revisions would miss
    // the change.
    EXPECT_NE(model.Revision(), revision);
    revision = model.Revision();
  }
  EXPECT_FALSE(model.CanUndo());
  EXPECT_FALSE(model.Undo());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(model.Redo()) << i;
    ASSERT_EQ(model.Platforms(), states[i]) << "redo to state " << i;
  }
  EXPECT_FALSE(model.Redo());

  // A new edit after undoing drops what could have been redone.
  ASSERT_TRUE(model.Undo());
  // Two steps back leave the resize and the delete open to redo; the add below must discard both.
  ASSERT_TRUE(model.Undo());
  EXPECT_TRUE(model.CanRedo());
  ASSERT_TRUE(model.Add(1200, 200, 40, false).done());
  EXPECT_FALSE(model.CanRedo());
  EXPECT_FALSE(model.Redo());
}

TEST(EditorModel, UndoHasNoLimit) {
  Model model;
  const int slot = model.Add(100, 300, 40, false).slot;
  // Neighbouring values of i always give a different x, so every move really changes the layout.
  // All positions stay within the limits: x from 100 to 2099, y from 101 to 300.
  for (int i = 1; i <= 5000; ++i) {
    ASSERT_TRUE(model.Move(slot, 100 + i % 2000, 300 - i % 200).done()) << i;
  }
  int undone = 0;
  while (model.Undo()) {
    ++undone;
  }
  // 5000 moves and the add that came first.
  EXPECT_EQ(undone, 5001);
  EXPECT_EQ(model.Platforms(), editor::EmptyLayout());
}

TEST(EditorModel, AGestureUndoesAsOneStep) {
  Model model;
  const int a = model.Add(100, 300, 60, false).slot;
  const int b = model.Add(400, 300, 60, false).slot;
  const editor::Layout before = model.Platforms();

  // A drag: many moves of one platform, and a second one touched on the way.
  model.BeginGesture();
  for (int x = 110; x <= 200; x += 10) {
    ASSERT_TRUE(model.Move(a, x, 280).done());
  }
  // A refusal inside a gesture neither ends it nor takes back the moves already made.
  EXPECT_EQ(model.Move(a, 2790, 280).refusal, Refusal::OutsideWorld) << "refused mid-drag";
  ASSERT_TRUE(model.Resize(b, 390, 500).done());
  model.EndGesture();
  const editor::Layout after = model.Platforms();

  // One undo takes back the ten moves of the first platform and the resize of the second together.
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Platforms(), before);
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.Platforms(), after);

  // A drag that ends where it began leaves nothing to undo but the edit before it.
  model.BeginGesture();
  ASSERT_TRUE(model.Move(a, 300, 100).done());
  // Back to where the first drag left the platform, so the gesture as a whole changes nothing,
  // although both its moves did. The next undo therefore reverts the first drag.
  ASSERT_TRUE(model.Move(a, 200, 280).done());
  model.EndGesture();
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Platforms(), before);

  // An unmatched end is ignored; edits outside a gesture are one step each.
  model.EndGesture();
  ASSERT_TRUE(model.Move(a, 500, 100).done());
  ASSERT_TRUE(model.Move(a, 600, 100).done());
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Platforms()[a], (PlatformSpan{500, 100, 560}));
}

TEST(EditorModel, SlotAtFindsThePlatformUnderAPoint) {
  Model model;
  const int low = model.Add(100, 300, 100, false).slot;
  // Covers x 150 to 249 and rows 290 to 304, the other x 100 to 199 and rows 300 to 314. They
  // overlap at x 150 to 199 in rows 300 to 304, where this one is expected.
  const int high = model.Add(150, 290, 100, false).slot;
  struct Case {
    game::TPoint at;
    std::optional<int> slot;
  };
  // The points sit on the last pixel inside or the first one outside: 199 and row 314 still belong
  // to the lower platform, while x 250 and row 315 belong to none.
  const Case cases[] = {
      {{100, 300}, low},
      {{199, 314}, low},
      {{200, 304}, high},
      {{160, 300}, high},
      {{160, 305}, low},
      {{99, 300}, std::nullopt},
      {{120, 315}, std::nullopt},
      {{250, 295}, std::nullopt},
      {{INT32_MAX, INT32_MAX}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model.SlotAt(c.at), c.slot) << c.at.x << "," << c.at.y;
  }
}

TEST(EditorModel, SnapGoesToTheNearestGridLine) {
  struct Case {
    int32_t grid, value, snapped;
  };
  // Halfway values go to the higher line, also below zero: 125 gives 130 and -15 gives -10. Near
  // INT32_MAX the nearest multiple of 16 would be 2^31, which does not fit, so the line below is
  // expected. INT32_MIN is itself a multiple of 16 and stays.
  const Case cases[] = {
      {0, 123, 123},
      {1, 123, 123},
      {-8, 123, 123},
      {10, 123, 120},
      {10, 125, 130},
      {10, 129, 130},
      {10, -3, 0},
      {10, -6, -10},
      {10, -15, -10},
      {16, 2799, 2800},
      {16, INT32_MAX, INT32_MAX / 16 * 16},
      {16, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    Model model;
    model.SetGrid(c.grid);
    // A negative grid is kept as 0, which like 1 leaves values as they are.
    EXPECT_EQ(model.Grid(), std::max(c.grid, 0));
    EXPECT_EQ(model.Snap(c.value), c.snapped) << "grid " << c.grid << " value " << c.value;
  }
}

}  // namespace
