// The keyboard and clock of the Win32 backend: the bit layout of KeyState on real key events,
// and the clock's unit.
#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"

using namespace win32;

namespace {

void SendKey(int virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u) << "error " << GetLastError();
}

struct KeyCase {
    const char* name;
    int virtualKey;  // one key per case: the key state is shared by every process of the desktop
    bool pressFirst;
    bool releaseBeforeQuery;
    std::int16_t firstQuery;
    std::int16_t secondQuery;
};

class Win32KeyState : public testing::TestWithParam<KeyCase> {};

// Down now is bit 15, pressed since the last query is bit 0, and a query clears bit 0.
TEST_P(Win32KeyState, ReportsDownAndPressedSinceTheLastQuery) {
    const KeyCase& c = GetParam();
    const int key = c.virtualKey;
    KeyState(key);  // clears a latch left by an earlier case
    if (c.pressFirst) {
        SendKey(key, false);
    }
    if (c.releaseBeforeQuery) {
        SendKey(key, true);
    }
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(key)), static_cast<std::uint16_t>(c.firstQuery));
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(key)), static_cast<std::uint16_t>(c.secondQuery));
    SendKey(key, true);
}

constexpr std::int16_t kDownAndPressed = static_cast<std::int16_t>(kKeyDownBit | kKeyPressedBit);
constexpr std::int16_t kDown = static_cast<std::int16_t>(kKeyDownBit);
constexpr std::int16_t kPressed = static_cast<std::int16_t>(kKeyPressedBit);

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32KeyState,
    testing::Values(KeyCase{"Untouched", kKeyF, false, false, 0, 0},
                    KeyCase{"PressedAndHeld", kKeyW, true, false, kDownAndPressed, kDown},
                    KeyCase{"TappedBetweenQueries", kKeyS, true, true, kPressed, 0}),
    [](const testing::TestParamInfo<KeyCase>& testCase) {
        return std::string(testCase.param.name);
    });

// The performance counter in 100 ns ticks, split so that the product cannot overflow.
std::int64_t PerformanceCounterTicks() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER counter{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    const std::int64_t perSecond = frequency.QuadPart;
    return counter.QuadPart / perSecond * kClockTicksPerSecond +
           counter.QuadPart % perSecond * kClockTicksPerSecond / perSecond;
}

// The steady clock of Windows is the performance counter; the wall clock would be decades away.
TEST(Win32Clock, CountsHundredNanosecondTicksOfThePerformanceCounter) {
    EXPECT_NEAR(static_cast<double>(ClockNow()), static_cast<double>(PerformanceCounterTicks()),
                static_cast<double>(kClockTicksPerSecond));
}

TEST(Win32Clock, ASleepOfAQuarterSecondAdvancesItByAboutThatMany) {
    const std::int64_t before = ClockNow();
    SleepMs(250);
    const std::int64_t elapsed = ClockNow() - before;
    EXPECT_GE(elapsed, 2'400'000);  // the clock's granularity may round the start down
    EXPECT_LT(elapsed, 5 * kClockTicksPerSecond);
}

}  // namespace
