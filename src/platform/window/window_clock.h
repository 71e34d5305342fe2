// The window build's clock: SDL's performance counter, monotonic on every system SDL runs on.
#pragma once

#include <cstdint>

inline constexpr std::int64_t kWindowTicksPerSecond = 10000000;
inline constexpr std::int64_t kWindowTicksPerMillisecond = 10000;

// Monotonic time in 100-nanosecond ticks.
std::int64_t WindowClockTicks();
