// The platform seam in the browser, on the game's thread: the screens and the keyboard are the
// game's own; cells, the title, sound requests and the end are handed over to the page's thread,
// and key events taken from it at ClockNow.
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/process_end.h"
#include "platform/utf8.h"
#include "platform/web/web_backend.h"

using namespace web;

namespace {

// The page shows at most one frame per display refresh; the game, uncapped, hands over its
// newest cells at most this often, so that the lock is not taken thousands of times a frame.
constexpr std::int64_t kCellsIntervalTicks = kClockTicksPerMillisecond;

std::int64_t SteadyTicks() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<
               std::chrono::duration<std::int64_t, std::ratio<1, kClockTicksPerSecond>>>(since)
        .count();
}

// Hands the shown cells over if they changed, when due (or at once).
void HandOverCells(WebBackend& backend, std::int64_t now, bool atOnce) {
    const ScreenCells* cells = CellsToHandOver(backend.game, now, atOnce);
    if (cells == nullptr) {
        return;
    }
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    backend.handover.cells = *cells;
    backend.handover.cellsFresh = true;
}

void HandOverTitle(WebBackend& backend, std::int64_t now) {
    if (!TakeDueTitle(backend.game.title, now)) {
        return;
    }
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    backend.handover.title = backend.game.title.wanted;
    backend.handover.titleFresh = true;
}

// A hidden page's game waits here, asleep, until the page is shown again.
void WaitWhileHidden(Handover& handover) {
    if (!handover.hidden.load(std::memory_order_acquire)) {
        return;
    }
    std::unique_lock<std::mutex> hold(handover.lock);
    handover.shown.wait(hold, [&] { return !handover.hidden.load(); });
}

}  // namespace

namespace web {

WebBackend& Backend() {
    static WebBackend* const backend = new WebBackend;  // never destroyed: see web_backend.h
    return *backend;
}

void ResetForNewGame(WebBackend& backend) {
    backend.game = GameSide{};
    backend.game.cellsThrottle.interval = kCellsIntervalTicks;
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    backend.handover.keys.events.clear();
    backend.handover.keys.waiting = false;
    backend.handover.sounds.clear();
    backend.handover.endCode.reset();
}

}  // namespace web

ScreenHandle CreateScreen() {
    CheckSeamThread("CreateScreen");
    return AddScreenBuffer(Backend().game.console);
}

void ActivateScreen(ScreenHandle screen) {
    CheckSeamThread("ActivateScreen");
    WebBackend& backend = Backend();
    if (ShowScreenBuffer(backend.game.console, screen)) {
        HandOverCells(backend, SteadyTicks(), true);
    }
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    CheckSeamThread("WriteScreen");
    WebBackend& backend = Backend();
    if (WriteScreenBuffer(backend.game.console, screen, cells, count) &&
        screen == backend.game.console.shown) {
        MarkChanged(backend.game.cellsThrottle);
        HandOverCells(backend, SteadyTicks(), false);
    }
}

void SetWindowTitle(const char16_t* title) {
    CheckSeamThread("SetWindowTitle");
    WantTitle(Backend().game.title, title);
}

void ClearConsole() {
    CheckSeamThread("ClearConsole");
    WebBackend& backend = Backend();
    ClearNormalConsole(backend.game.console);
    if (ShowsNormalConsole(backend.game.console)) {
        HandOverCells(backend, SteadyTicks(), true);
    }
}

void PrintText(const char* text) {
    CheckSeamThread("PrintText");
    WebBackend& backend = Backend();
    PrintToNormalConsole(backend.game.console, text);
    if (ShowsNormalConsole(backend.game.console)) {
        HandOverCells(backend, SteadyTicks(), true);
    }
}

std::int16_t KeyState(int virtualKey) {
    CheckSeamThread("KeyState");
    return TakeKeyState(Backend().game.keys, virtualKey);
}

void PlaySoundFile(const char16_t* path, unsigned flags) {
    CheckSeamThread("PlaySoundFile");
    Handover& handover = Backend().handover;
    const std::lock_guard<std::mutex> hold(handover.lock);
    handover.sounds.push_back({ToUtf8(path), (flags & kSoundLoop) != 0});
}

std::int64_t ClockNow() {
    CheckSeamThread("ClockNow");
    WebBackend& backend = Backend();
    WaitWhileHidden(backend.handover);
    const std::int64_t now = SteadyTicks();
    TakeKeyEvents(backend.game, backend.handover.keys, backend.handover.lock);
    HandOverCells(backend, now, false);
    HandOverTitle(backend, now);
    return now;
}

void SleepMs(int milliseconds) {
    CheckSeamThread("SleepMs");
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

void EndProcess(int code) {
    CheckSeamThread("EndProcess");
    WebBackend& backend = Backend();
    HandOverCells(backend, SteadyTicks(), true);
    {
        const std::lock_guard<std::mutex> hold(backend.handover.lock);
        backend.handover.endCode = code;
    }
    // The page lives on and may start the game again: only the game's thread ends, with the
    // game's state left as it was (it runs no destructors, as EndProcessNow does not).
    ReleaseSeamThread();
    pthread_exit(nullptr);
}
