#include "platform/posix/session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/posix/clock.h"
#include "platform/posix/key_decoder.h"

namespace {

constexpr char kProbe[] = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr int kProbeTimeoutMs = 1000;
constexpr int kWriteWaitMs = 100;
constexpr int kWriteWaitsBeforeGivingUp = 10;
constexpr int kReadChunk = 4096;
constexpr int kSyncModeSet = 1;
constexpr int kSyncModeReset = 2;

constexpr char kPushKeyboardFlags[] = "\x1b[>11u";
constexpr char kPopKeyboardFlags[] = "\x1b[<u";
constexpr char kFocusReportingOn[] = "\x1b[?1004h";
constexpr char kFocusReportingOff[] = "\x1b[?1004l";
constexpr char kSaveTitle[] = "\x1b[22;0t";
constexpr char kRestoreTitle[] = "\x1b[23;0t";
constexpr char kEnterAlternateScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
constexpr char kLeaveAlternateScreen[] = "\x1b[?2026l\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int kTerminateSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kCrashSignalCount = static_cast<int>(std::size(kCrashSignals));
constexpr std::size_t kRestoreBytesCapacity = 128;

// The modes the game has put on the terminal, which the restore takes off again.
struct AppliedModes {
    bool titleSaved = false;
    bool focusReporting = false;
    bool kittyOnMainScreen = false;
    bool alternateScreen = false;
    bool kittyOnAlternateScreen = false;
};

// Process-wide because the signal handlers reach it. The restore bytes are prepared whenever the
// modes change, so a crash handler only has to write them.
struct Session {
    int fd = -1;
    termios saved{};
    termios raw{};
    volatile std::sig_atomic_t active = 0;
    AppliedModes applied;
    bool kittyWanted = false;
    bool alternateScreenWanted = false;
    char restoreBytes[kRestoreBytesCapacity] = {};
    std::size_t restoreLength = 0;
};

Session theSession;

// What handled the crash signals before the game (the default action, or a sanitizer's report).
struct sigaction previousCrashActions[kCrashSignalCount];

// Set by the handlers, taken by the game loop; lock-free atomics, so safe in a handler and
// taken without losing a signal that arrives meanwhile.
std::atomic<int> pendingTerminate{0};
std::atomic<bool> pendingSuspend{false};
std::atomic<bool> pendingResume{false};
std::atomic<bool> pendingResize{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Async-signal-safe: write and poll only.
void WriteFully(int fd, const char* data, std::size_t length) {
    int waits = 0;
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN && waits++ < kWriteWaitsBeforeGivingUp) {
            pollfd target{fd, POLLOUT, 0};
            poll(&target, 1, kWriteWaitMs);
        } else {
            return;  // the terminal is gone or stuck; nothing more can be done
        }
    }
}

void Append(std::size_t& length, const char* text) {
    const std::size_t size = std::strlen(text);
    if (length + size <= kRestoreBytesCapacity) {
        std::memcpy(theSession.restoreBytes + length, text, size);
        length += size;
    }
}

// The bytes that undo the applied modes, innermost first.
void PrepareRestoreBytes() {
    const AppliedModes& modes = theSession.applied;
    std::size_t length = 0;
    if (modes.alternateScreen) {
        if (modes.kittyOnAlternateScreen) {
            Append(length, kPopKeyboardFlags);
        }
        Append(length, kLeaveAlternateScreen);
    }
    if (modes.kittyOnMainScreen) {
        Append(length, kPopKeyboardFlags);
    }
    if (modes.focusReporting) {
        Append(length, kFocusReportingOff);
    }
    if (modes.titleSaved) {
        Append(length, kRestoreTitle);
    }
    theSession.restoreLength = length;
}

// Async-signal-safe: the one restore.
void RestoreNow() {
    if (!theSession.active) {
        return;
    }
    theSession.active = 0;
    WriteFully(theSession.fd, theSession.restoreBytes, theSession.restoreLength);
    tcsetattr(theSession.fd, TCSANOW, &theSession.saved);
}

void OnTerminateSignal(int signalNumber) {
    pendingTerminate = signalNumber;
}

void OnSuspendSignal(int) {
    pendingSuspend = true;
}

void OnResumeSignal(int) {
    pendingResume = true;
}

void OnResizeSignal(int) {
    pendingResize = true;
}

// A crash cannot wait for the game loop: restore here, then hand the signal to what handled it
// before. A fault returns to the faulting instruction, which faults again into that handler; a
// signal sent by kill or abort is raised again.
void OnCrashSignal(int signalNumber, siginfo_t* info, void*) {
    RestoreNow();
    for (int crash = 0; crash < kCrashSignalCount; ++crash) {
        if (kCrashSignals[crash] == signalNumber) {
            sigaction(signalNumber, &previousCrashActions[crash], nullptr);
        }
    }
    if (info == nullptr || info->si_code <= 0) {
        raise(signalNumber);
    }
}

void Install(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signalNumber, &action, nullptr);
}

void InstallSignalHandlers() {
    for (const int signalNumber : kTerminateSignals) {
        Install(signalNumber, OnTerminateSignal, 0);
    }
    for (int crash = 0; crash < kCrashSignalCount; ++crash) {
        struct sigaction action {};
        action.sa_sigaction = OnCrashSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigaction(kCrashSignals[crash], &action, &previousCrashActions[crash]);
    }
    Install(SIGTSTP, OnSuspendSignal, SA_RESTART);
    Install(SIGCONT, OnResumeSignal, SA_RESTART);
    Install(SIGWINCH, OnResizeSignal, SA_RESTART);
}

