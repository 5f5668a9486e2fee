#include "editor/proof.h"

#include <algorithm>
#include <utility>

namespace editor {

Proof::Proof() = default;
Proof::~Proof() = default;
Proof::Proof(Proof&&) noexcept = default;
Proof& Proof::operator=(Proof&&) noexcept = default;

void Proof::Restart(const Layout& layout) {
  layout_ = layout;
  search_ = std::make_unique<route::Search>(layout);
  verdict_ = Verdict::Searching;
  route_.clear();
  inputs_.clear();
  firstUnreachable_.reset();
  steps_ = 0;
}

void Proof::Step(uint64_t budget) {
  if (!search_ || verdict_ != Verdict::Searching) {
    return;
  }
  const bool done = search_->Advance(budget);
  steps_ = search_->Result().expanded;
  if (!done) {
    return;
  }
  if (search_->Result().route) {
    inputs_ = *search_->Result().route;
    // The search's own states are compact ones; the positions come from playing the route again,
    // which gives the same frames.
    route::Replay(layout_, inputs_, route::Birds{}, route::Start{}, &route_);
    verdict_ = Verdict::Finishable;
  } else {
    // Where the way breaks off: the first platform beyond the farthest one stood on. A ledge
    // left of that which no state happened to stand on (a high one the way passes under) is not
    // what keeps the level from being finished.
    const auto& stood = search_->StoodOn();
    int32_t farthest = game::kStartPadWorld.left;
    for (int i = 0; i < game::kPlatformSlots; ++i) {
      if (stood[i]) {
        farthest = std::max(farthest, layout_[i].X);
      }
    }
    for (int i = 0; i < game::kPlatformSlots; ++i) {
      const game::PlatformSpan& p = layout_[i];
      if (p.X2 > p.X && !stood[i] && p.X > farthest &&
          (!firstUnreachable_ || p.X < layout_[*firstUnreachable_].X)) {
        firstUnreachable_ = i;
      }
    }
    verdict_ = Verdict::Unfinishable;
  }
  search_.reset();  // its states and trace are of no more use
}

}  // namespace editor
