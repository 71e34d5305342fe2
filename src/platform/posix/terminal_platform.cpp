// The platform seam for terminals: the calls of platform.h on top of the session, the keyboard
// and the painter.
#include "platform/posix/terminal_platform.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/posix/clock.h"
#include "platform/posix/keyboard.h"
#include "platform/posix/painter.h"
#include "platform/posix/session.h"

namespace {

constexpr char kClearAndHome[] = "\x1b[H\x1b[2J";
constexpr int kNotATerminalStatus = 1;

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

void Repaint(TerminalBackend& backend, std::int64_t now) {
    InvalidateTerminal(backend.painter, QueryTerminalSize());
    ServicePainter(backend.painter, now, true, WriteNow);
}

void Suspend(TerminalBackend& backend) {
    ReleaseAllKeys(backend.keyboard);
    SuspendGame();
    Repaint(backend, MonotonicTicks());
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
    const TerminalFeatures features = ProbeTerminal();
    TerminalBackend& backend = Backend();
    backend.keyboard.kittyProtocol = features.kittyKeyboard;
    backend.painter.synchronizedOutput = features.synchronizedOutput;
    backend.painter.size = QueryTerminalSize();
    EnableGameModes(features.kittyKeyboard);
}

ScreenHandle CreateScreen() {
    return CreatePainterScreen(Backend().painter);
}

void ActivateScreen(ScreenHandle screen) {
    TerminalBackend& backend = Backend();
    EnterGameScreen();
    ActivatePainterScreen(backend.painter, screen);
    backend.painter.size = QueryTerminalSize();
    ServicePainter(backend.painter, MonotonicTicks(), true, WriteNow);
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
    WriteToTerminal(kClearAndHome);
}

void PrintText(const char* text) {
    WriteToTerminal(text);
}

std::int16_t KeyState(int virtualKey) {
    return QueryKey(Backend().keyboard, virtualKey);
}

std::int64_t ClockNow() {
    TerminalBackend& backend = Backend();
    const std::int64_t now = MonotonicTicks();
    HandleSignals(backend, now);
    TakeKeyboardInput(backend.keyboard, ReadFromTerminal(), now);
    HandleKeyboardRequests(backend);
    ServicePainter(backend.painter, now, false, WriteNow);
    return now;
}

void SleepMs(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    TerminalBackend& backend = Backend();
    const std::int64_t deadline = MonotonicTicks() + milliseconds * kTicksPerMillisecond;
    // A signal cuts the sleep short: act on it, then sleep the rest.
    while (!SleepUntil(deadline)) {
        HandleSignals(backend, MonotonicTicks());
    }
}

void EndProcess(int code) {
    RestoreTerminal();
    std::exit(code);
}
