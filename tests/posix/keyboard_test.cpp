// The keyboard state the game queries: latches, holds, releases, focus loss, and the autorepeat
// inference of terminals that send only bytes. Times are inputs, in 100 ns ticks.
#include "platform/posix/keyboard.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

constexpr std::int64_t kMs = 10000;
constexpr std::int16_t kDown = static_cast<std::int16_t>(kKeyDownBit);
constexpr std::int16_t kPressed = kKeyPressedBit;
constexpr std::int16_t kDownAndPressed = static_cast<std::int16_t>(kKeyDownBit | kKeyPressedBit);

Keyboard KittyKeyboard() {
    Keyboard keyboard;
    keyboard.kittyProtocol = true;
    return keyboard;
}

TEST(KittyKeyboard, PressSetsDownAndTheLatchWhichTheQueryClears) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[119u", 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kDownAndPressed);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kDown);
}

TEST(KittyKeyboard, RepeatKeepsTheKeyDownWithoutANewPress) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[119u", 0);
    QueryKey(keyboard, kKeyW);
    TakeKeyboardInput(keyboard, "\x1b[119;1:2u", 5000 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kDown);
}

TEST(KittyKeyboard, HeldForAnyTimeStaysDownUntilItsRelease) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[D", 0);
    QueryKey(keyboard, kKeyLeft);
    TakeKeyboardInput(keyboard, "", 10000 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyLeft), kDown);
    TakeKeyboardInput(keyboard, "\x1b[1;1:3D", 10001 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyLeft), 0);
}

TEST(KittyKeyboard, PressAndReleaseWithinOneFrameLeaveOnlyTheLatch) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[102u\x1b[102;1:3u", 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyF), kPressed);
    EXPECT_EQ(QueryKey(keyboard, kKeyF), 0);
}

TEST(KittyKeyboard, ReleaseOfAKeyThatIsUpIsIgnored) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[115;1:3u", 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyS), 0);
}

TEST(KittyKeyboard, SeveralKeysAreHeldTogether) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[119u\x1b[D\x1b[57441;2u\x1b[32u", 0);
    TakeKeyboardInput(keyboard, "\x1b[119;2:2u\x1b[1;2:2D", 500 * kMs);
    for (const int key : {kKeyW, kKeyLeft, kKeyLeftShift, kKeySpace}) {
        EXPECT_EQ(QueryKey(keyboard, key) & kDown, kDown) << key;
    }
    TakeKeyboardInput(keyboard, "\x1b[1;2:3D", 600 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyLeft), 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kDown);
}

TEST(KittyKeyboard, FocusLossReleasesEveryKeyButKeepsLatches) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[119u\x1b[9u", 0);
    QueryKey(keyboard, kKeyW);
    TakeKeyboardInput(keyboard, "\x1b[O", 10 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyTab), kPressed);
}

TEST(KittyKeyboard, PlainByteIsAPressThatHoldsNothing) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "w", 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kPressed);
}

TEST(KittyKeyboard, CtrlCAndCtrlZAreRequestsNotKeys) {
    Keyboard keyboard = KittyKeyboard();
    TakeKeyboardInput(keyboard, "\x1b[99;5u", 0);
    EXPECT_TRUE(keyboard.interruptRequested);
    TakeKeyboardInput(keyboard, "\x1b[122;5u", 0);
    EXPECT_TRUE(keyboard.suspendRequested);
}

// Legacy terminals: one byte per press, then autorepeat bytes after a delay.
struct HoldCase {
    const char* name;
    std::int64_t queryAt;  // ms after the first byte
    bool down;
};

std::string HoldCaseName(const testing::TestParamInfo<HoldCase>& info) {
    return info.param.name;
}

// A single byte, before any delay is learned: down through the default delay plus the margin,
// so a key held through the autorepeat delay is never dropped.
const std::int64_t kUnlearnedHold = (kDefaultAutorepeatDelay + kAutorepeatDelayMargin) / kMs;
const HoldCase kSingleByteCases[] = {
    {"AtOnce", 0, true},
    {"JustBeforeTheFirstRepeatWouldCome", kDefaultAutorepeatDelay / kMs, true},
    {"LastMomentOfTheMargin", kUnlearnedHold - 1, true},
    {"AfterDelayAndMargin", kUnlearnedHold, false},
};

class LegacySingleByte : public testing::TestWithParam<HoldCase> {};

TEST_P(LegacySingleByte, HoldsTheKeyThroughTheAutorepeatDelay) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "w", 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kDownAndPressed);
    TakeKeyboardInput(keyboard, "", GetParam().queryAt * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), GetParam().down ? kDown : 0);
}

