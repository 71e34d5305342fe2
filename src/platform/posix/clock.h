// The terminal build's clock: monotonic, so a wall-clock jump never makes a frame run backwards.
#pragma once

#include <cstdint>
#include <ctime>

inline constexpr std::int64_t kTicksPerMillisecond = 10000;

// Monotonic time in 100-nanosecond ticks.
std::int64_t MonotonicTicks();

// The monotonic clock's reading `milliseconds` from now, for clock_nanosleep.
timespec MonotonicTimeAfter(int milliseconds);
