// The terminal build's clock: monotonic, so a wall-clock jump never makes a frame run backwards.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace posix {

inline constexpr std::int64_t kTicksPerMillisecond = kClockTicksPerSecond / 1000;

// Monotonic time in 100-nanosecond ticks.
std::int64_t MonotonicTicks();

}  // namespace posix
