#pragma once

#include <deque>
#include <optional>
#include <utility>

#include "shell/host.h"

// A virtual clock and an event source that hands out scripted events at given times.
namespace shelltest {

class FakeClock final : public shell::Clock {
 public:
  int64_t now = 0;
  int64_t NowMs() const override { return now; }
};

class ScriptedEvents final : public shell::EventSource {
 public:
  explicit ScriptedEvents(FakeClock& clock) : clock_(clock) {}

  // `event` arrives at time `at`; events come in the order they were added.
  void At(int64_t at, shell::HostEvent event) { queue_.emplace_back(at, event); }
  // The run stops at `at` (after the ticks due by then).
  void StopAt(int64_t at) { At(at, {shell::EventKind::Stop}); }

  std::optional<shell::HostEvent> NextEvent(int64_t deadline) override {
    ++calls;
    if (!queue_.empty() && queue_.front().first <= deadline) {
      auto [at, event] = queue_.front();
      queue_.pop_front();
      if (at > clock_.now) {
        clock_.now = at;
      }
      return event;
    }
    if (deadline == shell::kNoDeadline) {
      return shell::HostEvent{shell::EventKind::Stop};
    }
    if (deadline > clock_.now) {
      clock_.now = deadline;
    }
    return std::nullopt;
  }

  int calls = 0;

 private:
  FakeClock& clock_;
  std::deque<std::pair<int64_t, shell::HostEvent>> queue_;
};

}  // namespace shelltest