INSTANTIATE_TEST_SUITE_P(Timings, LegacySingleByte, testing::ValuesIn(kSingleByteCases),
                         HoldCaseName);

// Press at 0, first repeat at 500 ms (the delay learned), repeats every 40 ms up to 620 ms: held
// for max(4 x 40, 200) = 200 ms after the last repeat.
const HoldCase kRepeatCases[] = {
    {"BetweenRepeats", 600, true},
    {"JustBeforeTheHoldEnds", 819, true},
    {"WhenTheHoldEnds", 820, false},
};

class LegacyAutorepeat : public testing::TestWithParam<HoldCase> {};

TEST_P(LegacyAutorepeat, KeepsTheKeyDownWhileRepeatsCome) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "w", 0);
    for (std::int64_t at = 500; at <= 620; at += 40) {
        TakeKeyboardInput(keyboard, "w", at * kMs);
    }
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kDownAndPressed) << "one press, repeats add none";
    TakeKeyboardInput(keyboard, "", GetParam().queryAt * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), GetParam().down ? kDown : 0);
}

INSTANTIATE_TEST_SUITE_P(Timings, LegacyAutorepeat, testing::ValuesIn(kRepeatCases), HoldCaseName);

TEST(LegacyKeyboard, LearnedDelayShortensTheHoldOfTheNextTap) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "w", 0);
    TakeKeyboardInput(keyboard, "w", 250 * kMs);  // first repeat: the delay is 250 ms
    EXPECT_EQ(keyboard.autorepeatDelay, 250 * kMs);
    TakeKeyboardInput(keyboard, "s", 2000 * kMs);
    QueryKey(keyboard, kKeyS);
    TakeKeyboardInput(keyboard, "", (2000 + 349) * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyS), kDown);
    TakeKeyboardInput(keyboard, "", (2000 + 350) * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyS), 0);
}

TEST(LegacyKeyboard, LearnedDelayIsClampedToItsRange) {
    Keyboard keyboard;
    keyboard.autorepeatDelay = kMaxAutorepeatDelay;  // a slow keyboard learned earlier
    TakeKeyboardInput(keyboard, "w", 0);
    TakeKeyboardInput(keyboard, "w", 1250 * kMs);
    EXPECT_EQ(keyboard.autorepeatDelay, kMaxAutorepeatDelay);
}

TEST(LegacyKeyboard, SecondByteSoonerThanAnyAutorepeatIsASecondPress) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "f", 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyF), kDownAndPressed);
    TakeKeyboardInput(keyboard, "f", 80 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyF), kDownAndPressed);
    EXPECT_EQ(keyboard.autorepeatDelay, kDefaultAutorepeatDelay);
}

TEST(LegacyKeyboard, CapitalLetterHoldsLeftShiftWithTheLetter) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "W", 0);
    EXPECT_EQ(QueryKey(keyboard, kKeyLeftShift), kDownAndPressed);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kDownAndPressed);
}

TEST(LegacyKeyboard, TwoKeysRepeatingTogetherAreBothHeld) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "w\x1b[D", 0);
    for (std::int64_t at = 300; at <= 600; at += 30) {
        TakeKeyboardInput(keyboard, "w\x1b[D", at * kMs);
    }
    EXPECT_EQ(QueryKey(keyboard, kKeyW) & kDown, kDown);
    EXPECT_EQ(QueryKey(keyboard, kKeyLeft) & kDown, kDown);
}

TEST(LegacyKeyboard, FocusLossReleasesAKeyHeldByInference) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "w", 0);
    TakeKeyboardInput(keyboard, "\x1b[O", 10 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), kPressed);
    TakeKeyboardInput(keyboard, "", 20 * kMs);
    EXPECT_EQ(QueryKey(keyboard, kKeyW), 0);
}

TEST(Keyboard, QueriesOfOneFrameSeeOneSnapshot) {
    Keyboard keyboard;
    TakeKeyboardInput(keyboard, "w", 0);
    // The hold runs out between two queries of the same frame: both still see the key down.
    EXPECT_EQ(QueryKey(keyboard, kKeyW) & kDown, kDown);
    EXPECT_EQ(QueryKey(keyboard, kKeyW) & kDown, kDown);
}

TEST(Keyboard, KeysOutsideTheTableAreUp) {
    Keyboard keyboard;
    EXPECT_EQ(QueryKey(keyboard, -1), 0);
    EXPECT_EQ(QueryKey(keyboard, kVirtualKeyCount), 0);
}

}  // namespace
