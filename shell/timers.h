#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/services.h"
#include "shell/host.h"

// The three timers of the main window on one clock: the game tick (28 ms, only while the window
// is active), the menu tick (25 ms) and the restart timer (1000 ms). A timer is due once its
// interval has passed since its last tick, its switch-on or its resumption; a tick that comes
// late is not made up, the next interval counts from the moment it fired.
namespace shell {

struct TimerSettings {
  int64_t intervalMs;
  bool activeOnly;  // stops while the window is not active
  bool frameTimer;  // a frame timer; the error box runs none
};

inline constexpr std::array<TimerSettings, 3> kTimerSettings{{
    {28, true, true},     // DXTimer1
    {25, false, true},    // MenuTimer
    {1000, false, false}  // timer1
}};

// Round to the nearest integer, halves to the even neighbour, of numerator / denominator
// (denominator > 0, numerator >= 0).
int64_t RoundHalfEven(int64_t numerator, int64_t denominator);

class TimerScheduler final : public game::Timers {
 public:
  // At program start: DXTimer1 off, MenuTimer on, timer1 off; the menu's first tick is due one
  // interval after construction.
  explicit TimerScheduler(const Clock& clock);

  void SetEnabled(game::TimerId timer, bool on) override;
  bool Enabled(game::TimerId timer) const override;
  // Game ticks per second: counted over at least 1000 ms of the clock, rounded half to even.
  int32_t FrameRate() const override { return frameRate_; }

  // The window's activation. Resuming gives an ActiveOnly timer a fresh interval.
  void SetActive(bool active);
  bool Active() const { return active_; }

  // A held timer is never due: its handler is still running. Its interval goes on counting from
  // its last tick, so once released it fires at the next chance if that interval has passed; the
  // ticks that fell while it was held are not made up.
  void SetHeld(game::TimerId timer, bool held);

  // When the next timer (frame timers only with `frameTimers` false excluded) comes due;
  // kNoDeadline when none is running.
  int64_t NextDue(bool frameTimers) const;
  // The timer that is due now, earliest due first, ties in the order DXTimer1, MenuTimer,
  // timer1; marks it as fired now. nullopt when none is due.
  std::optional<game::TimerId> TakeDue(bool frameTimers);
  // The clock the timers run on.
  int64_t Now() const { return clock_.NowMs(); }

 private:
  bool Running(int index, bool frameTimers) const;
  // The figure counts from the game timer's switch-on or resumption, not across a pause of it.
  void RestartMeasurement();

  const Clock& clock_;
  std::array<bool, 3> on_{false, true, false};
  std::array<int64_t, 3> last_{};
  std::array<bool, 3> held_{};
  bool active_ = true;
  int32_t frameRate_ = 0;
  int64_t frameCount_ = 0;
  int64_t measureStart_ = 0;
};

}  // namespace shell
