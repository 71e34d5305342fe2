// The platform seam for terminals: the calls of platform.h on top of the session, the keyboard
// and the painter.
#include "platform/posix/terminal_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/clock.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/painter.h"
#include "platform/posix/session.h"
#include "platform/posix/terminal_io.h"
#include "platform/posix/terminal_signals.h"
#include "platform/process_end.h"

namespace posix {

namespace {

constexpr int kNotATerminalStatus = 1;
constexpr std::int64_t kProbeWait = 1000 * kClockTicksPerMillisecond;
// How often the watch over a start-up job looks up anyway; signals and input wake it at once.
constexpr std::int64_t kLongestWait = 1000 * kClockTicksPerMillisecond;

struct TerminalBackend {
    Keyboard keyboard;
    Painter painter;
};

TerminalBackend& Backend() {
    static TerminalBackend backend;
    return backend;
}

// Sends what the terminal takes now; an update is composed only once all before it has gone.
void Paint(TerminalBackend& backend, std::int64_t now, bool force) {
    ServicePainter(backend.painter, TerminalOutput(), now, force, WriteToTerminalNow);
}

// Brings the terminal up to date with the shown cells before returning: what is queued first,
// then a new update, both sent whole.
void PaintNow(TerminalBackend& backend, std::int64_t now) {
    FlushOutput();
    Paint(backend, now, true);
    FlushOutput();
}

// After a resize or a resume: everything painted anew, behind what is already queued.
void Repaint(TerminalBackend& backend, std::int64_t now) {
    InvalidateTerminal(backend.painter, QueryTerminalSize());
    Paint(backend, now, true);
}

void Suspend(TerminalBackend& backend) {
    ReleaseAllKeys(backend.keyboard);
    SuspendGame();
    Repaint(backend, MonotonicTicks());
}

// A terminal that has gone away ends the game as its hang-up would.
void EndIfTerminalLost() {
    if (TerminalLost()) {
        EndBySignal(SIGHUP);
    }
}

// Acts on the signals that arrived: the handlers only recorded them.
void HandleSignals(TerminalBackend& backend, std::int64_t now) {
    const PendingSignals signals = TakePendingSignals();
    if (signals.terminate != 0) {
        EndBySignal(signals.terminate);
    }
    if (signals.suspend) {
        Suspend(backend);
    } else if (signals.resumed) {
        ReapplyRawMode();  // stopped from outside: the shell may have changed the settings
        Repaint(backend, now);
    } else if (signals.resized) {
        Repaint(backend, now);
    }
}

void HandleKeyboardRequests(TerminalBackend& backend) {
    if (backend.keyboard.interruptRequested) {
        EndBySignal(SIGINT);
    }
    if (backend.keyboard.suspendRequested) {
        backend.keyboard.suspendRequested = false;
        Suspend(backend);
    }
}

// Everything that has arrived: signals, keys (with Ctrl+C and Ctrl+Z), a lost terminal.
void TakeInput(TerminalBackend& backend, std::int64_t now) {
    HandleSignals(backend, now);
    TakeKeyboardInput(backend.keyboard, ReadFromTerminal(), now);
    HandleKeyboardRequests(backend);
    EndIfTerminalLost();
}

// Waits until `deadline`, or less when something arrives, and takes it in.
void AwaitInput(TerminalBackend& backend, std::int64_t deadline, int wakeFd = -1) {
    WaitForTerminal(deadline, SignalWakeFd(), wakeFd);
    TakeInput(backend, MonotonicTicks());
}

// The start-up questions and their answers; keys typed meanwhile are dropped.
TerminalFeatures ProbeTerminal(TerminalBackend& backend) {
    SendStartupProbe();
    TerminalFeatures features;
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    const std::int64_t deadline = MonotonicTicks() + kProbeWait;
    while (MonotonicTicks() < deadline) {
        WaitForTerminal(deadline, SignalWakeFd());
        HandleSignals(backend, MonotonicTicks());
        events.clear();
        DecodeInput(decoder, ReadFromTerminal(), MonotonicTicks(), events);
        EndIfTerminalLost();
        for (const InputEvent& event : events) {
            if (TakeProbeAnswer(features, event)) {
                return features;
            }
        }
    }
    return features;
}

}  // namespace

void StartTerminalPlatform() {
    if (!StandardStreamsAreTerminals()) {
        std::fputs(
            "gloomhall: standard input and output must be a terminal; run the game "
            "directly in a terminal window of at least 120 x 40, not through a pipe or "
            "redirection\n",
            stderr);
        EndProcessNow(kNotATerminalStatus);
    }
    std::string error;
    if (!OpenTerminalSession(error)) {
        std::fprintf(stderr, "gloomhall: %s\n", error.c_str());
        EndProcessNow(kNotATerminalStatus);
    }
    ClaimSeamThread();
    TerminalBackend& backend = Backend();
    const TerminalFeatures features = ProbeTerminal(backend);
    // The modes that report releases send every key as an escape sequence.
    const bool everyKeyIsASequence = ChooseKeyReports(features) != KeyReports::BytesOnly;
    backend.keyboard.reportsReleases = everyKeyIsASequence;
    backend.keyboard.decoder.everyKeyIsASequence = everyKeyIsASequence;
    backend.painter.synchronizedOutput = features.synchronizedOutput;
    backend.painter.size = QueryTerminalSize();
    EnableGameModes(features);
}

void RunWatchingTheTerminal(const std::function<void()>& job) {
    int done[2];
    if (pipe(done) != 0) {
        job();
        return;
    }
    for (const int end : done) {
        fcntl(end, F_SETFD, FD_CLOEXEC);  // the job may start programs: not theirs to keep
    }
    // The job stays on this thread: libraries keep per-thread data of the thread that starts
    // them, which a short-lived thread would leave behind. Signals go to the watcher: in the
    // job's thread they would wait for its long calls (reading a large file) to return. The
    // threads the job starts inherit the blocked signals and never take them either.
    const sigset_t watched = LeaveRecordedSignalsToOtherThreads();
    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        GiveThisThreadACrashStack();
        ReceiveSignalsHere(watched);
        TerminalBackend& backend = Backend();
        while (!finished) {
            AwaitInput(backend, MonotonicTicks() + kLongestWait, done[0]);
        }
    });
    job();
    finished = true;
    [[maybe_unused]] const ssize_t written = write(done[1], "", 1);
    watcher.join();
    ReceiveSignalsHere(watched);  // what came after the watcher ended is taken here now
    close(done[0]);
    close(done[1]);
}

}  // namespace posix

