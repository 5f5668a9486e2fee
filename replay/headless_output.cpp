/*
 * Passes loop notifications on to several observers, and turns them into the text and pictures a
 * headless run was asked for. BeforeTick and AfterTick must come in pairs, since the stack of
 * running ticks between them numbers the event lines. Presented keeps the latest picture while
 * screenshots wait, AfterTick writes those that are due, and Finish complains about the rest and
 * gives the overall result.
 */
#include "replay/headless_output.h"

#include <algorithm>
#include <ostream>

#include "game/printable.h"
#include "platform/png.h"
#include "platform/surface.h"
#include "shell/loop.h"

namespace replay {

void ObserverFan::BeforeTick(game::TimerId timer, uint64_t tick) {
  for (shell::LoopObserver* o : observers_) {
    o->BeforeTick(timer, tick);
  }
}

void ObserverFan::AfterTick(game::TimerId timer, uint64_t tick) {
  for (shell::LoopObserver* o : observers_) {
    o->AfterTick(timer, tick);
  }
}

void ObserverFan::OnEvent(const shell::HostEvent& event) {
  for (shell::LoopObserver* o : observers_) {
    o->OnEvent(event);
  }
}

void ObserverFan::OnBoxOpened(shell::BoxKind kind, std::string_view text) {
  for (shell::LoopObserver* o : observers_) {
    o->OnBoxOpened(kind, text);
  }
}

void ObserverFan::OnBoxClosed(shell::BoxKind kind) {
  for (shell::LoopObserver* o : observers_) {
    o->OnBoxClosed(kind);
  }
}

void ObserverFan::OnBoxAnswered(bool yes) {
  for (shell::LoopObserver* o : observers_) {
    o->OnBoxAnswered(yes);
  }
}

void ObserverFan::OnSample(const game::InputStates& keyboard, const game::InputStates& joystick) {
  for (shell::LoopObserver* o : observers_) {
    o->OnSample(keyboard, joystick);
  }
}

void ObserverFan::OnQuit() {
  for (shell::LoopObserver* o : observers_) {
    o->OnQuit();
  }
}
HeadlessOutput::HeadlessOutput(const replay::HeadlessOptions& options, std::ostream& out,
                               std::ostream& err)
    : options_(options), out_(out), err_(err), pending_(options.screenshots) {
  // AfterTick looks only at the front, so the earliest tick must be there. The stable sort keeps
  // shots of the same tick in the order they were given.
  std::stable_sort(
      pending_.begin(), pending_.end(),
      [](const replay::Screenshot& a, const replay::Screenshot& b) { return a.tick < b.tick; });
}

void HeadlessOutput::Watch(const shell::Loop& loop, const game::Timers& timers,
                           const game::GameState& state) {
  loop_ = &loop;
  timers_ = &timers;
  state_ = &state;
}

void HeadlessOutput::AfterTick(game::TimerId timer, uint64_t tick) {
  if (!options_.trace.empty() && state_ != nullptr) {
    line_ = "tick=" + std::to_string(tick) + " timer=";
    line_ += game::TimerWord(timer);
    for (const TraceField& field : options_.trace) {
      line_ += ' ';
      line_ += field.name();
      line_ += '=';
      line_ += field.Value(*state_, *timers_);
    }
    line_ += '\n';
    out_ << line_;
  }
  // With shots for ticks 5, 5 and 9, the end of tick 5 saves the first two and leaves the third.
  // Save gets a reference into the list, so the entry is erased only afterwards.
  while (!pending_.empty() && pending_.front().tick <= tick) {
    Save(pending_.front());
    pending_.erase(pending_.begin());
  }
  // Comes last, so that the tick counts as running until its trace and screenshots are done.
  running_.pop_back();
}

void HeadlessOutput::OnBoxOpened(shell::BoxKind kind, std::string_view text) {
  Event(kind == shell::BoxKind::Error ? "error " : "message ", text);
}

void HeadlessOutput::OnQuit() {
  // Repeated notifications still give a single quit line.
  if (!quit_) {
    quit_ = true;
    Event("quit", "");
  }
}

void HeadlessOutput::Presented(const platform::Surface& surface) {
  if (!pending_.empty()) {
    picture_ = platform::ImageFromSurface(surface.Sdl());
  }
}

bool HeadlessOutput::Finish() {
  for (const replay::Screenshot& shot : pending_) {
    err_ << "scrollin: no screenshot " << game::EscapeControls(shot.path)
         << ": the run ended before tick " << shot.tick << '\n';
    ok_ = false;
  }
  // A second call repeats no complaint but returns the same result, as ok_ is never set back to
  // true.
  pending_.clear();
  return ok_;
}

void HeadlessOutput::Dump() {
  if (!options_.dump || state_ == nullptr) {
    return;
  }
  std::string text;
  for (const std::string& line : DumpLines(*state_, *timers_)) {
    text += line;
    text += '\n';
  }
  out_ << text;
}

// Ticks can nest: if tick 8 starts inside tick 7, events carry 8 until it ends, then 7 again.
// Between ticks the loop's own count serves, or 0 before Watch.
uint64_t HeadlessOutput::Now() const {
  if (!running_.empty()) {
    return running_.back();
  }
  return loop_ != nullptr ? loop_->TicksRun() : 0;
}

void HeadlessOutput::Event(std::string_view what, std::string_view text) {
  if (!options_.events) {
    return;
  }
  line_ = "tick=" + std::to_string(Now()) + ' ';
  line_ += what;
  line_ += text;
  line_ += '\n';
  out_ << line_;
}

void HeadlessOutput::Save(const replay::Screenshot& shot) {
  std::string error;
  // A width of zero means that Presented has stored no picture yet.
  if (picture_.width == 0) {
    error = "nothing was presented by tick " + std::to_string(shot.tick);
  } else if (platform::WritePng(shot.path, picture_, error)) {
    return;
  }
  err_ << "scrollin: no screenshot " << game::EscapeControls(shot.path) << ": "
       << game::EscapeControls(error) << '\n';
  ok_ = false;
}

}  // namespace replay
