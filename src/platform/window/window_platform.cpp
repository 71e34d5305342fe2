// The platform seam in a window, on the game's thread: the screens and the keyboard are the
// game's own; cells, the title and the end of the process are handed over to the window's
// thread, and key events taken from it at ClockNow.
#include "platform/window/window_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_clock.h"

namespace {

constexpr std::int64_t kTitleIntervalTicks = 100 * kWindowTicksPerMillisecond;

bool ShowsNormalConsole(const GameSide& game) {
    return game.screens.shown == 0;
}

// Hands the shown cells over, if they changed: at once (and waits until the window shows
// them), or at most once per display refresh, the newest frame winning.
void HandOverCells(WindowBackend& backend, std::int64_t now, bool atOnce) {
    GameSide& game = backend.game;
    Handover& handover = backend.handover;
    if (!atOnce && now - game.lastHandoverAt < handover.refreshTicks) {
        return;
    }
    game.lastHandoverAt = now;  // looked at: a still view is compared once per refresh
    const char16_t* shown = ShownCells(game.screens);
    if (!atOnce && std::equal(game.handedOver.begin(), game.handedOver.end(), shown)) {
        return;
    }
    std::copy(shown, shown + kScreenCells, game.handedOver.begin());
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
    if (now - game.lastTitleAt < kTitleIntervalTicks || game.title == game.titleHandedOver) {
        return;
    }
    game.titleHandedOver = game.title;
    game.lastTitleAt = now;
    {
        const std::lock_guard<std::mutex> hold(backend.handover.lock);
        backend.handover.title = game.title;
        backend.handover.titleFresh = true;
    }
    WakeWindow();
}

void ApplyKeyChange(KeyLatches& keys, const KeyChange& change) {
    switch (change.kind) {
        case KeyChange::Kind::Down:
            ApplyKeyDown(keys, change.key, false);
            break;
        case KeyChange::Kind::Repeat:
            ApplyKeyDown(keys, change.key, true);
            break;
        case KeyChange::Kind::Up:
            ApplyKeyUp(keys, change.key);
            break;
        case KeyChange::Kind::AllUp:
            ReleaseAllWindowKeys(keys);
            break;
    }
}

void TakeKeyChanges(WindowBackend& backend) {
    Handover& handover = backend.handover;
    if (!handover.keysWaiting.load(std::memory_order_acquire)) {
        return;
    }
    GameSide& game = backend.game;
    {
        const std::lock_guard<std::mutex> hold(handover.lock);
        game.changes.swap(handover.keys);
        handover.keysWaiting = false;
    }
    for (const KeyChange& change : game.changes) {
        ApplyKeyChange(game.keys, change);
    }
    game.changes.clear();
}

}  // namespace

ScreenHandle CreateScreen() {
    return AddScreenBuffer(Backend().game.screens);
}

void ActivateScreen(ScreenHandle screen) {
    WindowBackend& backend = Backend();
    if (!IsScreenBuffer(backend.game.screens, screen)) {
        return;
    }
    backend.game.screens.shown = screen;
    HandOverCells(backend, WindowClockTicks(), true);
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    WindowBackend& backend = Backend();
    if (!IsScreenBuffer(backend.game.screens, screen)) {
        return;
    }
    const int taken = std::clamp(count, 0, kScreenCells);
    std::copy(cells, cells + taken, backend.game.screens.cells[screen].begin());
    if (screen == backend.game.screens.shown) {
        HandOverCells(backend, WindowClockTicks(), false);
    }
}

void SetWindowTitle(const char16_t* title) {
    Backend().game.title = title;
}

void ClearConsole() {
    WindowBackend& backend = Backend();
    ClearNormalConsole(backend.game.screens);
    if (ShowsNormalConsole(backend.game)) {
        HandOverCells(backend, WindowClockTicks(), true);
    }
}

void PrintText(const char* text) {
    WindowBackend& backend = Backend();
    PrintToNormalConsole(backend.game.screens, text);
    if (ShowsNormalConsole(backend.game)) {
        HandOverCells(backend, WindowClockTicks(), true);
    }
}

std::int16_t KeyState(int virtualKey) {
    return TakeKeyState(Backend().game.keys, virtualKey);
}

std::int64_t ClockNow() {
    WindowBackend& backend = Backend();
    const std::int64_t now = WindowClockTicks();
    TakeKeyChanges(backend);
    HandOverCells(backend, now, false);
    HandOverTitle(backend, now);
    return now;
}

void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
}

void EndProcess(int code) {
    WindowBackend& backend = Backend();
    if (std::this_thread::get_id() == backend.window.thread) {
        std::exit(code);
    }
    {
        const std::lock_guard<std::mutex> hold(backend.handover.lock);
        backend.handover.endCode = code;
    }
    WakeWindow();
    // The window's thread ends the process; this thread waits for that.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}
