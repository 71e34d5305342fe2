// The platform seam in a window, on the game's thread: the screens and the keyboard are the
// game's own; cells, the title and the end of the process are handed over to the window's
// thread, and key events taken from it at ClockNow.
#include "platform/window/window_platform.h"

#include <algorithm>
#include <chrono>

#include "platform/platform.h"
#include "platform/process_end.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_clock.h"

using namespace window;

namespace {

enum class Handing { WhenDue, AndWaitUntilPainted };

// Hands the shown cells over, if they changed: at most once per display refresh, the newest
// frame winning, or at once, waiting until the window shows them.
void HandOverCells(WindowBackend& backend, std::int64_t now, Handing handing) {
    GameSide& game = backend.game;
    Handover& handover = backend.handover;
    const bool atOnce = handing == Handing::AndWaitUntilPainted;
    game.cellsThrottle.interval = handover.refreshTicks;
    if (atOnce) {
        MarkChanged(game.cellsThrottle);
    }
    if (!TakeDueUpdate(game.cellsThrottle, now, atOnce)) {
        return;
    }
    const ScreenCells& shown = ShownCells(game.console);
    if (!atOnce && shown == game.handedOver) {
        return;
    }
    game.handedOver = shown;
    std::unique_lock<std::mutex> hold(handover.lock);
    handover.cells = game.handedOver;
    handover.cellsFresh = true;
    const std::uint64_t paint = atOnce ? ++handover.paintsAsked : 0;
    hold.unlock();
    WakeWindow();
    if (atOnce) {
        hold.lock();
        handover.painted.wait(hold, [&] { return handover.paintsDone >= paint; });
    }
}

// Coalesced: the newest title at most every kTitleIntervalTicks.
void HandOverTitle(WindowBackend& backend, std::int64_t now) {
    GameSide& game = backend.game;
    if (!TakeDueUpdate(game.titleThrottle, now)) {
        return;
    }
    game.titleHandedOver = game.title;
    {
        const std::lock_guard<std::mutex> hold(backend.handover.lock);
        backend.handover.title = game.title;
        backend.handover.titleFresh = true;
    }
    WakeWindow();
}

void TakeKeyEvents(WindowBackend& backend) {
    Handover& handover = backend.handover;
    if (!handover.keysWaiting.load(std::memory_order_acquire)) {
        return;
    }
    GameSide& game = backend.game;
    {
        const std::lock_guard<std::mutex> hold(handover.lock);
        game.keyEvents.swap(handover.keys);
        handover.keysWaiting = false;
    }
    for (const WindowKeyEvent& event : game.keyEvents) {
        if (event.everyKeyUp) {
            ReleaseAllKeys(game.keys);
        } else {
            ApplyKeyAction(game.keys, event.virtualKey, event.action);
        }
    }
    game.keyEvents.clear();
}

}  // namespace

ScreenHandle CreateScreen() {
    CheckSeamThread("CreateScreen");
    return AddScreenBuffer(Backend().game.console);
}

void ActivateScreen(ScreenHandle screen) {
    CheckSeamThread("ActivateScreen");
    WindowBackend& backend = Backend();
    if (ShowScreenBuffer(backend.game.console, screen)) {
        HandOverCells(backend, WindowClockTicks(), Handing::AndWaitUntilPainted);
    }
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    CheckSeamThread("WriteScreen");
    WindowBackend& backend = Backend();
    if (WriteScreenBuffer(backend.game.console, screen, cells, count) &&
        screen == backend.game.console.shown) {
        MarkChanged(backend.game.cellsThrottle);
        HandOverCells(backend, WindowClockTicks(), Handing::WhenDue);
    }
}

void SetWindowTitle(const char16_t* title) {
    CheckSeamThread("SetWindowTitle");
    GameSide& game = Backend().game;
    game.title = title;
    game.titleThrottle.changed = game.title != game.titleHandedOver;
}

void ClearConsole() {
    CheckSeamThread("ClearConsole");
    WindowBackend& backend = Backend();
    ClearNormalConsole(backend.game.console);
    if (ShowsNormalConsole(backend.game.console)) {
        HandOverCells(backend, WindowClockTicks(), Handing::AndWaitUntilPainted);
    }
}

void PrintText(const char* text) {
    CheckSeamThread("PrintText");
    WindowBackend& backend = Backend();
    PrintToNormalConsole(backend.game.console, text);
    if (ShowsNormalConsole(backend.game.console)) {
        HandOverCells(backend, WindowClockTicks(), Handing::AndWaitUntilPainted);
    }
}

std::int16_t KeyState(int virtualKey) {
    CheckSeamThread("KeyState");
    return TakeKeyState(Backend().game.keys, virtualKey);
}

std::int64_t ClockNow() {
    CheckSeamThread("ClockNow");
    WindowBackend& backend = Backend();
    const std::int64_t now = WindowClockTicks();
    TakeKeyEvents(backend);
    HandOverCells(backend, now, Handing::WhenDue);
    HandOverTitle(backend, now);
    return now;
}

void SleepMs(int milliseconds) {
    CheckSeamThread("SleepMs");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

void EndProcess(int code) {
    CheckSeamThread("EndProcess");
    WindowBackend& backend = Backend();
    if (std::this_thread::get_id() == backend.window.thread) {
        EndProcessNow(code);  // no game runs: nothing to park
    }
    {
        const std::lock_guard<std::mutex> hold(backend.handover.lock);
        backend.handover.endCode = code;
    }
    WakeWindow();
    // The window's thread ends the process; this thread parks until it does.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}
