#include "editor/model.h"

#include <algorithm>
#include <climits>

#include "game/game_state.h"
#include "game/rules.h"

namespace editor {

namespace {

// Rectangles in 64 bits, so that no 32-bit value an edit or a file brings can overflow here.
struct Box {
  int64_t left, top, right, bottom;
};

bool Overlap(const Box& a, const game::TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsPlatform(const game::PlatformSpan& p) { return p.X2 > p.X; }

}  // namespace

Layout EmptyLayout() {
  Layout layout;
  layout.fill(kEmptySlot);
  return layout;
}

Refusal Check(int slot, const game::PlatformSpan& span) {
  if (slot < 0 || slot >= game::kPlatformSlots) {
    return Refusal::NoSuchPlatform;
  }
  const int64_t reach = game::Swings(slot) ? game::kSwingLimit : 0;
  // Where the platform can be while the level plays: a swinging one all along its way.
  const Box way{span.X, span.Y, int64_t{span.X2} + reach, int64_t{span.Y} + game::kPlatformHeight};
  if (int64_t{span.X2} - span.X < kMinWidth) {
    return Refusal::TooNarrow;
  }
  if (way.left < 0 || way.right > game::kWorldWidth) {
    return Refusal::OutsideWorld;
  }
  if (way.top < 0 || way.bottom > game::kScreenHeight) {
    return Refusal::OutsidePicture;
  }
  if (Overlap(way, game::kStartPadWorld) || Overlap(way, game::kFinishPadWorld)) {
    return Refusal::OnPad;
  }
  return Refusal::None;
}

Model::Model(const Layout& layout) : layout_(layout) {}

int Model::Count() const {
  return static_cast<int>(std::count_if(layout_.begin(), layout_.end(), IsPlatform));
}

std::optional<int> Model::SlotAt(game::TPoint world) const {
  for (int i = game::kPlatformSlots - 1; i >= 0; --i) {
    const game::PlatformSpan& p = layout_[i];
    if (IsPlatform(p) && p.X <= world.x && world.x < p.X2 && p.Y <= world.y &&
        int64_t{world.y} < int64_t{p.Y} + game::kPlatformHeight) {
      return i;
    }
  }
  return std::nullopt;
}

EditResult Model::Add(int32_t x, int32_t y, int32_t width, bool swinging) {
  const int64_t right = int64_t{x} + width;
  if (right > INT32_MAX) {
    return {Refusal::OutsideWorld, -1};
  }
  const int first = swinging ? 0 : 1;
  // A negative width is as narrow as none.
  const game::PlatformSpan span{x, y, static_cast<int32_t>(std::max<int64_t>(right, x))};
  if (const Refusal refusal = Check(first, span); refusal != Refusal::None) {
    return {refusal, -1};
  }
  for (int i = first; i < game::kPlatformSlots; ++i) {
    if (game::Swings(i) == swinging && !IsPlatform(layout_[i])) {
      return Apply(i, span);
    }
  }
  return {Refusal::NoFreeSlot, -1};
}

EditResult Model::Move(int slot, int32_t x, int32_t y) {
  if (slot < 0 || slot >= game::kPlatformSlots || !IsPlatform(layout_[slot])) {
    return {Refusal::NoSuchPlatform, -1};
  }
  const game::PlatformSpan& p = layout_[slot];
  const int64_t right = int64_t{x} + (int64_t{p.X2} - p.X);
  if (right > INT32_MAX) {
    return {Refusal::OutsideWorld, -1};
  }
  return Apply(slot, {x, y, static_cast<int32_t>(right)});
}

EditResult Model::Resize(int slot, int32_t x, int32_t x2) {
  if (slot < 0 || slot >= game::kPlatformSlots || !IsPlatform(layout_[slot])) {
    return {Refusal::NoSuchPlatform, -1};
  }
  return Apply(slot, {x, layout_[slot].Y, x2});
}

EditResult Model::Delete(int slot) {
  if (slot < 0 || slot >= game::kPlatformSlots || !IsPlatform(layout_[slot])) {
    return {Refusal::NoSuchPlatform, -1};
  }
  Record(slot, kEmptySlot);
  return {Refusal::None, slot};
}

EditResult Model::Apply(int slot, const game::PlatformSpan& after) {
  if (const Refusal refusal = Check(slot, after); refusal != Refusal::None) {
    return {refusal, -1};
  }
  Record(slot, after);
  return {Refusal::None, slot};
}

void Model::Record(int slot, const game::PlatformSpan& after) {
  game::PlatformSpan& now = layout_[slot];
  if (now == after) {
    return;  // nothing changes: no undo step, no new revision
  }
  if (gestureDepth_ == 0 || !gestureOpen_) {
    undo_.emplace_back();
    gestureOpen_ = gestureDepth_ > 0;
  }
  Step& step = undo_.back();
  // Within one gesture a slot keeps its first "before"; undo restores the state before the drag.
  auto same =
      std::find_if(step.begin(), step.end(), [&](const Change& c) { return c.slot == slot; });
  if (same != step.end()) {
    same->after = after;
  } else {
    step.push_back({slot, now, after});
  }
  now = after;
  redo_.clear();
  ++revision_;
}

void Model::BeginGesture() { ++gestureDepth_; }

void Model::EndGesture() {
  if (gestureDepth_ == 0) {
    return;
  }
  if (--gestureDepth_ == 0) {
    // A drag that ended where it began leaves no step to undo.
    if (gestureOpen_ && std::all_of(undo_.back().begin(), undo_.back().end(),
                                    [](const Change& c) { return c.before == c.after; })) {
      undo_.pop_back();
    }
    gestureOpen_ = false;
  }
}

bool Model::Undo() {
  gestureOpen_ = false;  // an undo inside a drag ends the drag's step
  if (undo_.empty()) {
    return false;
  }
  Step step = std::move(undo_.back());
  undo_.pop_back();
  for (auto c = step.rbegin(); c != step.rend(); ++c) {
    layout_[c->slot] = c->before;
  }
  redo_.push_back(std::move(step));
  ++revision_;
  return true;
}

bool Model::Redo() {
  gestureOpen_ = false;
  if (redo_.empty()) {
    return false;
  }
  Step step = std::move(redo_.back());
  redo_.pop_back();
  for (const Change& c : step) {
    layout_[c.slot] = c.after;
  }
  undo_.push_back(std::move(step));
  ++revision_;
  return true;
}

void Model::SetGrid(int32_t step) { grid_ = std::max(step, 0); }

int32_t Model::Snap(int32_t value) const {
  if (grid_ <= 1) {
    return value;
  }
  // Floor division, so that negative values snap like positive ones; halves go up.
  const int64_t shifted = int64_t{value} + grid_ / 2;
  int64_t q = shifted / grid_;
  if (shifted % grid_ < 0) {
    --q;
  }
  // Near the ends of the range, the nearest grid line that 32 bits hold.
  if (q * grid_ > INT32_MAX) {
    --q;
  }
  return static_cast<int32_t>(q * grid_);
}

}  // namespace editor
