#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/types.h"
#include "level/level.h"

// The level editor's model: a layout being edited, every edit checked against the limits the
// level build and the rules put on a layout, with unlimited undo and redo. No drawing, no input.
namespace editor {

using Layout = level::Layout;

// Why an edit was refused. Each value is one limit, so that the editor can say which.
enum class Refusal : uint8_t {
  None,            // done
  NoSuchPlatform,  // the slot is out of range or holds no platform
  NoFreeSlot,      // every slot of the kind is taken (200 fixed, 51 swinging)
  OutsideWorld,    // some part would lie left of 0 or right of the world's 2800 pixels
  OutsidePicture,  // some part would lie above the picture or below its 480 rows
  TooNarrow,       // narrower than kMinWidth
  OnPad,           // it would cover part of the start pad or the finish pad
};

// The narrowest platform the editor makes: the width of a gift, so that the gift of a fixed
// platform lies on it.
constexpr int32_t kMinWidth = 20;

// What the editor puts in a slot it empties, as the shipped layouts have it: out of the world,
// with the gift that the rules still place for every fixed slot out of sight too.
constexpr game::PlatformSpan kEmptySlot{-200, -200, -200};

// A layout of empty slots only.
Layout EmptyLayout();

struct EditResult {
  Refusal refusal = Refusal::None;
  int slot = -1;  // the slot edited (for Add: the one taken); -1 when refused
  bool done() const { return refusal == Refusal::None; }
};

// The limits an edited platform must keep; a free function so that the editor's screen can ask
// before it edits (to show why a drag stops). `slot` decides swinging: a swinging platform moves
// right by up to 100 pixels, which must stay inside the world too.
Refusal Check(int slot, const game::PlatformSpan& span);

class Model {
 public:
  // Takes a layout as it was read. Platforms that already break a limit are kept as they are, so
  // that a layout the game reads keeps reading the same; only edits are checked.
  explicit Model(const Layout& layout = EmptyLayout());

  const Layout& Platforms() const { return layout_; }
  // Slots that hold a platform (X2 > X).
  int Count() const;
  // The platform whose rectangle (15 high, swinging ones where they stand at rest) holds the
  // world point; of several, the one drawn last (highest slot).
  std::optional<int> SlotAt(game::TPoint world) const;

  // A platform of `width` with its left end and top at (x, y), in the lowest free slot of the
  // kind (slot % 5 == 0 swings). Slot numbers are what the file keeps, so they decide swinging.
  EditResult Add(int32_t x, int32_t y, int32_t width, bool swinging);
  // Left end and top to (x, y), the width kept.
  EditResult Move(int slot, int32_t x, int32_t y);
  // Left and right ends to x and x2.
  EditResult Resize(int slot, int32_t x, int32_t x2);
  EditResult Delete(int slot);

  // Edits between BeginGesture and EndGesture (a drag) undo as one step. Nesting counts.
  void BeginGesture();
  void EndGesture();

  // Each returns false when there is nothing to undo or redo. A new edit clears the redo steps; an
  // undo or redo inside a gesture closes its step, so later edits of the drag make a new one.
  bool Undo();
  bool Redo();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }

  // The grid, in pixels; 0 (or less) switches it off. Edits take their values as given: the
  // editor's screen snaps the pointer's world position with Snap before it edits.
  void SetGrid(int32_t step);
  int32_t Grid() const { return grid_; }
  // The nearest multiple of the grid (value itself with the grid off).
  int32_t Snap(int32_t value) const;

  // Changes with every edit, undo and redo (never with a refused edit): the proof restarts on it.
  uint64_t Revision() const { return revision_; }

 private:
  struct Change {
    int slot;
    game::PlatformSpan before;
    game::PlatformSpan after;
  };
  using Step = std::vector<Change>;

  // Checks the limits, then records.
  EditResult Apply(int slot, const game::PlatformSpan& after);
  // Sets the slot and keeps the change for undo (in the open gesture's step, if any).
  void Record(int slot, const game::PlatformSpan& after);

  Layout layout_{};
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  int gestureDepth_ = 0;
  bool gestureOpen_ = false;  // the current gesture already has its undo step
  int32_t grid_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace editor
