// The platform seam for terminals: the calls of platform.h on top of the session, the keyboard
// and the painter.
#include "platform/posix/terminal_platform.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/clock.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/painter.h"
#include "platform/posix/session.h"

namespace {

constexpr int kNotATerminalStatus = 1;
constexpr std::int64_t kProbeWait = 1000 * kTicksPerMillisecond;
// How often the watch over a start-up job looks up anyway; signals and input wake it at once.
constexpr std::int64_t kLongestWait = 1000 * kTicksPerMillisecond;

struct TerminalBackend {
    Keyboard keyboard;
    Painter painter;
};

TerminalBackend& Backend() {
    static TerminalBackend backend;
    return backend;
}

std::size_t WriteNow(std::string_view bytes) {
    return WriteToTerminalNow(bytes);
}

// Brings the terminal up to date with the shown cells before returning: what is in flight
// first, then a new update, both written whole.
void PaintNow(TerminalBackend& backend, std::int64_t now) {
    Painter& painter = backend.painter;
    for (int update = 0; update < 2; ++update) {
        ServicePainter(painter, now, true, WriteNow);
        if (OutputInFlight(painter)) {
            WriteToTerminal(std::string_view(painter.output).substr(painter.outputWritten));
            painter.outputWritten = painter.output.size();
        }
    }
}

// After a resize or a resume: everything painted anew.
void Repaint(TerminalBackend& backend, std::int64_t now) {
    InvalidateTerminal(backend.painter, QueryTerminalSize());
    ServicePainter(backend.painter, now, true, WriteNow);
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
    WaitForTerminal(deadline, wakeFd);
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
        WaitForTerminal(deadline);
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
        std::exit(kNotATerminalStatus);
    }
    std::string error;
    if (!OpenTerminalSession(error)) {
        std::fprintf(stderr, "gloomhall: %s\n", error.c_str());
        std::exit(kNotATerminalStatus);
    }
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

ScreenHandle CreateScreen() {
    return CreatePainterScreen(Backend().painter);
}

void ActivateScreen(ScreenHandle screen) {
    TerminalBackend& backend = Backend();
    ActivatePainterScreen(backend.painter, screen);
    backend.painter.size = QueryTerminalSize();
    PaintNow(backend, MonotonicTicks());
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    TerminalBackend& backend = Backend();
    WritePainterScreen(backend.painter, screen, cells, count);
    ServicePainter(backend.painter, MonotonicTicks(), false, WriteNow);
}

void SetWindowTitle(const char16_t* title) {
    SetPainterTitle(Backend().painter, title);
}

void ClearConsole() {
    TerminalBackend& backend = Backend();
    ClearPainterConsole(backend.painter);
    PaintNow(backend, MonotonicTicks());
}

void PrintText(const char* text) {
    TerminalBackend& backend = Backend();
    PrintToPainterConsole(backend.painter, text);
    PaintNow(backend, MonotonicTicks());
}

std::int16_t KeyState(int virtualKey) {
    return QueryKey(Backend().keyboard, virtualKey);
}

std::int64_t ClockNow() {
    TerminalBackend& backend = Backend();
    const std::int64_t now = MonotonicTicks();
    TakeInput(backend, now);
    ServicePainter(backend.painter, now, false, WriteNow);
    EndIfTerminalLost();
    return now;
}

void SleepMs(int milliseconds) {
    TerminalBackend& backend = Backend();
    const std::int64_t deadline =
        MonotonicTicks() + static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond;
    // Awake for whatever arrives meanwhile: a signal or a lost terminal is acted on at once.
    do {
        AwaitInput(backend, deadline);
    } while (MonotonicTicks() < deadline);
}

void EndProcess(int code) {
    EndSession(code);
}
