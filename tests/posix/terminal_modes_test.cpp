// What the game turns on for each answer to the start-up probe, and that what turns it off again
// undoes exactly that, last on first off.
#include "platform/posix/terminal_modes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "row_name.h"

using namespace posix;

namespace {

// XTWINOPS 22/23 with 0: push and pop the window title (and icon name) on the title stack.
const std::string kSaveTitle = "\x1b[22;0t";
const std::string kRestoreTitle = "\x1b[23;0t";
// DECSET/DECRST 1004: focus in and out reported.
const std::string kFocusOn = "\x1b[?1004h";
const std::string kFocusOff = "\x1b[?1004l";
// Kitty keyboard flags pushed: 1 disambiguate + 2 event types (releases) + 8 every key as an
// escape code = 11; popped with CSI < u.
const std::string kKittyPush = "\x1b[>11u";
const std::string kKittyPop = "\x1b[<u";
// DECSET/DECRST 9001: win32-input-mode.
const std::string kWin32On = "\x1b[?9001h";
const std::string kWin32Off = "\x1b[?9001l";

// DECRQM answers about mode 9001.
constexpr int kNotRecognised = 0;
constexpr int kSet = 1;
constexpr int kReset = 2;
constexpr int kPermanentlySet = 3;
constexpr int kPermanentlyReset = 4;

TerminalFeatures Answered(bool kitty, int win32InputMode, bool synchronizedOutput = false) {
    TerminalFeatures features;
    features.answers = true;
    features.kittyKeyboard = kitty;
    features.win32InputMode = win32InputMode;
    features.synchronizedOutput = synchronizedOutput;
    return features;
}

struct ModesCase {
    const char* name;
    TerminalFeatures features;
    std::string keyReportsOn;   // between focus reporting on and nothing
    std::string keyReportsOff;  // before focus reporting off
};

const ModesCase kModesCases[] = {
    {"NoAnswer", TerminalFeatures{}, "", ""},
    {"DeviceAttributesOnly", Answered(false, kNotRecognised), "", ""},
    {"Kitty", Answered(true, kNotRecognised), kKittyPush, kKittyPop},
    {"Win32InputModeReset", Answered(false, kReset), kWin32On, kWin32Off},
    // Already on: left on at the exit as found, so not turned on either.
    {"Win32InputModeSet", Answered(false, kSet), "", ""},
    {"Win32InputModePermanentlySet", Answered(false, kPermanentlySet), "", ""},
    {"Win32InputModePermanentlyReset", Answered(false, kPermanentlyReset), "", ""},
    {"Win32InputModeNotRecognised", Answered(false, kNotRecognised), "", ""},
    {"KittyAndWin32InputModeResetPrefersKitty", Answered(true, kReset), kKittyPush, kKittyPop},
    // Synchronized output brackets each frame; it is never left on as a mode.
    {"SynchronizedOutput", Answered(false, kNotRecognised, true), "", ""},
};

void PrintTo(const ModesCase& row, std::ostream* out) {
    *out << row.name;
}

class GameModesFor : public testing::TestWithParam<ModesCase> {};

TEST_P(GameModesFor, TurnOnWhatTheTerminalHasAndTurnItOffInReverse) {
    const ModesCase& row = GetParam();
    const ModeSwitch modes = GameModes(row.features);
    EXPECT_EQ(modes.on, kSaveTitle + kFocusOn + row.keyReportsOn);
    EXPECT_EQ(modes.off, row.keyReportsOff + kFocusOff + kRestoreTitle);
}

INSTANTIATE_TEST_SUITE_P(Answers, GameModesFor, testing::ValuesIn(kModesCases), RowName<ModesCase>);

}  // namespace
