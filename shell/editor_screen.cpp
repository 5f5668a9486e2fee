/*
 * Turns keys, mouse and ticks into edits of the layout and movements of the view. A press sets the
 * kind of drag, moves, wheel and ticks carry it on, and the release ends it. The outcome of each
 * add, move, resize or delete goes through Took, which keeps the note and the refused place for
 * the picture. Saving, test play and quitting are only left as a request for the owner to take.
 * Each tick also gives the proof some steps, after restarting it if the layout's revision has
 * changed.
 */
#include "shell/editor_screen.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "game/game_state.h"
#include "game/rules.h"
#include "game/wrap.h"
#include "shell/host.h"

namespace shell {
namespace {

using game::wrap::Add;
using game::wrap::Sub;

// Layouts are indexed by slot, and a slot without a platform is told by its ends: a width of zero
// or less means empty.
bool IsPlatform(const game::PlatformSpan& p) { return p.X2 > p.X; }

game::TRect RectOf(const game::PlatformSpan& p) {
  return {p.X, p.Y, p.X2, Add(p.Y, game::kPlatformHeight)};
}

}  // namespace

// The saved layout is copied from the model, not from the argument, so a screen just opened
// compares equal to it and does not count as unsaved.
EditorScreen::EditorScreen(const editor::Layout& layout, std::filesystem::path saveTo, bool opened)
    : model_(layout), saveTo_(std::move(saveTo)), note_(opened ? Note::Opened : Note::NewFile) {
  model_.SetGrid(kEditorGrid);
  saved_ = model_.Platforms();
}

// The view scrolls sideways only: at a scroll of 200, surface x 30 is world x 230, and y is the
// same in both.
game::TPoint EditorScreen::World(int32_t x, int32_t y) const { return {x + scroll_, y}; }

// Each change of the scroll comes through here, so callers may ask for places beyond either end
// and get the nearest one allowed.
void EditorScreen::ScrollTo(int32_t scroll) { scroll_ = std::clamp(scroll, 0, game::kMaxScrollX); }

// The check is by slot: if an undo changes the chosen platform but leaves its slot filled, the
// choice stays.
void EditorScreen::KeepChoiceValid() {
  if (chosen_ && !IsPlatform(model_.Platforms()[static_cast<size_t>(*chosen_)])) {
    chosen_.reset();
  }
}

void EditorScreen::Took(const editor::EditResult& result, int slot,
                        const game::PlatformSpan& wanted) {
  if (result.done()) {
    refusedAt_.reset();
    // Success takes away a refusal only; a note such as a save or an opened file stays.
    if (note_ == Note::Refused) {
      note_ = Note::None;
    }
    return;
  }
  note_ = Note::Refused;
  refusal_ = result.refusal;
  // An edit with a slot has the kind of that slot. A negative slot means there was none to ask,
  // and the kind set for new platforms is used.
  refusedSwinging_ = slot >= 0 ? game::Swings(slot) : newSwinging_;
  refusedAt_ = RectOf(wanted);
}

// With Ctrl held only the four shortcuts count and other keys do nothing, so Ctrl+G leaves the
// grid alone. Request keys just set the request, and a later one replaces one not yet taken.
void EditorScreen::KeyDown(uint16_t key, bool ctrl) {
  if (ctrl) {
    switch (key) {
      case 'Z':
      case 'Y': {
        const bool undo = key == 'Z';
        if (!(undo ? model_.Undo() : model_.Redo())) {
          Say(undo ? Note::NothingToUndo : Note::NothingToRedo);
        } else if (note_ == Note::NothingToUndo || note_ == Note::NothingToRedo ||
                   note_ == Note::Refused) {
          Say(Note::None);  // no longer true
        }
        refusedAt_.reset();
        KeepChoiceValid();
        break;
      }
      case 'S':
        request_ = Request::Save;
        break;
      case 'Q':
        request_ = Request::Quit;
        break;
      default:
        break;
    }
    return;
  }
  switch (key) {
    case kKeyF1:
      longHelp_ = !longHelp_;
      break;
    case kKeyF5:
      request_ = Request::TestPlay;
      break;
    case kKeyEsc:
      // Esc works in two steps: it closes the long help if that is open, and only otherwise drops
      // the choice.
      if (longHelp_) {
        longHelp_ = false;
      } else {
        chosen_.reset();
      }
      break;
    case kKeyTab:
      newSwinging_ = !newSwinging_;
      break;
    case 'G':
      model_.SetGrid(model_.Grid() > 0 ? 0 : kEditorGrid);
      break;
    case kKeyDelete:
    case kKeyBackspace:
      DeleteChosen();
      break;
    case kKeyPlus:
      // The step is the grid, or one pixel with the grid off.
      Widen(model_.Grid() > 0 ? model_.Grid() : 1);
      break;
    case kKeyMinus:
      Widen(-(model_.Grid() > 0 ? model_.Grid() : 1));
      break;
    case kKeyHome:
      ScrollTo(0);
      break;
    case kKeyEnd:
      ScrollTo(game::kMaxScrollX);
      break;
    case kKeyPageUp:
      ScrollTo(scroll_ - kEditorScrollPerPage);
      break;
    case kKeyPageDown:
      ScrollTo(scroll_ + kEditorScrollPerPage);
      break;
    default:
      break;
  }
}

void EditorScreen::Delete(int slot) {
  // Took reads the platform passed here only when the delete was refused, so it does not matter
  // that a successful delete has already changed the slot.
  Took(model_.Delete(slot), slot, model_.Platforms()[static_cast<size_t>(slot)]);
  KeepChoiceValid();
}

void EditorScreen::DeleteChosen() {
  if (!chosen_) {
    Say(Note::NothingChosen);
    return;
  }
  Delete(*chosen_);
}

// The left end stays and the right end moves: with a grid of 10, a platform from 100 to 180 is
// asked to end at 190 or at 170.
void EditorScreen::Widen(int32_t by) {
  if (!chosen_) {
    Say(Note::NothingChosen);
    return;
  }
  const int slot = *chosen_;
  game::PlatformSpan wanted = model_.Platforms()[static_cast<size_t>(slot)];
  wanted.X2 = Add(wanted.X2, by);
  Took(model_.Resize(slot, wanted.X, wanted.X2), slot, wanted);
}

void EditorScreen::MouseDown(int32_t x, int32_t y, bool secondary) {
  pointer_ = {x, y};
  // While a drag runs, further presses do nothing but update the pointer, so the right button
  // cannot delete a platform in the middle of a drag.
  if (y < present::kEditorStatusBottom || drag_ != Drag::None) {
    return;
  }
  const game::TPoint world = World(x, y);
  const std::optional<int> slot = model_.SlotAt(world);
  if (secondary) {
    if (slot) {
      Delete(*slot);
    }
    return;
  }
  pressedAt_ = {x, y};
  pressedScroll_ = scroll_;
  if (!slot) {
    drag_ = Drag::Pending;
    return;
  }
  chosen_ = slot;
  const game::PlatformSpan& p = model_.Platforms()[static_cast<size_t>(*slot)];
  grip_ = {Sub(world.x, p.X), Sub(world.y, p.Y)};
  // Ends are taken only where the platform is wide enough to keep a middle to move it by. A
  // platform a file brings may span the whole 32-bit range: its sizes are taken in 64 bits.
  const int64_t fromLeft = int64_t{world.x} - p.X;
  const int64_t toRight = int64_t{p.X2} - world.x;
  const bool wide = int64_t{p.X2} - p.X >= 3 * kEditorEndGrip;
  // X2 lies one past the last column, hence `<` on one side and `<=` on the other. From 100 to
  // 180, columns 100 to 105 take the left end and 174 to 179 the right, six each. Below a width of
  // 18 each press moves the platform.
  if (wide && fromLeft < kEditorEndGrip) {
    drag_ = Drag::LeftEnd;
  } else if (wide && toRight <= kEditorEndGrip) {
    drag_ = Drag::RightEnd;
  } else {
    drag_ = Drag::Move;
  }
  // Paired with EndGesture in MouseUp, which is called for the same three kinds of drag, so all
  // edits of one drag lie between the two.
  model_.BeginGesture();
}

void EditorScreen::DragTo(game::TPoint world) {
  const int slot = *chosen_;
  const game::PlatformSpan& now = model_.Platforms()[static_cast<size_t>(slot)];
  game::PlatformSpan wanted = now;
  switch (drag_) {
    case Drag::Move: {
      // Only the left and top are snapped and the width is added afterwards, so a move cannot
      // change it. With a grip of 30, a pointer at world x 157 asks for X 127 before snapping.
      const int32_t width = Sub(now.X2, now.X);
      wanted.X = model_.Snap(Sub(world.x, grip_.x));
      wanted.Y = model_.Snap(Sub(world.y, grip_.y));
      wanted.X2 = Add(wanted.X, width);
      if (wanted != now) {
        Took(model_.Move(slot, wanted.X, wanted.Y), slot, wanted);
      }
      return;
    }
    case Drag::LeftEnd:
      wanted.X = model_.Snap(world.x);
      break;
    case Drag::RightEnd:
      wanted.X2 = model_.Snap(world.x + 1);
      // The column under the pointer becomes the last one inside: a pointer at 179 asks for an end
      // at 180 before snapping.
      break;
    default:
      return;
  }
  if (wanted != now) {
    Took(model_.Resize(slot, wanted.X, wanted.X2), slot, wanted);
  }
}

void EditorScreen::MouseMove(int32_t x, int32_t y) {
  pointer_ = {x, y};
  switch (drag_) {
    case Drag::None:
      return;
    case Drag::Pending:
      // Four pixels on either axis still count as a click, five make a drag. The fall through lets
      // the move that crosses the limit scroll the view at once.
      if (std::abs(x - pressedAt_.x) <= kEditorDragSlop &&
          std::abs(y - pressedAt_.y) <= kEditorDragSlop) {
        return;
      }
      drag_ = Drag::View;
      [[fallthrough]];
    case Drag::View:
      // Measured from the press, not from the last move, so running into an end of the world adds
      // up no error. Pressed at x 400 with scroll 300, a pointer at 350 gives 350.
      ScrollTo(pressedScroll_ - (x - pressedAt_.x));
      return;
    case Drag::Move:
    case Drag::LeftEnd:
    case Drag::RightEnd:
      DragTo(World(x, y));
      return;
  }
}

void EditorScreen::AddAt(game::TPoint world) {
  // The platform's middle under the pointer, its top a little above it.
  const int32_t x = model_.Snap(world.x - kEditorNewWidth / 2);
  const int32_t y = model_.Snap(world.y - game::kPlatformHeight / 2);
  const editor::EditResult result = model_.Add(x, y, kEditorNewWidth, newSwinging_);
  Took(result, result.slot, {x, y, x + kEditorNewWidth});
  if (result.done()) {
    chosen_ = result.slot;
  }
}

void EditorScreen::MouseUp(int32_t x, int32_t y, bool secondary) {
  pointer_ = {x, y};
  if (secondary) {
    return;
  }
  switch (drag_) {
    case Drag::Pending:
      // The old choice goes first, so a refused add leaves nothing chosen.
      chosen_.reset();
      AddAt(World(x, y));
      break;
    case Drag::Move:
    case Drag::LeftEnd:
    case Drag::RightEnd:
      model_.EndGesture();
      // The note goes on saying why; the refused place was the drag's.
      refusedAt_.reset();
      break;
    case Drag::None:
    case Drag::View:
      break;
  }
  drag_ = Drag::None;
}

void EditorScreen::Wheel(int32_t notches) {
  ScrollTo(scroll_ - notches * kEditorScrollPerNotch);
  if (drag_ == Drag::Move || drag_ == Drag::LeftEnd || drag_ == Drag::RightEnd) {
    // The pointer has not moved on the surface, but the world under it has, so the held platform
    // must be placed again.
    DragTo(World(pointer_.x, pointer_.y));
  }
}

void EditorScreen::Tick(int scroll) {
  const bool holding = drag_ == Drag::Move || drag_ == Drag::LeftEnd || drag_ == Drag::RightEnd;
  // A platform held near an edge of the picture takes the view along that way.
  if (holding && scroll == 0) {
    // Arrows held win over the edges. With an edge of 24, columns 0 to 23 scroll left and the last
    // 24 scroll right.
    scroll = pointer_.x < kEditorEdgeScroll                         ? -1
             : pointer_.x >= game::kScreenWidth - kEditorEdgeScroll ? 1
                                                                    : 0;
  }
  if (scroll != 0) {
    ScrollTo(scroll_ + scroll * kEditorScrollPerTick);
    // A platform held by the mouse goes along with the view.
    if (holding) {
      DragTo(World(pointer_.x, pointer_.y));
    }
  }
  // The proven revision starts empty, so the first tick starts the proof. The restart comes before
  // the step, so no steps are spent on the old layout.
  if (provenRevision_ != model_.Revision()) {
    proof_.Restart(model_.Platforms());
    provenRevision_ = model_.Revision();
  }
  proof_.Step(editor::kProofStepsPerTick);
}

// Taking a request clears it, so each is carried out once.
EditorScreen::Request EditorScreen::TakeRequest() { return std::exchange(request_, Request::None); }

void EditorScreen::Saved(bool written) {
  note_ = written ? Note::Saved : Note::SaveFailed;
  // After a failed save the old saved layout stays, and changes still count as unsaved.
  if (written) {
    saved_ = model_.Platforms();
  }
}

void EditorScreen::TestPlayFailed(std::string why) {
  note_ = Note::TestPlayFailed;
  testPlayError_ = std::move(why);
}

}  // namespace shell
