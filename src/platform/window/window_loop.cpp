// The window's thread: it waits for the window system's events and for what the game hands
// over, passes the keys on, and paints. Presenting a picture can take milliseconds where the
// display is drawn without a graphics processor or across a network; here it never holds up
// the game's loop.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/process_end.h"
#include "platform/utf8.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_platform.h"

namespace window {

namespace {

constexpr int kClosedStatus = 0;  // closing the window ends the game as ESC does
// The game wakes the window whenever it hands something over; this is only a safety net.
constexpr int kLongestWaitMs = 100;

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return key.keysym.sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

void PassKeyOn(WindowBackend& backend, const DisplayKeyEvent& event) {
    PostKeyEvent(backend.handover.keys, backend.handover.lock, event);
}

// SDL's autorepeat is a key reported down again.
KeyAction ActionOf(const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYUP) {
        return KeyAction::Release;
    }
    return key.repeat != 0 ? KeyAction::Down : KeyAction::Press;
}

void HandleKey(WindowBackend& backend, const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYDOWN && IsFullscreenToggle(key)) {
        if (key.repeat == 0) {
            ToggleFullscreen(backend.window.view);
        }
        return;
    }
    const int virtualKey = VirtualKeyOf(key.keysym);
    if (virtualKey != 0) {
        PassKeyOn(backend, DisplayKeyEvent{false, virtualKey, ActionOf(key)});
    }
}

void HandleWindowEvent(WindowBackend& backend, const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            FitViewToWindow(backend.window.view);
            UpdateRefreshInterval(backend);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            backend.window.view.pictureLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys going up while another window has the focus are never reported here.
            PassKeyOn(backend, DisplayKeyEvent{true, 0, KeyAction::Release});
            break;
        default:
            break;
    }
}

void HandleEvent(WindowBackend& backend, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            EndProcessNow(kClosedStatus);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(backend, event.key);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(backend, event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            FitViewToWindow(backend.window.view);  // the texture's contents are gone
            break;
        default:
            break;  // the wake-up event among them: the handover is looked at after each wait
    }
}

void HandleWaitingEvents(WindowBackend& backend) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(backend, event);
    }
}

// Takes what the game handed over and acts on it; true once the game's function returned.
bool ServiceHandover(WindowBackend& backend) {
    Handover& handover = backend.handover;
    WindowSide& window = backend.window;
    bool cellsFresh = false;
    std::optional<std::string> title;
    std::uint64_t paintsAsked = 0;
    bool gameReturned = false;
    std::optional<int> endCode;
    {
        const std::lock_guard<std::mutex> hold(handover.lock);
        endCode = handover.endCode;
        if (handover.cellsFresh) {
            window.cells = handover.cells;
            handover.cellsFresh = false;
            cellsFresh = true;
        }
        if (handover.titleFresh) {
            title = ToUtf8(handover.title);
            handover.titleFresh = false;
        }
        paintsAsked = handover.paintsAsked;
        gameReturned = handover.gameReturned;
    }
    if (endCode.has_value()) {
        EndProcessNow(*endCode);  // the game's thread is parked; the window's is here
    }
    if (cellsFresh || window.view.pictureLost) {
        PaintView(window.view, window.cells.data());
    }
    if (title.has_value()) {
        SDL_SetWindowTitle(window.view.window, title->c_str());
    }
    const std::lock_guard<std::mutex> hold(handover.lock);
    if (handover.paintsDone < paintsAsked) {
        handover.paintsDone = paintsAsked;
        handover.painted.notify_all();
    }
    return gameReturned;
}

}  // namespace

WindowBackend& Backend() {
    static WindowBackend& backend = *new WindowBackend;
    return backend;
}

void WakeWindow() {
    SDL_Event wake{};
    wake.type = Backend().window.wakeEvent;
    SDL_PushEvent(&wake);
}

void UpdateRefreshInterval(WindowBackend& backend) {
    backend.handover.refreshTicks = static_cast<std::int64_t>(
        std::lround(RefreshMilliseconds(backend.window.view) * kClockTicksPerMillisecond));
}

WindowView& WindowPlatformView() {
    return Backend().window.view;
}

void RunWindowGame(const std::function<void()>& game) {
    WindowBackend& backend = Backend();
    HandleWaitingEvents(backend);  // what came before the game starts is the game's first input
    std::thread gameThread([&] {
        ClaimSeamThread();
        game();
        ReleaseSeamThread();
        {
            const std::lock_guard<std::mutex> hold(backend.handover.lock);
            backend.handover.gameReturned = true;
        }
        WakeWindow();
    });
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kLongestWaitMs) != 0) {
            HandleEvent(backend, event);
            HandleWaitingEvents(backend);
        }
        if (ServiceHandover(backend)) {
            break;
        }
    }
    gameThread.join();
    const std::lock_guard<std::mutex> hold(backend.handover.lock);
    backend.handover.gameReturned = false;
}

}  // namespace window
