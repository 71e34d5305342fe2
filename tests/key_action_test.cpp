// The key action table run against the shared latches and the script's keyboard.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "key_action_cases.h"
#include "platform/key_latch.h"
#include "platform/platform.h"
#include "platform/script/script_platform.h"
#include "posix/row_name.h"

using namespace script;

namespace {

using namespace key_action_cases;

class KeyActions : public testing::TestWithParam<KeyActionCase> {};

// This is the reference run: each step goes straight to ApplyKeyAction or ReleaseAllKeys, and
// gaining focus changes nothing.
TEST_P(KeyActions, GiveTheKeyStateAnswersOnTheSharedLatches) {
    KeyLatches keys{};
    for (const KeyFrame& frame : GetParam().frames) {
        for (const Happening& happening : frame.steps) {
            switch (happening.step) {
                case Step::Press:
                    ApplyKeyAction(keys, happening.virtualKey, KeyAction::Press);
                    break;
                case Step::Down:
                    ApplyKeyAction(keys, happening.virtualKey, KeyAction::Down);
                    break;
                case Step::Release:
                    ApplyKeyAction(keys, happening.virtualKey, KeyAction::Release);
                    break;
                case Step::FocusLost:
                    ReleaseAllKeys(keys);
                    break;
                case Step::FocusGained:
                    break;
            }
        }
        // Answers are taken in their listed order because each TakeKeyState clears that key's
        // latch, so a second query of the same key reads it cleared.
        for (const Answer& answer : frame.answers) {
            EXPECT_EQ(TakeKeyState(keys, answer.virtualKey), answer.state)
                << "key 0x" << std::hex << answer.virtualKey;
        }
    }
}

// These are the names the script uses for the table's keys; at() throws for a key missing here, so
// a new key in a row the script runs needs an entry.
const std::map<int, std::string> kScriptKeyNames = {
    {kKeyW, "W"},
    {kKeyS, "S"},
    {kKeyF, "F"},
    {kKeyTab, "TAB"},
    {kKeyLeft, "LEFT"},
    {kKey1, "1"},
    {kKeyLeftShift, "LSHIFT"},
    {kKeyRightShift, "RSHIFT"},
};

// A script has +KEY (down; a press if it was up) and -KEY, and no focus: it reports rows whose
// presses are all of keys that are up.
TEST_P(KeyActions, GiveTheKeyStateAnswersFromAScript) {
    // Rows with a focus step or with a press of a held key have no script spelling, so they are
    // skipped.
    if (!ReportsOnlyFreshPresses(GetParam(), false)) {
        GTEST_SKIP() << "a script has no focus and no press of a held key";
    }
    std::string lines;
    for (const KeyFrame& frame : GetParam().frames) {
        // Each frame becomes one line with frame time 1, and Press and Down both become +KEY, so
        // {Press(W), Press(LEFT)} becomes "1 +W +LEFT".
        lines += "1";
        for (const Happening& happening : frame.steps) {
            lines += (happening.step == Step::Release ? " -" : " +") +
                     kScriptKeyNames.at(happening.virtualKey);
        }
        lines += '\n';
    }
    std::istringstream script(lines);
    std::ostringstream transcript;
    EndRunsByThrowing(true);
    StartScriptedRun(ReadScript(script), transcript);
    for (const KeyFrame& frame : GetParam().frames) {
        // ClockNow takes the frame's line, so its steps are applied before the frame's key
        // queries, in the order KeyFrame gives them.
        ClockNow();
        for (const Answer& answer : frame.answers) {
            EXPECT_EQ(KeyState(answer.virtualKey), answer.state)
                << "key 0x" << std::hex << answer.virtualKey;
        }
    }
}

// The suite is instantiated over every table row, and each test is named through RowName.
INSTANTIATE_TEST_SUITE_P(Table, KeyActions, testing::ValuesIn(kKeyActionCases),
                         RowName<KeyActionCase>);

}  // namespace
