// The terminal build's clock: its unit, and sleeping to a deadline that a signal may cut short.
#include "platform/posix/clock.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <csignal>

namespace {

constexpr std::int64_t kMillisecond = kTicksPerMillisecond;

TEST(MonotonicTicks, CountsHundredNanosecondTicksOfTheSteadyClock) {
    const auto steady = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const std::int64_t ticks = MonotonicTicks();
    EXPECT_NEAR(static_cast<double>(ticks), static_cast<double>(steady.count() / 100),
                static_cast<double>(100 * kMillisecond));
}

TEST(SleepUntil, ReturnsOnlyOnceTheDeadlineHasPassed) {
    const std::int64_t start = MonotonicTicks();
    for (const std::int64_t wait : {-50 * kMillisecond, std::int64_t{0}, 30 * kMillisecond}) {
        const std::int64_t deadline = start + wait;
        EXPECT_TRUE(SleepUntil(deadline)) << wait;
        EXPECT_GE(MonotonicTicks(), deadline) << wait;
    }
}

void IgnoreAlarm(int) {}

// A handler without SA_RESTART, as the terminal session installs them.
class SleepUntilWithAlarm : public ::testing::Test {
protected:
    void SetUp() override {
        struct sigaction action {};
        action.sa_handler = IgnoreAlarm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous_);
    }
    void TearDown() override { sigaction(SIGALRM, &previous_, nullptr); }

    static void AlarmIn(int milliseconds) {
        itimerval timer{};
        timer.it_value.tv_usec = milliseconds * 1000;
        setitimer(ITIMER_REAL, &timer, nullptr);
    }

    struct sigaction previous_ {};
};

TEST_F(SleepUntilWithAlarm, ASignalCutsItShortAndTheRestIsSleptByCallingAgain) {
    const std::int64_t deadline = MonotonicTicks() + 400 * kMillisecond;
    AlarmIn(20);
    EXPECT_FALSE(SleepUntil(deadline));
    EXPECT_LT(MonotonicTicks(), deadline);
    EXPECT_TRUE(SleepUntil(deadline));
    EXPECT_GE(MonotonicTicks(), deadline);
}

}  // namespace
