#include "platform/posix/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace posix {

namespace {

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
// Room for the crash handler when the stack itself overflowed, and for the handler it passes the
// fault on to.
constexpr std::size_t kCrashStackBytes = 256 * 1024;
// Exit status for Ctrl+C, as shells report a process ended by SIGINT.
constexpr int kInterruptExitStatus = 130;
// A process ended by a signal reports this plus the signal's number.
constexpr int kEndedBySignalStatusBase = 128;

// The self-pipe: a byte per signal wakes the waits.
int wakeRead = -1;
int wakeWrite = -1;
bool suspendAllowed = true;
void (*crashRestore)() = nullptr;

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

void WakeWaits() {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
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
    crashRestore();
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

void InstallCrashHandlers() {
    for (int crash = 0; crash < kCrashSignalCount; ++crash) {
        struct sigaction action {};
        action.sa_sigaction = OnCrashSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
        sigaction(kCrashSignals[crash], &action, &previousCrashActions[crash]);
    }
}

void DrainWakePipe() {
    char bytes[64];
    while (read(wakeRead, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

bool OpenSignalWakePipe() {
    int ends[2];
    if (pipe(ends) != 0) {
        return false;
    }
    for (const int end : ends) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    wakeRead = ends[0];
    wakeWrite = ends[1];
    return true;
}

int SignalWakeFd() {
    return wakeRead;
}

void InstallSignalHandlers(void (*restoreAfterCrash)()) {
    crashRestore = restoreAfterCrash;
    ForEachRecordedSignal([](int signalNumber) {
        if (IsTerminateSignal(signalNumber)) {
            InstallTerminateHandler(signalNumber);
        }
    });
    InstallCrashHandlers();
    suspendAllowed = !IsIgnored(SIGTSTP);
    if (suspendAllowed) {
        Install(SIGTSTP, OnSuspendSignal, SA_RESTART);
    }
    Install(SIGCONT, OnResumeSignal, SA_RESTART);
    Install(SIGWINCH, OnResizeSignal, SA_RESTART);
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

int TakePendingTerminate() {
    return pendingTerminate.exchange(0);
}

bool SuspendAllowed() {
    return suspendAllowed;
}

void StopAsCtrlZWould() {
    Install(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);  // stops here until the shell continues the process
    Install(SIGTSTP, OnSuspendSignal, SA_RESTART);
}

void GiveTerminateSignalsTheirDefaults() {
    ForEachRecordedSignal([](int signalNumber) {
        if (IsTerminateSignal(signalNumber) && !IsIgnored(signalNumber)) {
            Install(signalNumber, SIG_DFL, 0);
        }
    });
}

void EndBySignalNow(int signalNumber) {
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
    std::_Exit(kEndedBySignalStatusBase + signalNumber);
}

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

}  // namespace posix
