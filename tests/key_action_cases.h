// Key actions to KeyState answers: one table that every keyboard runs (the shared latches, the
// script's, the terminal's in each kind of reporting terminal, the window's), each through its
// own input: the script's lines, a terminal's bytes, the window's events. A keyboard that cannot
// report a row's steps (a script has no focus) skips that row.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/key_latch.h"
#include "platform/platform.h"

namespace key_action_cases {

enum class Step { Press, Down, Release, FocusLost, FocusGained };

struct Happening {
    Step step;
    int virtualKey;  // 0 for the focus
};

struct Answer {
    int virtualKey;
    std::int16_t state;
};

// The steps that arrive before a frame's ClockNow, then the frame's key queries in order.
struct KeyFrame {
    std::vector<Happening> steps;
    std::vector<Answer> answers;
};

struct KeyActionCase {
    const char* name;
    std::vector<KeyFrame> frames;
};

inline constexpr std::int16_t kUp = 0;
inline constexpr std::int16_t kDown = static_cast<std::int16_t>(kKeyDownBit);
inline constexpr std::int16_t kLatched = kKeyPressedBit;
inline constexpr std::int16_t kDownLatched =
    static_cast<std::int16_t>(kKeyDownBit | kKeyPressedBit);

inline Happening Press(int key) {
    return {Step::Press, key};
}
inline Happening Down(int key) {
    return {Step::Down, key};
}
inline Happening Release(int key) {
    return {Step::Release, key};
}
inline const Happening kFocusLost{Step::FocusLost, 0};
inline const Happening kFocusGained{Step::FocusGained, 0};

// The answers follow from the meaning of each action (platform/key_latch.h): the latch is
// "pressed since the last query", down is the last report.
inline const std::vector<KeyActionCase> kKeyActionCases = {
    {"PressIsDownAndLatchedAndTheQueryClearsTheLatch",
     {{{Press(kKeyW)}, {{kKeyW, kDownLatched}, {kKeyW, kDown}}}}},
    {"AutorepeatOfAHeldKeyIsNoNewPress",
     {{{Press(kKeyW)}, {{kKeyW, kDownLatched}}},
      {{}, {{kKeyW, kDown}}},
      {{Down(kKeyW), Down(kKeyW)}, {{kKeyW, kDown}}},
      {{Release(kKeyW)}, {{kKeyW, kUp}}}}},
    {"DownOfAKeyThatIsUpIsAPress",
     {{{Down(kKeyTab)}, {{kKeyTab, kDownLatched}, {kKeyTab, kDown}}}}},
    {"PressAndReleaseBetweenTwoQueriesLeaveTheLatchAlone",
     {{{Press(kKeyF), Release(kKeyF)}, {{kKeyF, kLatched}, {kKeyF, kUp}}}}},
    {"ALatchNotYetReadOutlivesTheRelease",
     {{{Press(kKeyS)}, {}}, {{Release(kKeyS)}, {{kKeyS, kLatched}, {kKeyS, kUp}}}}},
    {"TheLatchIsPerKey",
     {{{Press(kKeyW), Press(kKeyF)}, {{kKeyW, kDownLatched}}}, {{}, {{kKeyF, kDownLatched}}}}},
    {"AReleaseOfAKeyThatIsUpIsNothing", {{{Release(kKeyS)}, {{kKeyS, kUp}}}}},
    {"SeveralKeysHeldTogetherReleasedOneAtATime",
     {{{Press(kKeyW), Press(kKeyLeft)}, {{kKeyW, kDownLatched}, {kKeyLeft, kDownLatched}}},
      {{Release(kKeyW)}, {{kKeyW, kUp}, {kKeyLeft, kDown}}}}},
    {"FocusLossReleasesEveryKeyAndKeepsTheLatches",
     {{{Press(kKeyW), Press(kKeyLeft)}, {{kKeyW, kDownLatched}}},
      {{kFocusLost}, {{kKeyW, kUp}, {kKeyLeft, kLatched}, {kKeyLeft, kUp}}},
      {{kFocusGained}, {{kKeyW, kUp}}}}},
    // F held through a focus loss: the game saw it up, so its autorepeat is a press again.
    {"AutorepeatAfterAFocusLossIsAPressAgain",
     {{{Press(kKeyF)}, {{kKeyF, kDownLatched}}},
      {{kFocusLost}, {{kKeyF, kUp}}},
      {{Down(kKeyF)}, {{kKeyF, kDownLatched}}},
      {{Down(kKeyF)}, {{kKeyF, kDown}}}}},
    {"LeftAndRightShiftAreTwoKeys",
     {{{Press(kKeyLeftShift)}, {{kKeyLeftShift, kDownLatched}, {kKeyRightShift, kUp}}},
      {{Press(kKeyRightShift), Release(kKeyLeftShift)},
       {{kKeyLeftShift, kUp}, {kKeyRightShift, kDownLatched}}}}},
    {"ASecondPressOfAHeldKeyLatchesAgain",
     {{{Press(kKey1)}, {{kKey1, kDownLatched}}}, {{Press(kKey1)}, {{kKey1, kDownLatched}}}}},
};

// Whether a keyboard that has no press of a held key and no focus (a script, Windows key
// records) can report the row: true when every press is of a key that is up, and with
// `focusToo` false, no focus is lost.
inline bool ReportsOnlyFreshPresses(const KeyActionCase& row, bool focusToo) {
    KeyLatches keys{};
    for (const KeyFrame& frame : row.frames) {
        for (const Happening& happening : frame.steps) {
            if (happening.step == Step::FocusLost || happening.step == Step::FocusGained) {
                if (!focusToo) {
                    return false;
                }
                if (happening.step == Step::FocusLost) {
                    ReleaseAllKeys(keys);
                }
            } else if (happening.step == Step::Press && keys[happening.virtualKey].down) {
                return false;
            } else {
                ApplyKeyAction(
                    keys, happening.virtualKey,
                    happening.step == Step::Release ? KeyAction::Release : KeyAction::Down);
            }
        }
    }
    return true;
}

}  // namespace key_action_cases
