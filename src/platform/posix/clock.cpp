#include "platform/posix/clock.h"

#include <cerrno>
#include <ctime>

namespace {

constexpr std::int64_t kNanosecondsPerTick = 100;

}  // namespace

std::int64_t MonotonicTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kClockTicksPerSecond +
           static_cast<std::int64_t>(now.tv_nsec) / kNanosecondsPerTick;
}

// A relative sleep towards a monotonic deadline: nanosleep is in every POSIX system, where an
// absolute clock_nanosleep is not (macOS has none).
bool SleepUntil(std::int64_t deadline) {
    for (std::int64_t left = deadline - MonotonicTicks(); left > 0;
         left = deadline - MonotonicTicks()) {
        const timespec wait{static_cast<time_t>(left / kClockTicksPerSecond),
                            static_cast<long>((left % kClockTicksPerSecond) * kNanosecondsPerTick)};
        if (nanosleep(&wait, nullptr) != 0 && errno == EINTR) {
            return false;
        }
    }
    return true;
}
