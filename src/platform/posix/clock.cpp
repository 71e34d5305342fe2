/*
 * Converts CLOCK_MONOTONIC readings into the seam's 100-nanosecond ticks.
 */
#include "platform/posix/clock.h"

#include <ctime>

namespace posix {

namespace {

constexpr std::int64_t kNanosecondsPerTick = 100;

}  // namespace

std::int64_t MonotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // E.g. 2 s 550 ns gives 20,000,005 ticks; any leftover below 100 ns is dropped.
    return static_cast<std::int64_t>(now.tv_sec) * kClockTicksPerSecond +
           static_cast<std::int64_t>(now.tv_nsec) / kNanosecondsPerTick;
}

}  // namespace posix