// Raw input, but Ctrl+C and Ctrl+Z still raise their signals where the terminal sends them as
// bytes; output is passed through untouched.
termios RawModeOf(const termios& original) {
    termios raw = original;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

void ApplyModes(std::string& bytes) {
    AppliedModes& modes = theSession.applied;
    bytes += kSaveTitle;
    modes.titleSaved = true;
    bytes += kFocusReportingOn;
    modes.focusReporting = true;
    if (theSession.kittyWanted) {
        bytes += kPushKeyboardFlags;
        modes.kittyOnMainScreen = true;
    }
    if (theSession.alternateScreenWanted) {
        // Each screen has its own keyboard flags, so the alternate screen gets its own push.
        bytes += kEnterAlternateScreen;
        modes.alternateScreen = true;
        if (theSession.kittyWanted) {
            bytes += kPushKeyboardFlags;
            modes.kittyOnAlternateScreen = true;
        }
    }
    PrepareRestoreBytes();
}

}  // namespace

bool StandardStreamsAreTerminals() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

bool OpenTerminalSession(std::string& error) {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
        return false;
    }
    if (tcgetattr(fd, &theSession.saved) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    theSession.fd = fd;
    theSession.raw = RawModeOf(theSession.saved);
    InstallSignalHandlers();
    theSession.active = 1;
    std::atexit(RestoreTerminal);
    tcsetattr(fd, TCSANOW, &theSession.raw);
    return true;
}

TerminalFeatures ProbeTerminal() {
    WriteToTerminal(kProbe);
    TerminalFeatures features;
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    const std::int64_t deadline = MonotonicTicks() + kProbeTimeoutMs * kTicksPerMillisecond;
    for (;;) {
        const std::int64_t left = deadline - MonotonicTicks();
        if (left <= 0) {
            return features;
        }
        pollfd input{theSession.fd, POLLIN, 0};
        poll(&input, 1, static_cast<int>(left / kTicksPerMillisecond) + 1);
        events.clear();
        DecodeInput(decoder, ReadFromTerminal(), MonotonicTicks(), events);
        for (const InputEvent& event : events) {
            if (event.kind == InputKind::KittyFlagsReply) {
                features.kittyKeyboard = true;
            } else if (event.kind == InputKind::SyncOutputReply) {
                features.synchronizedOutput =
                    event.value == kSyncModeSet || event.value == kSyncModeReset;
            } else if (event.kind == InputKind::DeviceAttributesReply) {
                return features;  // answered in order: nothing more is coming
            }
        }
    }
}

void EnableGameModes(bool kittyKeyboard) {
    theSession.kittyWanted = kittyKeyboard;
    std::string bytes;
    ApplyModes(bytes);
    WriteToTerminal(bytes);
}

void EnterGameScreen() {
    if (theSession.alternateScreenWanted) {
        return;
    }
    theSession.alternateScreenWanted = true;
    std::string bytes = kEnterAlternateScreen;
    theSession.applied.alternateScreen = true;
    if (theSession.kittyWanted) {
        bytes += kPushKeyboardFlags;
        theSession.applied.kittyOnAlternateScreen = true;
    }
    PrepareRestoreBytes();
    WriteToTerminal(bytes);
}

void WriteToTerminal(std::string_view bytes) {
    WriteFully(theSession.fd, bytes.data(), bytes.size());
}

std::size_t WriteToTerminalNow(std::string_view bytes) {
    for (;;) {
        const ssize_t written = write(theSession.fd, bytes.data(), bytes.size());
        if (written >= 0) {
            return static_cast<std::size_t>(written);
        }
        if (errno != EINTR) {
            return 0;
        }
    }
}

std::string ReadFromTerminal() {
    std::string bytes;
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t count = read(theSession.fd, chunk, sizeof chunk);
        if (count > 0) {
            bytes.append(chunk, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return bytes;
        }
    }
}

TerminalSize QueryTerminalSize() {
    winsize size{};
    if (ioctl(theSession.fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return TerminalSize{kScreenColumns, kScreenRows};  // unknown: assume it fits
    }
    return TerminalSize{size.ws_col, size.ws_row};
}

PendingSignals TakePendingSignals() {
    PendingSignals signals;
    signals.terminate = pendingTerminate.exchange(0);
    signals.suspend = pendingSuspend.exchange(false);
    signals.resumed = pendingResume.exchange(false);
    signals.resized = pendingResize.exchange(false);
    return signals;
}

void RestoreTerminal() {
    RestoreNow();
    theSession.applied = AppliedModes{};
    PrepareRestoreBytes();
}

void SuspendGame() {
    RestoreTerminal();
    Install(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);  // stops here until the shell continues the process
    Install(SIGTSTP, OnSuspendSignal, SA_RESTART);
    tcsetattr(theSession.fd, TCSANOW, &theSession.raw);
    std::string bytes;
    ApplyModes(bytes);
    theSession.active = 1;
    WriteToTerminal(bytes);
}

void ReapplyRawMode() {
    if (theSession.active) {
        tcsetattr(theSession.fd, TCSANOW, &theSession.raw);
    }
}

void EndBySignal(int signalNumber) {
    RestoreTerminal();
    if (signalNumber == SIGINT) {
        std::exit(kInterruptExitStatus);
    }
    Install(signalNumber, SIG_DFL, 0);
    raise(signalNumber);
    std::_Exit(128 + signalNumber);
}
