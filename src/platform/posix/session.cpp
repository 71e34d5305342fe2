#include "platform/posix/session.h"

#include <termios.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/posix/clock.h"
#include "platform/posix/terminal_io.h"
#include "platform/posix/terminal_signals.h"
#include "platform/process_end.h"

namespace posix {

namespace {

// How long the exit waits for the terminal to answer: long enough for a remote terminal, short
// enough that a terminal gone silent does not hold up the shell.
constexpr std::int64_t kExitAnswerWait = 500 * kClockTicksPerMillisecond;
constexpr std::size_t kRestoreBytesCapacity = 128;

// Process-wide because the crash handler reaches it. The restore bytes are prepared whenever the
// modes change, so that handler only has to write them.
struct Session {
    termios saved{};
    termios raw{};
    // Taken with exchange, so that of all the threads and handlers that ask for the restore,
    // exactly one writes it: a second pop of the keyboard flags would pop the shell's own.
    std::atomic<bool> active{false};
    bool screenTaken = false;
    bool modesOn = false;
    bool modesWanted = false;
    TerminalFeatures features;
    char restoreBytes[kRestoreBytesCapacity] = {};
    std::size_t restoreLength = 0;
};

Session theSession;

// The bytes that undo what is on: the game's modes first, then the screen they belong to.
void PrepareRestoreBytes() {
    std::string bytes;
    if (theSession.modesOn) {
        bytes += GameModes(theSession.features).off;
    }
    if (theSession.screenTaken) {
        bytes += kGiveBackScreen;
    }
    const std::size_t length = std::min(bytes.size(), kRestoreBytesCapacity);
    std::memcpy(theSession.restoreBytes, bytes.data(), length);
    theSession.restoreLength = length;
}

std::string_view RestoreBytes() {
    return {theSession.restoreBytes, theSession.restoreLength};
}

std::string TakeScreen() {
    theSession.screenTaken = true;
    PrepareRestoreBytes();
    return kTakeScreen;
}

std::string TurnOnModes() {
    theSession.modesOn = true;
    PrepareRestoreBytes();
    return GameModes(theSession.features).on;
}

// Queued behind what is already on its way, and sent before returning.
void SendAtOnce(std::string_view bytes) {
    QueueOutput(bytes);
    FlushOutput();
}

// Async-signal-safe: the restore of a crash, written past the output queue. The settings go back
// even when another thread's restore is under way, since the process ends here; writing them
// twice does no harm.
void RestoreAfterCrash() {
    if (theSession.active.exchange(false)) {
        WriteRestoreNow(theSession.restoreBytes, theSession.restoreLength);
    }
    tcsetattr(TerminalFd(), TCSANOW, &theSession.saved);
}

// Sends the restore behind what is queued. A terminal that has stopped reading (hung, or its SSH
// client stopped) has a full buffer of frames for the screen the restore leaves: nobody will see
// them, so they are dropped to make room, and the restore is there when the terminal reads
// again. Returns false then: such a terminal would answer a question only after the game has
// gone, into the shell.
bool SendRestore() {
    QueueOutput(RestoreBytes());
    if (SendOutputNow()) {
        return true;
    }
    if (!TerminalLost()) {
        DiscardUnsentOutput();
        SendAtOnce(RestoreBytes());
    }
    return false;
}

// Reads and drops input until the terminal answers the device-attributes request, or the wait
// runs out, or the terminal is gone.
void DiscardInputUntilAnswer() {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    const std::int64_t deadline = MonotonicTicks() + kExitAnswerWait;
    while (MonotonicTicks() < deadline && !TerminalLost()) {
        WaitForTerminal(deadline, -1);
        events.clear();
        DecodeInput(decoder, ReadFromTerminal(), MonotonicTicks(), events);
        for (const InputEvent& event : events) {
            if (event.kind == InputKind::DeviceAttributesReply) {
                return;
            }
        }
    }
}

// Raw input, but Ctrl+C and Ctrl+Z still raise their signals where the terminal sends them as
// bytes; output is passed through untouched. A read waits for one byte, so that with the
// description non-blocking "nothing yet" (EAGAIN) is told from the end of input (0).
termios RawModeOf(const termios& original) {
    termios raw = original;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

std::string Failed(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool OpenTerminalSession(std::string& error) {
    if (!OpenTerminalDevice(error)) {
        return false;
    }
    if (tcgetattr(TerminalFd(), &theSession.saved) != 0) {
        error = Failed("cannot read the terminal's settings");
        return false;
    }
    if (!OpenSignalWakePipe()) {
        error = Failed("cannot create a pipe");
        return false;
    }
    theSession.raw = RawModeOf(theSession.saved);
    GiveThisThreadACrashStack();
    InstallSignalHandlers(RestoreAfterCrash);
    theSession.active = true;
    std::atexit(RestoreTerminal);
    if (tcsetattr(TerminalFd(), TCSANOW, &theSession.raw) != 0) {
        error = Failed("cannot put the terminal in raw mode");
        RestoreTerminal();  // a part of the settings may have been applied
        return false;
    }
    SendAtOnce(TakeScreen());
    return true;
}

void SendStartupProbe() {
    SendAtOnce(kStartupProbe);
}

void EnableGameModes(const TerminalFeatures& features) {
    theSession.features = features;
    theSession.modesWanted = true;
    SendAtOnce(TurnOnModes());
}

void RestoreTerminal() {
    if (!theSession.active.exchange(false)) {
        return;
    }
    const bool keepingUp = SendRestore();
    if (keepingUp && theSession.features.answers && !TerminalLost()) {
        // Raw mode stays on meanwhile, so nothing that arrives is echoed.
        SendAtOnce(kDeviceAttributesRequest);
        DiscardInputUntilAnswer();
    }
    tcsetattr(TerminalFd(), TCSANOW, &theSession.saved);
    theSession.screenTaken = false;
    theSession.modesOn = false;
    PrepareRestoreBytes();
}

void SuspendGame() {
    if (!SuspendAllowed()) {
        return;
    }
    RestoreTerminal();
    StopAsCtrlZWould();
    tcsetattr(TerminalFd(), TCSANOW, &theSession.raw);
    theSession.active = true;
    std::string bytes = TakeScreen();
    if (theSession.modesWanted) {
        bytes += TurnOnModes();
    }
    SendAtOnce(bytes);
}

void ReapplyRawMode() {
    if (theSession.active) {
        tcsetattr(TerminalFd(), TCSANOW, &theSession.raw);
    }
}

void EndSession(int status) {
    RestoreTerminal();
    // The terminal is as it was: from here on a signal may act as on any program, and one that
    // came during the restore's wait ends the game as it asked.
    GiveTerminateSignalsTheirDefaults();
    if (const int signalNumber = TakePendingTerminate(); signalNumber != 0) {
        EndBySignal(signalNumber);
    }
    EndProcessNow(status);
}

void EndBySignal(int signalNumber) {
    RestoreTerminal();
    EndBySignalNow(signalNumber);
}

}  // namespace posix
