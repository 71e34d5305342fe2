#include "platform/posix/clock.h"

#include <ctime>

std::int64_t MonotonicTicks() {
    constexpr std::int64_t kTicksPerSecond = 10000000;
    constexpr std::int64_t kNanosecondsPerTick = 100;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond +
           static_cast<std::int64_t>(now.tv_nsec) / kNanosecondsPerTick;
}
