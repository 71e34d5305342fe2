// The terminal build's clock: its unit.
#include "platform/posix/clock.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace posix;

namespace {

// Ticks are read just after the steady clock and must agree with its nanoseconds divided by 100,
// within 100 ms' worth of ticks.
TEST(MonotonicTicks, CountsHundredNanosecondTicksOfTheSteadyClock) {
    const auto steady = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const std::int64_t ticks = MonotonicTicks();
    EXPECT_NEAR(static_cast<double>(ticks), static_cast<double>(steady.count() / 100),
                static_cast<double>(100 * kClockTicksPerMillisecond));
}

}  // namespace
