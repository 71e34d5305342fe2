#include "platform/posix/terminal_modes.h"

namespace posix {

namespace {

// DECRQM states of a mode.
constexpr int kModeSet = 1;
constexpr int kModeReset = 2;
constexpr int kModePermanentlySet = 3;

constexpr char kPushKeyboardFlags[] = "\x1b[>11u";
constexpr char kPopKeyboardFlags[] = "\x1b[<u";
constexpr char kWin32InputModeOn[] = "\x1b[?9001h";
constexpr char kWin32InputModeOff[] = "\x1b[?9001l";
constexpr char kFocusReportingOn[] = "\x1b[?1004h";
constexpr char kFocusReportingOff[] = "\x1b[?1004l";
constexpr char kSaveTitle[] = "\x1b[22;0t";
constexpr char kRestoreTitle[] = "\x1b[23;0t";

// The key reports the game turns on itself, if any.
ModeSwitch KeyReportModes(const TerminalFeatures& features) {
    switch (ChooseKeyReports(features)) {
        case KeyReports::KittyProtocol:
            return {kPushKeyboardFlags, kPopKeyboardFlags};
        case KeyReports::Win32InputMode:
            if (features.win32InputMode == kModeReset) {
                return {kWin32InputModeOn, kWin32InputModeOff};
            }
            return {};
        case KeyReports::BytesOnly:
            return {};
    }
    return {};
}

}  // namespace

KeyReports ChooseKeyReports(const TerminalFeatures& features) {
    if (features.kittyKeyboard) {
        return KeyReports::KittyProtocol;
    }
    const int state = features.win32InputMode;
    if (state == kModeSet || state == kModeReset || state == kModePermanentlySet) {
        return KeyReports::Win32InputMode;
    }
    return KeyReports::BytesOnly;
}

bool TakeProbeAnswer(TerminalFeatures& features, const InputEvent& event) {
    switch (event.kind) {
        case InputKind::KittyFlagsReply:
            features.kittyKeyboard = true;
            return false;
        case InputKind::SyncOutputReply:
            features.synchronizedOutput = event.value == kModeSet || event.value == kModeReset;
            return false;
        case InputKind::Win32InputModeReply:
            features.win32InputMode = event.value;
            return false;
        case InputKind::DeviceAttributesReply:
            features.answers = true;
            return true;
        default:
            return false;
    }
}

// Off in the reverse order of on. The session gives the screen back only after them: the
// keyboard flags belong to the alternate screen, and are popped while it is shown.
ModeSwitch GameModes(const TerminalFeatures& features) {
    const ModeSwitch keys = KeyReportModes(features);
    return {std::string(kSaveTitle) + kFocusReportingOn + keys.on,
            keys.off + kFocusReportingOff + kRestoreTitle};
}

}  // namespace posix
