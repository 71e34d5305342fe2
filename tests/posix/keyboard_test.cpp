// The keyboard state the game queries: latches, holds, releases, focus loss, and the autorepeat
// inference of terminals that send only bytes. Each case is a timeline: bytes arrive at given
// moments, and the keys are queried right after.
#include "platform/posix/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "key_action_cases.h"
#include "platform/platform.h"
#include "row_name.h"

using namespace posix;

namespace {

constexpr std::int64_t kMs = 10000;
constexpr std::int16_t kUp = 0;
constexpr std::int16_t kDown = static_cast<std::int16_t>(kKeyDownBit);
constexpr std::int16_t kPressed = kKeyPressedBit;
constexpr std::int16_t kDownAndPressed = static_cast<std::int16_t>(kKeyDownBit | kKeyPressedBit);
constexpr int kKeyControl = 0x11;

struct KeyQuery {
    int virtualKey;
    std::int16_t expected;
};

struct Moment {
    std::int64_t atMs;
    std::string bytes;  // what the terminal sent since the previous moment
    std::vector<KeyQuery> queries;
};

enum class Terminal { BytesOnly, ReportsReleases };

struct Timeline {
    std::string name;
    Terminal terminal;
    std::vector<Moment> moments;
    std::int64_t learnedDelayMs = 0;  // an autorepeat delay learned before; 0 for none
};

class KeyboardOverTime : public testing::TestWithParam<Timeline> {};

TEST_P(KeyboardOverTime, AnswersEachQuery) {
    Keyboard keyboard;
    keyboard.reportsReleases = GetParam().terminal == Terminal::ReportsReleases;
    if (GetParam().learnedDelayMs != 0) {
        keyboard.autorepeatDelay = GetParam().learnedDelayMs * kMs;
    }
    for (const Moment& moment : GetParam().moments) {
        TakeKeyboardInput(keyboard, moment.bytes, moment.atMs * kMs);
        for (const KeyQuery& query : moment.queries) {
            EXPECT_EQ(QueryKey(keyboard, query.virtualKey), query.expected)
                << "at " << moment.atMs << " ms, key 0x" << std::hex << query.virtualKey;
        }
    }
}

// Terminals that report every press, repeat and release: the kitty protocol's events.
const Timeline kKittyTimelines[] = {
    {"PressSetsDownAndTheLatchWhichTheQueryClears",
     Terminal::ReportsReleases,
     {{0, "\x1b[119u", {{kKeyW, kDownAndPressed}, {kKeyW, kDown}}}}},
    {"RepeatKeepsTheKeyDownWithoutANewPress",
     Terminal::ReportsReleases,
     {{0, "\x1b[119u", {{kKeyW, kDownAndPressed}}}, {5000, "\x1b[119;1:2u", {{kKeyW, kDown}}}}},
    {"HeldForAnyTimeStaysDownUntilItsRelease",
     Terminal::ReportsReleases,
     {{0, "\x1b[D", {{kKeyLeft, kDownAndPressed}}},
      {10000, "", {{kKeyLeft, kDown}}},
      {10001, "\x1b[1;1:3D", {{kKeyLeft, kUp}}}}},
    {"PressAndReleaseWithinOneFrameLeaveOnlyTheLatch",
     Terminal::ReportsReleases,
     {{0, "\x1b[102u\x1b[102;1:3u", {{kKeyF, kPressed}, {kKeyF, kUp}}}}},
    {"ReleaseOfAKeyThatIsUpIsIgnored",
     Terminal::ReportsReleases,
     {{0, "\x1b[115;1:3u", {{kKeyS, kUp}}}}},
    {"SeveralKeysAreHeldTogether",
     Terminal::ReportsReleases,
     {{0, "\x1b[119u\x1b[D\x1b[57441;2u\x1b[32u", {}},
      {500,
       "\x1b[119;2:2u\x1b[1;2:2D",
       {{kKeyW, kDownAndPressed},
        {kKeyLeft, kDownAndPressed},
        {kKeyLeftShift, kDownAndPressed},
        {kKeySpace, kDownAndPressed}}},
      {600, "\x1b[1;2:3D", {{kKeyLeft, kUp}, {kKeyW, kDown}}}}},
    {"FocusLossReleasesEveryKeyButKeepsLatches",
     Terminal::ReportsReleases,
     {{0, "\x1b[119u\x1b[9u", {{kKeyW, kDownAndPressed}}},
      {10, "\x1b[O", {{kKeyW, kUp}, {kKeyTab, kPressed}}}}},
    {"PlainByteIsAPressThatHoldsNothing",
     Terminal::ReportsReleases,
     {{0, "w", {{kKeyW, kPressed}}}}},
};

// Terminals in win32-input-mode: key records down and up; autorepeat repeats the down record.
const Timeline kWin32Timelines[] = {
    {"Win32DownHoldsUntilUpAndAutorepeatIsNoNewPress",
     Terminal::ReportsReleases,
     {{0, "\x1b[87;17;119;1;0;1_", {{kKeyW, kDownAndPressed}}},
      {500, "\x1b[87;17;119;1;0;1_\x1b[87;17;119;1;0;1_", {{kKeyW, kDown}}},
      {5000, "", {{kKeyW, kDown}}},
      {5001, "\x1b[87;17;119;0;0;1_", {{kKeyW, kUp}}}}},
    {"Win32RepeatCountIsOnePress",
     Terminal::ReportsReleases,
     {{0, "\x1b[87;17;119;1;0;4_", {{kKeyW, kDownAndPressed}, {kKeyW, kDown}}}}},
    {"Win32DownAgainAfterUpIsANewPress",
     Terminal::ReportsReleases,
     {{0, "\x1b[70;33;102;1;0;1_\x1b[70;33;102;0;0;1_", {{kKeyF, kPressed}, {kKeyF, kUp}}},
      {100, "\x1b[70;33;102;1;0;1_", {{kKeyF, kDownAndPressed}}}}},
    {"Win32WAndLeftHeldTogetherThenLeftReleased",
     Terminal::ReportsReleases,
     {{0, "\x1b[87;17;119;1;0;1_\x1b[37;75;0;1;256;1_", {}},
      {300,
       "\x1b[87;17;119;1;0;1_\x1b[37;75;0;1;256;1_",
       {{kKeyW, kDownAndPressed}, {kKeyLeft, kDownAndPressed}}},
      {400, "\x1b[37;75;0;0;256;1_", {{kKeyLeft, kUp}, {kKeyW, kDown}}}}},
    {"Win32LeftAndRightShiftAreToldApartByScanCode",
     Terminal::ReportsReleases,
     {{0,
       "\x1b[16;42;0;1;16;1_\x1b[16;54;0;1;16;1_",
       {{kKeyLeftShift, kDownAndPressed}, {kKeyRightShift, kDownAndPressed}}},
      {10, "\x1b[16;54;0;0;16;1_", {{kKeyRightShift, kUp}, {kKeyLeftShift, kDown}}},
      {20, "\x1b[16;42;0;0;0;1_", {{kKeyLeftShift, kUp}}}}},
    {"Win32CtrlIsAKeyButCtrlCIsNone",
     Terminal::ReportsReleases,
     {{0, "\x1b[17;29;0;1;8;1_\x1b[67;46;3;1;8;1_", {{kKeyControl, kDownAndPressed}}}}},
    {"Win32FocusLossReleasesEveryKey",
     Terminal::ReportsReleases,
     {{0, "\x1b[87;17;119;1;0;1_", {{kKeyW, kDownAndPressed}}},
      {10, "\x1b[O", {{kKeyW, kUp}}},
      {20, "\x1b[87;17;119;0;0;1_", {{kKeyW, kUp}}}}},
    {"Win32PastedCharacterIsAPressThatHoldsNothing",
     Terminal::ReportsReleases,
     {{0, "\x1b[0;0;119;1;0;1_\x1b[0;0;119;0;0;1_", {{kKeyW, kPressed}, {kKeyW, kUp}}}}},
};

// Terminals that send only bytes: one per press, then autorepeat bytes after a delay.
const Timeline kLegacyTimelines[] = {
    // The delay learned from the first repeat (250 ms) holds the next tap 250 + 100 ms.
    {"LearnedDelayShortensTheHoldOfTheNextTap",
     Terminal::BytesOnly,
     {{0, "w", {}},
      {250, "w", {}},
      {2000, "s", {{kKeyS, kDownAndPressed}}},
      {2000 + 349, "", {{kKeyS, kDown}}},
      {2000 + 350, "", {{kKeyS, kUp}}}}},
    // A first repeat 1250 ms after the press is clamped to a 1200 ms delay.
    {"LearnedDelayIsClampedToItsRange",
     Terminal::BytesOnly,
     {{0, "w", {}},
      {1250, "w", {}},
      {5000, "s", {{kKeyS, kDownAndPressed}}},
      {5000 + 1299, "", {{kKeyS, kDown}}},
      {5000 + 1300, "", {{kKeyS, kUp}}}},
     kMaxAutorepeatDelay / kMs},
    // A second byte 80 ms after the first is a second press and teaches no delay: the next tap
    // is held for the default delay plus the margin.
    {"SecondByteSoonerThanAnyAutorepeatIsASecondPress",
     Terminal::BytesOnly,
     {{0, "f", {{kKeyF, kDownAndPressed}}},
      {80, "f", {{kKeyF, kDownAndPressed}}},
      {3000, "s", {}},
      {3000 + (kDefaultAutorepeatDelay + kAutorepeatDelayMargin) / kMs - 1,
       "",
       {{kKeyS, kDownAndPressed}}},
      {3000 + (kDefaultAutorepeatDelay + kAutorepeatDelayMargin) / kMs, "", {{kKeyS, kUp}}}}},
    {"CapitalLetterHoldsLeftShiftWithTheLetter",
     Terminal::BytesOnly,
     {{0, "W", {{kKeyLeftShift, kDownAndPressed}, {kKeyW, kDownAndPressed}}}}},
    {"TwoKeysRepeatingTogetherAreBothHeld",
     Terminal::BytesOnly,
     {{0, "w\x1b[D", {}},
      {300, "w\x1b[D", {}},
      {330, "w\x1b[D", {}},
      {360, "w\x1b[D", {}},
      {390, "w\x1b[D", {}},
      {420, "w\x1b[D", {}},
      {450, "w\x1b[D", {}},
      {480, "w\x1b[D", {}},
      {510, "w\x1b[D", {}},
      {540, "w\x1b[D", {}},
      {570, "w\x1b[D", {}},
      {600, "w\x1b[D", {{kKeyW, kDownAndPressed}, {kKeyLeft, kDownAndPressed}}}}},
    {"FocusLossReleasesAKeyHeldByInference",
     Terminal::BytesOnly,
     {{0, "w", {}}, {10, "\x1b[O", {{kKeyW, kPressed}}}, {20, "", {{kKeyW, kUp}}}}},
    // Both queries of one frame see the snapshot taken when the input was taken in.
    {"QueriesOfOneFrameSeeOneSnapshot",
     Terminal::BytesOnly,
     {{0, "w", {{kKeyW, kDownAndPressed}, {kKeyW, kDown}}}}},
};

// A single byte, before any delay is learned: down through the default delay plus the margin,
// so a key held through the autorepeat delay is never dropped.
struct HoldCase {
    const char* name;
    std::int64_t queryAtMs;  // after the first byte
    bool down;
};

const std::int64_t kUnlearnedHoldMs = (kDefaultAutorepeatDelay + kAutorepeatDelayMargin) / kMs;
const HoldCase kSingleByteCases[] = {
    {"AtOnce", 0, true},
    {"JustBeforeTheFirstRepeatWouldCome", kDefaultAutorepeatDelay / kMs, true},
    {"LastMomentOfTheMargin", kUnlearnedHoldMs - 1, true},
    {"AfterDelayAndMargin", kUnlearnedHoldMs, false},
};

// Press at 0, first repeat at 500 ms (the delay learned), repeats every 40 ms up to 620 ms: held
// for max(4 x 40, 200) = 200 ms after the last repeat. The repeats add no press.
const HoldCase kRepeatCases[] = {
    {"BetweenRepeats", 600, true},
    {"JustBeforeTheHoldEnds", 819, true},
    {"WhenTheHoldEnds", 820, false},
};

std::vector<Timeline> HoldTimelines() {
    std::vector<Timeline> timelines;
    for (const HoldCase& hold : kSingleByteCases) {
        timelines.push_back({std::string("SingleByteHolds") + hold.name,
                             Terminal::BytesOnly,
                             {{0, "w", {{kKeyW, kDownAndPressed}}},
                              {hold.queryAtMs, "", {{kKeyW, hold.down ? kDown : kUp}}}}});
    }
    for (const HoldCase& hold : kRepeatCases) {
        timelines.push_back({std::string("AutorepeatHolds") + hold.name,
                             Terminal::BytesOnly,
                             {{0, "w", {}},
                              {500, "w", {}},
                              {540, "w", {}},
                              {580, "w", {}},
                              {620, "w", {{kKeyW, kDownAndPressed}}},
                              {hold.queryAtMs, "", {{kKeyW, hold.down ? kDown : kUp}}}}});
    }
    return timelines;
}

INSTANTIATE_TEST_SUITE_P(Kitty, KeyboardOverTime, testing::ValuesIn(kKittyTimelines),
                         RowName<Timeline>);
INSTANTIATE_TEST_SUITE_P(Win32, KeyboardOverTime, testing::ValuesIn(kWin32Timelines),
                         RowName<Timeline>);
INSTANTIATE_TEST_SUITE_P(Legacy, KeyboardOverTime, testing::ValuesIn(kLegacyTimelines),
                         RowName<Timeline>);
INSTANTIATE_TEST_SUITE_P(LegacyHolds, KeyboardOverTime, testing::ValuesIn(HoldTimelines()),
                         RowName<Timeline>);

struct RequestCase {
    const char* name;
    std::string bytes;
    bool interrupt;
    bool suspend;
};

const RequestCase kRequestCases[] = {
    {"KittyCtrlC", "\x1b[99;5u", true, false},
    {"KittyCtrlZ", "\x1b[122;5u", false, true},
    {"Win32CtrlC", "\x1b[17;29;0;1;8;1_\x1b[67;46;3;1;8;1_", true, false},
    {"Win32CtrlZ", "\x1b[17;29;0;1;8;1_\x1b[90;44;26;1;8;1_", false, true},
};

class KeyboardRequests : public testing::TestWithParam<RequestCase> {};

TEST_P(KeyboardRequests, CtrlCAndCtrlZAreRequestsNotKeys) {
    Keyboard keyboard;
    keyboard.reportsReleases = true;
    TakeKeyboardInput(keyboard, GetParam().bytes, 0);
    EXPECT_EQ(keyboard.interruptRequested, GetParam().interrupt);
    EXPECT_EQ(keyboard.suspendRequested, GetParam().suspend);
    EXPECT_EQ(QueryKey(keyboard, 'C'), kUp);
    EXPECT_EQ(QueryKey(keyboard, 'Z'), kUp);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardRequests, testing::ValuesIn(kRequestCases),
                         RowName<RequestCase>);

TEST(Keyboard, KeysOutsideTheTableAreUp) {
    Keyboard keyboard;
    EXPECT_EQ(QueryKey(keyboard, -1), kUp);
    EXPECT_EQ(QueryKey(keyboard, 0), kUp);
    EXPECT_EQ(QueryKey(keyboard, kVirtualKeyCount), kUp);
}

// The key action table, as a kitty-protocol terminal and a win32-input-mode terminal report it.
enum class Reports { Kitty, Win32Records };

struct TerminalKey {
    int virtualKey;
    std::string kittyCode;  // the number of its CSI u form, or "1" with the arrow's final byte
    char kittyFinal;
    int win32Code;
    int win32Scan;
    int win32Character;
    int win32ControlState;
};

const TerminalKey kTerminalKeys[] = {
    {kKeyW, "119", 'u', 0x57, 0x11, 'w', 0},
    {kKeyS, "115", 'u', 0x53, 0x1F, 's', 0},
    {kKeyF, "102", 'u', 0x46, 0x21, 'f', 0},
    {kKeyTab, "9", 'u', 0x09, 0x0F, '\t', 0},
    {kKey1, "49", 'u', 0x31, 0x02, '1', 0},
    {kKeyLeft, "1", 'D', 0x25, 0x4B, 0, 0x100},
    {kKeyLeftShift, "57441", 'u', 0x10, 0x2A, 0, 0x10},
    {kKeyRightShift, "57447", 'u', 0x10, 0x36, 0, 0x10},
};

const TerminalKey& TerminalKeyOf(int virtualKey) {
    for (const TerminalKey& key : kTerminalKeys) {
        if (key.virtualKey == virtualKey) {
            return key;
        }
    }
    ADD_FAILURE() << "no terminal key for 0x" << std::hex << virtualKey;
    return kTerminalKeys[0];
}

std::string KittyBytes(const TerminalKey& key, key_action_cases::Step step) {
    using key_action_cases::Step;
    const std::string event = step == Step::Press ? "" : step == Step::Down ? ";1:2" : ";1:3";
    return "\x1b[" + key.kittyCode + event + key.kittyFinal;
}

// A Windows key record: key down or up, with no word on whether it repeats.
std::string Win32Bytes(const TerminalKey& key, key_action_cases::Step step) {
    const int down = step == key_action_cases::Step::Release ? 0 : 1;
    return "\x1b[" + std::to_string(key.win32Code) + ";" + std::to_string(key.win32Scan) + ";" +
           std::to_string(key.win32Character) + ";" + std::to_string(down) + ";" +
           std::to_string(key.win32ControlState) + ";1_";
}

std::string BytesOf(Reports reports, const key_action_cases::Happening& happening) {
    using key_action_cases::Step;
    switch (happening.step) {
        case Step::FocusLost:
            return "\x1b[O";
        case Step::FocusGained:
            return "\x1b[I";
        default: {
            const TerminalKey& key = TerminalKeyOf(happening.virtualKey);
            return reports == Reports::Kitty ? KittyBytes(key, happening.step)
                                             : Win32Bytes(key, happening.step);
        }
    }
}

class TerminalKeyActions
    : public testing::TestWithParam<std::tuple<Reports, key_action_cases::KeyActionCase>> {};

TEST_P(TerminalKeyActions, GiveTheKeyStateAnswers) {
    const auto& [reports, row] = GetParam();
    // A key record says only down or up: it cannot press a key that is held.
    if (reports == Reports::Win32Records && !key_action_cases::ReportsOnlyFreshPresses(row, true)) {
        GTEST_SKIP() << "a Windows key record cannot press a key that is held";
    }
    Keyboard keyboard;
    keyboard.reportsReleases = true;
    keyboard.decoder.everyKeyIsASequence = true;
    std::int64_t now = 0;
    for (const key_action_cases::KeyFrame& frame : row.frames) {
        std::string bytes;
        for (const key_action_cases::Happening& happening : frame.steps) {
            bytes += BytesOf(reports, happening);
        }
        now += 10 * kMs;
        TakeKeyboardInput(keyboard, bytes, now);
        for (const key_action_cases::Answer& answer : frame.answers) {
            EXPECT_EQ(QueryKey(keyboard, answer.virtualKey), answer.state)
                << "key 0x" << std::hex << answer.virtualKey;
        }
    }
}

std::string TerminalKeyActionName(
    const testing::TestParamInfo<std::tuple<Reports, key_action_cases::KeyActionCase>>& info) {
    const auto& [reports, row] = info.param;
    return std::string(reports == Reports::Kitty ? "Kitty_" : "Win32Records_") + row.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalKeyActions,
                         testing::Combine(testing::Values(Reports::Kitty, Reports::Win32Records),
                                          testing::ValuesIn(key_action_cases::kKeyActionCases)),
                         TerminalKeyActionName);

}  // namespace
