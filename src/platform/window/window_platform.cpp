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
    Handover& handover = backend.handover;
    const bool atOnce = handing == Handing::AndWaitUntilPainted;
    backend.game.cellsThrottle.interval = handover.refreshTicks;
    const ScreenCells* cells = CellsToHandOver(backend.game, now, atOnce);
    if (cells == nullptr) {
        return;
    }
    std::unique_lock<std::mutex> hold(handover.lock);
    handover.cells = *cells;
    handover.cellsFresh = true;
    const std::uint64_t paint = atOnce ? ++handover.paintsAsked : 0;
    hold.unlock();
    WakeWindow();
    if (atOnce) {
        hold.lock();
        handover.painted.wait(hold, [&] { return handover.paintsDone >= paint; });
    }
}

void HandOverTitle(WindowBackend& backend, std::int64_t now) {
    if (!TakeDueTitle(backend.game.title, now)) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(backend.handover.lock);
        backend.handover.title = backend.game.title.wanted;
        backend.handover.titleFresh = true;
    }
    WakeWindow();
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
    WantTitle(Backend().game.title, title);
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
    TakeKeyEvents(backend.game, backend.handover.keys, backend.handover.lock);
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
