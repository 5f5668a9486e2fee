/*
 * Finds which of three periodic timers is due by adding each one's interval to the clock time kept
 * for it in last_. NextDue gives the earliest such moment, and TakeDue picks one timer, moves its
 * last_ to now and, for DXTimer1, feeds the frame rate count. Both go through Running, so they
 * agree on which timers count at a given moment.
 */
#include "shell/timers.h"

namespace shell {

namespace {

int Index(game::TimerId timer) { return static_cast<int>(timer); }

}  // namespace

int64_t RoundHalfEven(int64_t numerator, int64_t denominator) {
  const int64_t q = numerator / denominator;
  // Doubling the remainder compares it with one half in whole numbers: 5 / 2 leaves 1, twice that
  // equals 2, and the even quotient 2 stands, while 7 / 2 goes from the odd 3 up to 4.
  const int64_t twice = 2 * (numerator % denominator);
  if (twice > denominator || (twice == denominator && (q % 2) != 0)) {
    return q + 1;
  }
  return q;
}

TimerScheduler::TimerScheduler(const Clock& clock) : clock_(clock) {
  const int64_t now = clock_.NowMs();
  last_.fill(now);
  measureStart_ = now;
}

void TimerScheduler::SetEnabled(game::TimerId timer, bool on) {
  const int i = Index(timer);
  // Switching on a timer that is already on must not touch last_, or repeated calls would keep
  // pushing its next tick away.
  if (on_[i] == on) {
    return;
  }
  on_[i] = on;
  if (on) {
    last_[i] = clock_.NowMs();
    if (timer == game::TimerId::DXTimer1) {
      RestartMeasurement();
    }
  }
}

void TimerScheduler::RestartMeasurement() {
  frameCount_ = 0;
  measureStart_ = clock_.NowMs();
}

bool TimerScheduler::Enabled(game::TimerId timer) const { return on_[Index(timer)]; }

void TimerScheduler::SetActive(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  if (active) {
    const int64_t now = clock_.NowMs();
    for (size_t i = 0; i < kTimerSettings.size(); ++i) {
      if (kTimerSettings[i].activeOnly) {
        last_[i] = now;
      }
    }
    RestartMeasurement();
  }
}

void TimerScheduler::SetHeld(game::TimerId timer, bool held) { held_[Index(timer)] = held; }

bool TimerScheduler::Running(int i, bool frameTimers) const {
  const TimerSettings& settings = kTimerSettings[static_cast<size_t>(i)];
  return on_[static_cast<size_t>(i)] && !held_[static_cast<size_t>(i)] &&
         (active_ || !settings.activeOnly) && (frameTimers || !settings.frameTimer);
}

int64_t TimerScheduler::NextDue(bool frameTimers) const {
  int64_t due = kNoDeadline;
  for (int i = 0; i < 3; ++i) {
    if (Running(i, frameTimers)) {
      const int64_t d =
          last_[static_cast<size_t>(i)] + kTimerSettings[static_cast<size_t>(i)].intervalMs;
      if (d < due) {
        due = d;
      }
    }
  }
  return due;
}

std::optional<game::TimerId> TimerScheduler::TakeDue(bool frameTimers) {
  const int64_t now = clock_.NowMs();
  int best = -1;
  int64_t bestDue = kNoDeadline;
  for (int i = 0; i < 3; ++i) {
    const auto u = static_cast<size_t>(i);
    if (Running(i, frameTimers)) {
      const int64_t d = last_[u] + kTimerSettings[u].intervalMs;
      // The strict comparison keeps the lower index when two timers are due at the same moment.
      if (d <= now && d < bestDue) {
        best = i;
        bestDue = d;
      }
    }
  }
  if (best < 0) {
    return std::nullopt;
  }
  last_[static_cast<size_t>(best)] = now;
  const auto timer = static_cast<game::TimerId>(best);
  if (timer == game::TimerId::DXTimer1) {
    ++frameCount_;
    const int64_t elapsed = now - measureStart_;
    if (elapsed >= 1000) {
      // For example, 36 ticks in 1008 ms give 36000 / 1008, about 35.7, which is stored as 36.
      frameRate_ = static_cast<int32_t>(RoundHalfEven(frameCount_ * 1000, elapsed));
      frameCount_ = 0;
      measureStart_ = now;
    }
  }
  return timer;
}

}  // namespace shell