using namespace posix;

ScreenHandle CreateScreen() {
    CheckSeamThread("CreateScreen");
    return CreatePainterScreen(Backend().painter);
}

void ActivateScreen(ScreenHandle screen) {
    CheckSeamThread("ActivateScreen");
    TerminalBackend& backend = Backend();
    ActivatePainterScreen(backend.painter, screen);
    backend.painter.size = QueryTerminalSize();
    PaintNow(backend, MonotonicTicks());
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    CheckSeamThread("WriteScreen");
    TerminalBackend& backend = Backend();
    WritePainterScreen(backend.painter, screen, cells, count);
    Paint(backend, MonotonicTicks(), false);
}

void SetWindowTitle(const char16_t* title) {
    CheckSeamThread("SetWindowTitle");
    SetPainterTitle(Backend().painter, title);
}

void ClearConsole() {
    CheckSeamThread("ClearConsole");
    TerminalBackend& backend = Backend();
    ClearPainterConsole(backend.painter);
    PaintNow(backend, MonotonicTicks());
}

void PrintText(const char* text) {
    CheckSeamThread("PrintText");
    TerminalBackend& backend = Backend();
    PrintToPainterConsole(backend.painter, text);
    PaintNow(backend, MonotonicTicks());
}

std::int16_t KeyState(int virtualKey) {
    CheckSeamThread("KeyState");
    return QueryKey(Backend().keyboard, virtualKey);
}

std::int64_t ClockNow() {
    CheckSeamThread("ClockNow");
    TerminalBackend& backend = Backend();
    const std::int64_t now = MonotonicTicks();
    TakeInput(backend, now);
    Paint(backend, now, false);
    EndIfTerminalLost();
    return now;
}

void SleepMs(int milliseconds) {
    CheckSeamThread("SleepMs");
    TerminalBackend& backend = Backend();
    const std::int64_t deadline =
        MonotonicTicks() + static_cast<std::int64_t>(milliseconds) * kClockTicksPerMillisecond;
    // Awake for whatever arrives meanwhile: a signal or a lost terminal is acted on at once.
    do {
        AwaitInput(backend, deadline);
    } while (MonotonicTicks() < deadline);
}

void EndProcess(int code) {
    CheckSeamThread("EndProcess");
    EndSession(code);
}
