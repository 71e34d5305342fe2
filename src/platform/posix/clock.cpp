#include "platform/posix/clock.h"

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kNanosecondsPerTick = 100;
constexpr long kNanosecondsPerSecond = 1000000000L;
constexpr long kNanosecondsPerMillisecond = 1000000L;
constexpr int kMillisecondsPerSecond = 1000;

}  // namespace

std::int64_t MonotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond +
           static_cast<std::int64_t>(now.tv_nsec) / kNanosecondsPerTick;
}

timespec MonotonicTimeAfter(int milliseconds) {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    time.tv_sec += milliseconds / kMillisecondsPerSecond;
    time.tv_nsec +=
        static_cast<long>(milliseconds % kMillisecondsPerSecond) * kNanosecondsPerMillisecond;
    if (time.tv_nsec >= kNanosecondsPerSecond) {
        time.tv_sec += 1;
        time.tv_nsec -= kNanosecondsPerSecond;
    }
    return time;
}
