#pragma once

#include <cstdint>

// The real clocks of a session in the window.
namespace platform {

// Milliseconds on a monotonic clock since SDL started.
int64_t MonotonicMs();

// Milliseconds since local midnight: the seed of a session in the window.
uint32_t MillisecondsOfDay();

}  // namespace platform
