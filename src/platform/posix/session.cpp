#include "platform/posix/session.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/posix/clock.h"

namespace {

// Kitty keyboard flags, synchronized output, win32-input-mode, then the device attributes, which
// every terminal answers and answers last.
constexpr char kStartupProbe[] = "\x1b[?u\x1b[?2026$p\x1b[?9001$p\x1b[c";
constexpr char kDeviceAttributesRequest[] = "\x1b[c";
// How long the exit waits for the terminal to answer: long enough for a remote terminal, short
// enough that a terminal gone silent does not hold up the shell.
constexpr std::int64_t kExitAnswerWait = 500 * kTicksPerMillisecond;
constexpr int kWriteWaitMs = 100;
constexpr int kWriteWaitsBeforeGivingUp = 10;
constexpr int kReadChunk = 4096;
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kMicrosecondsPerMillisecond = 1000;

// DECRQM states of a mode.
constexpr int kModeSet = 1;
constexpr int kModeReset = 2;
constexpr int kModePermanentlySet = 3;

constexpr char kTakeScreen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
constexpr char kGiveBackScreen[] = "\x1b[?2026l\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr char kPushKeyboardFlags[] = "\x1b[>11u";
constexpr char kPopKeyboardFlags[] = "\x1b[<u";
constexpr char kWin32InputModeOn[] = "\x1b[?9001h";
constexpr char kWin32InputModeOff[] = "\x1b[?9001l";
constexpr char kFocusReportingOn[] = "\x1b[?1004h";
constexpr char kFocusReportingOff[] = "\x1b[?1004l";
constexpr char kSaveTitle[] = "\x1b[22;0t";
constexpr char kRestoreTitle[] = "\x1b[23;0t";

// Signals from outside whose default action ends the process: the handler records them, and the
// game ends by them once the terminal is restored.
constexpr int kTerminateSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2,
    SIGPIPE,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef __linux__
    SIGPOLL,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#endif
};
// Faults and traps: the process cannot go on, so the handler itself restores.
constexpr int kCrashSignals[] = {
    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
#ifdef SIGEMT
    SIGEMT,
#endif
};
constexpr int kCrashSignalCount = static_cast<int>(std::size(kCrashSignals));
constexpr std::size_t kRestoreBytesCapacity = 128;
// Room for the crash handler when the stack itself overflowed, and for the handler it passes the
// fault on to.
constexpr std::size_t kCrashStackBytes = 256 * 1024;

// What the game has put on the terminal, which the restore takes off again.
struct AppliedModes {
    bool screenTaken = false;
    bool titleSaved = false;
    bool focusReporting = false;
    bool kittyFlagsPushed = false;
    bool win32InputModeOn = false;
};

// Process-wide because the signal handlers reach it. The restore bytes are prepared whenever the
// modes change, so a crash handler only has to write them.
struct Session {
    int fd = -1;
    int wakeRead = -1;  // the self-pipe: a byte per signal wakes the waits
    int wakeWrite = -1;
    termios saved{};
    termios raw{};
    // Taken with exchange, so that of all the threads and handlers that ask for the restore,
    // exactly one writes it: a second pop of the keyboard flags would pop the shell's own.
    std::atomic<bool> active{false};
    std::atomic<bool> lost{false};
    bool suspendAllowed = true;  // false where Ctrl+Z was ignored: no job control there
    bool modesWanted = false;
    TerminalFeatures features;
    AppliedModes applied;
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

// Calls `act` with each signal from outside that the handlers record for the game loop.
template <typename Act>
void ForEachRecordedSignal(Act act) {
    for (const int signalNumber : kTerminateSignals) {
        act(signalNumber);
    }
#ifdef SIGRTMIN
    // The real-time signals end a process too.
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        act(signalNumber);
    }
#endif
    act(SIGTSTP);
    act(SIGCONT);
    act(SIGWINCH);
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Async-signal-safe. Waits until one of `readFds` is readable or `writeFd` writable (-1 for
// none), or the time is up. select() because poll() does not take terminals on macOS.
void WaitForFds(const int* readFds, int readCount, int writeFd, int milliseconds) {
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    int highest = -1;
    for (int index = 0; index < readCount; ++index) {
        if (readFds[index] >= 0 && readFds[index] < FD_SETSIZE) {
            FD_SET(readFds[index], &readable);
            highest = std::max(highest, readFds[index]);
        }
    }
    if (writeFd >= 0 && writeFd < FD_SETSIZE) {
        FD_SET(writeFd, &writable);
        highest = std::max(highest, writeFd);
    }
    const int waitMs = std::max(milliseconds, 0);
    timeval timeout{waitMs / kMillisecondsPerSecond,
                    (waitMs % kMillisecondsPerSecond) * kMicrosecondsPerMillisecond};
    select(highest + 1, &readable, &writable, nullptr, &timeout);
}

int MillisecondsUntil(std::int64_t deadline) {
    return static_cast<int>((deadline - MonotonicTicks() + kTicksPerMillisecond - 1) /
                            kTicksPerMillisecond);
}

// Async-signal-safe: write and select only. A failed write means the terminal is gone.
void WriteFully(int fd, const char* data, std::size_t length) {
    int waits = 0;
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && WouldBlock(errno) && waits++ < kWriteWaitsBeforeGivingUp) {
            WaitForFds(nullptr, 0, fd, kWriteWaitMs);
        } else {
            if (written < 0 && !WouldBlock(errno)) {
                theSession.lost = true;
            }
            return;  // gone, or stuck: nothing more can be done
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

// The bytes that undo the applied modes. The keyboard flags belong to the alternate screen, so
// they are popped before leaving it.
void PrepareRestoreBytes() {
    const AppliedModes& modes = theSession.applied;
    std::size_t length = 0;
    if (modes.kittyFlagsPushed) {
        Append(length, kPopKeyboardFlags);
    }
    if (modes.win32InputModeOn) {
        Append(length, kWin32InputModeOff);
    }
    if (modes.focusReporting) {
        Append(length, kFocusReportingOff);
    }
    if (modes.screenTaken) {
        Append(length, kGiveBackScreen);
    }
    if (modes.titleSaved) {
        Append(length, kRestoreTitle);
    }
    theSession.restoreLength = length;
}

std::string TakeScreen() {
    theSession.applied.screenTaken = true;
    PrepareRestoreBytes();
    return kTakeScreen;
}

std::string TurnOnModes() {
    AppliedModes& applied = theSession.applied;
    std::string bytes = kSaveTitle;
    applied.titleSaved = true;
    bytes += kFocusReportingOn;
    applied.focusReporting = true;
    const KeyReports reports = ChooseKeyReports(theSession.features);
    if (reports == KeyReports::KittyProtocol) {
        bytes += kPushKeyboardFlags;
        applied.kittyFlagsPushed = true;
    } else if (reports == KeyReports::Win32InputMode &&
               theSession.features.win32InputMode == kModeReset) {
        bytes += kWin32InputModeOn;  // only when it was off, so the exit leaves it as found
        applied.win32InputModeOn = true;
    }
    PrepareRestoreBytes();
    return bytes;
}

// Async-signal-safe. A terminal that has stopped reading (hung, or its SSH client stopped) has a
// full queue of frames for the screen the restore leaves: nobody will see them, so they are
// dropped to make room, and the restore is there when the terminal reads again. Returns false
// then: such a terminal would answer a question only after the game has gone, into the shell.
bool WriteRestoreBytes() {
    const char* bytes = theSession.restoreBytes;
    const std::size_t length = theSession.restoreLength;
    ssize_t written = 0;
    do {
        written = write(theSession.fd, bytes, length);
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(length)) {
        return true;
    }
    if (written < 0 && !WouldBlock(errno)) {
        theSession.lost = true;
        return false;
    }
    // What did go in is still queued behind the frames, and is dropped with them.
    tcflush(theSession.fd, TCOFLUSH);
    WriteFully(theSession.fd, bytes, length);
    return false;
}

// Async-signal-safe: the restore of a crash. The settings go back even when another thread's
// restore is under way, since the process ends here; writing them twice does no harm.
void RestoreNow() {
    if (theSession.active.exchange(false)) {
        WriteRestoreBytes();
    }
    tcsetattr(theSession.fd, TCSANOW, &theSession.saved);
}

// Reads and drops input until the terminal answers the device-attributes request, or the wait
// runs out, or the terminal is gone.
void DiscardInputUntilAnswer() {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    const std::int64_t deadline = MonotonicTicks() + kExitAnswerWait;
    while (MonotonicTicks() < deadline && !theSession.lost) {
        WaitForFds(&theSession.fd, 1, -1, MillisecondsUntil(deadline));
        events.clear();
        DecodeInput(decoder, ReadFromTerminal(), MonotonicTicks(), events);
        for (const InputEvent& event : events) {
            if (event.kind == InputKind::DeviceAttributesReply) {
                return;
            }
        }
    }
}

void WakeWaits() {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(theSession.wakeWrite, &byte, 1);
    errno = savedErrno;
}

void OnTerminateSignal(int signalNumber) {
    pendingTerminate = signalNumber;
    WakeWaits();
}

void OnSuspendSignal(int) {
    pendingSuspend = true;
    WakeWaits();
}

void OnResumeSignal(int) {
    pendingResume = true;
    WakeWaits();
}

void OnResizeSignal(int) {
    pendingResize = true;
    WakeWaits();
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

bool IsIgnored(int signalNumber) {
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
}

// Signals ignored from the start stay ignored: whoever started the game that way (nohup, say)
// wants them to do nothing.
void InstallTerminateHandler(int signalNumber) {
    if (!IsIgnored(signalNumber)) {
        Install(signalNumber, OnTerminateSignal, SA_RESTART);
    }
}

bool IsTerminateSignal(int signalNumber) {
    return signalNumber != SIGTSTP && signalNumber != SIGCONT && signalNumber != SIGWINCH;
}

void InstallSignalHandlers() {
    ForEachRecordedSignal([](int signalNumber) {
        if (IsTerminateSignal(signalNumber)) {
            InstallTerminateHandler(signalNumber);
        }
    });
    for (int crash = 0; crash < kCrashSignalCount; ++crash) {
        struct sigaction action {};
        action.sa_sigaction = OnCrashSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
        sigaction(kCrashSignals[crash], &action, &previousCrashActions[crash]);
    }
    theSession.suspendAllowed = !IsIgnored(SIGTSTP);
    if (theSession.suspendAllowed) {
        Install(SIGTSTP, OnSuspendSignal, SA_RESTART);
    }
    Install(SIGCONT, OnResumeSignal, SA_RESTART);
    Install(SIGWINCH, OnResizeSignal, SA_RESTART);
}

bool OpenWakePipe() {
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    for (const int end : ends) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    theSession.wakeRead = ends[0];
    theSession.wakeWrite = ends[1];
    return true;
}

void DrainWakePipe() {
    char bytes[64];
    while (read(theSession.wakeRead, bytes, sizeof bytes) > 0) {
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

}  // namespace

// A stack already set up (by a sanitizer, say) is kept.
void GiveThisThreadACrashStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
        return;
    }
    stack_t crashStack{};
    crashStack.ss_sp = new char[kCrashStackBytes];  // for the life of the process
    crashStack.ss_size = kCrashStackBytes;
    sigaltstack(&crashStack, nullptr);
}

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
    if (!OpenWakePipe()) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    theSession.fd = fd;
    theSession.raw = RawModeOf(theSession.saved);
    GiveThisThreadACrashStack();
    InstallSignalHandlers();
    theSession.active = true;
    std::atexit(RestoreTerminal);
    tcsetattr(fd, TCSANOW, &theSession.raw);
    WriteToTerminal(TakeScreen());
    return true;
}

void SendStartupProbe() {
    WriteToTerminal(kStartupProbe);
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

void EnableGameModes(const TerminalFeatures& features) {
    theSession.features = features;
    theSession.modesWanted = true;
    WriteToTerminal(TurnOnModes());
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
            if (!WouldBlock(errno)) {
                theSession.lost = true;
            }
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
            if (count == 0 || !WouldBlock(errno)) {
                theSession.lost = true;  // end of input, or an error: the terminal is gone
            }
            return bytes;
        }
    }
}

bool TerminalLost() {
    return theSession.lost;
}

void WaitForTerminal(std::int64_t deadline, int wakeFd) {
    const int readFds[] = {theSession.fd, theSession.wakeRead, wakeFd};
    WaitForFds(readFds, static_cast<int>(std::size(readFds)), -1, MillisecondsUntil(deadline));
}

TerminalSize QueryTerminalSize() {
    winsize size{};
    if (ioctl(theSession.fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return TerminalSize{kScreenColumns, kScreenRows};  // unknown: assume it fits
    }
    return TerminalSize{size.ws_col, size.ws_row};
}

PendingSignals TakePendingSignals() {
    DrainWakePipe();
    PendingSignals signals;
    signals.terminate = pendingTerminate.exchange(0);
    signals.suspend = pendingSuspend.exchange(false);
    signals.resumed = pendingResume.exchange(false);
    signals.resized = pendingResize.exchange(false);
    return signals;
}

void RestoreTerminal() {
    if (!theSession.active.exchange(false)) {
        return;
    }
    const bool keepingUp = WriteRestoreBytes();
    if (keepingUp && theSession.features.answers && !theSession.lost) {
        // Raw mode stays on meanwhile, so nothing that arrives is echoed.
        WriteToTerminal(kDeviceAttributesRequest);
        DiscardInputUntilAnswer();
    }
    tcsetattr(theSession.fd, TCSANOW, &theSession.saved);
    theSession.applied = AppliedModes{};
    PrepareRestoreBytes();
}

void SuspendGame() {
    if (!theSession.suspendAllowed) {
        return;
    }
    RestoreTerminal();
    Install(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);  // stops here until the shell continues the process
    Install(SIGTSTP, OnSuspendSignal, SA_RESTART);
    tcsetattr(theSession.fd, TCSANOW, &theSession.raw);
    theSession.active = true;
    std::string bytes = TakeScreen();
    if (theSession.modesWanted) {
        bytes += TurnOnModes();
    }
    WriteToTerminal(bytes);
}

void ReapplyRawMode() {
    if (theSession.active) {
        tcsetattr(theSession.fd, TCSANOW, &theSession.raw);
    }
}

sigset_t LeaveRecordedSignalsToOtherThreads() {
    sigset_t blocked;
    pthread_sigmask(SIG_SETMASK, nullptr, &blocked);
    sigset_t moved;
    sigemptyset(&moved);
    ForEachRecordedSignal([&](int signalNumber) {
        if (sigismember(&blocked, signalNumber) == 0) {
            sigaddset(&moved, signalNumber);
        }
    });
    pthread_sigmask(SIG_BLOCK, &moved, nullptr);
    return moved;
}

void ReceiveSignalsHere(const sigset_t& signals) {
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void EndSession(int status) {
    RestoreTerminal();
    // The terminal is as it was: from here on a signal may act as on any program, and one that
    // came during the restore's wait ends the game as it asked.
    ForEachRecordedSignal([](int signalNumber) {
        if (IsTerminateSignal(signalNumber) && !IsIgnored(signalNumber)) {
            Install(signalNumber, SIG_DFL, 0);
        }
    });
    if (const int signalNumber = pendingTerminate.exchange(0); signalNumber != 0) {
        EndBySignal(signalNumber);
    }
    std::exit(status);
}

void EndBySignal(int signalNumber) {
    RestoreTerminal();
    // _Exit: the audio device's threads may be running; nothing is left to flush or free.
    if (signalNumber == SIGINT) {
        std::_Exit(kInterruptExitStatus);
    }
    Install(signalNumber, SIG_DFL, 0);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    std::_Exit(128 + signalNumber);
}
