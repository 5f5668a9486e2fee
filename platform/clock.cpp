/*
 * Offers SDL's tick count for measuring spans and the system clock for the local time of day.
 */
#include "platform/clock.h"

#include <SDL.h>

#include <chrono>
#include <ctime>

#include "platform/os/files.h"

namespace platform {

int64_t MonotonicMs() { return static_cast<int64_t>(SDL_GetTicks64()); }

uint32_t MillisecondsOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const std::tm local = LocalTime(seconds);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // 01:02:03 and 45 ms give 3723 * 1000 + 45 = 3723045.
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
                               ms);
}

}  // namespace platform
