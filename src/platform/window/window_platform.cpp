// The platform seam in a window: the calls of platform.h on top of the window's view, its
// keyboard and the cells of the console and its screen buffers.
#include "platform/window/window_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sdl_sound/quiet_start.h"
#include "platform/utf8.h"
#include "platform/window/console_screens.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_keyboard.h"

namespace {

constexpr int kCannotStartStatus = 1;
constexpr int kClosedStatus = 0;  // closing the window ends the game as ESC does
// Taking in the window system's events costs about a microsecond, as much as a fifth of a
// frame: it is done at most this often, which keys do not notice.
constexpr std::int64_t kEventIntervalTicks = kWindowTicksPerMillisecond;
constexpr std::int64_t kTitleIntervalTicks = 100 * kWindowTicksPerMillisecond;
constexpr int kSleepSliceMs = 4;  // a sleeping intro still answers the window this often
constexpr int kEventBatch = 16;

// Drivers that draw into memory only: a window there is seen by no one.
constexpr const char* kHeadlessDrivers[] = {"offscreen", "dummy", "evdev"};

struct WindowBackend {
    WindowView view;
    WindowKeyboard keyboard;
    ConsoleScreens screens;
    bool cellsWritten = false;  // the shown cells may have changed since the last paint
    std::int64_t refreshTicks = 0;
    std::int64_t lastPaintAt = 0;
    std::int64_t lastEventsAt = 0;
    std::u16string wantedTitle;
    std::u16string shownTitle;
    std::int64_t lastTitleAt = 0;
};

// Never destroyed: the window lives until the process ends, whichever way it ends.
WindowBackend& backend = *new WindowBackend;

[[noreturn]] void CannotStart(const std::string& reason) {
    std::fprintf(stderr, "gloomhall-window: %s\n", reason.c_str());
    std::exit(kCannotStartStatus);
}

bool DriverShowsAWindow() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        return true;  // asked for by name, as the tests do
    }
    return std::none_of(std::begin(kHeadlessDrivers), std::end(kHeadlessDrivers),
                        [&](const char* headless) { return std::strcmp(driver, headless) == 0; });
}

bool OpenDisplay(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (!DriverShowsAWindow()) {
        error = "no X11 or Wayland session";
        return false;
    }
    return true;
}

void SetLibraryHints() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C in the shell ends it as any program
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");  // a window, not a takeover
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SilenceSdlLog();
}

void UpdateRefreshInterval() {
    backend.refreshTicks = static_cast<std::int64_t>(
        std::lround(RefreshMilliseconds(backend.view) * kWindowTicksPerMillisecond));
}

void ShowCellsAgain() {
    backend.cellsWritten = true;
}

// Paints when the cells changed or the picture was lost, at most once per display refresh
// unless `now` is asked for; the title at most every kTitleIntervalTicks.
void ServiceWindow(std::int64_t now, bool immediately) {
    const bool due = immediately || now - backend.lastPaintAt >= backend.refreshTicks;
    if (due && (backend.cellsWritten || backend.view.pictureLost)) {
        PaintView(backend.view, ShownCells(backend.screens));
        backend.cellsWritten = false;
        backend.lastPaintAt = now;
    }
    if (now - backend.lastTitleAt >= kTitleIntervalTicks &&
        backend.wantedTitle != backend.shownTitle) {
        SDL_SetWindowTitle(backend.view.window, ToUtf8(backend.wantedTitle).c_str());
        backend.shownTitle = backend.wantedTitle;
        backend.lastTitleAt = now;
    }
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return key.keysym.sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            FitViewToWindow(backend.view);
            UpdateRefreshInterval();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            backend.view.pictureLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys going up while another window has the focus are never reported here.
            ReleaseAllWindowKeys(backend.keyboard);
            break;
        default:
            break;
    }
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            EndProcess(kClosedStatus);
        case SDL_KEYDOWN:
            if (IsFullscreenToggle(event.key)) {
                if (event.key.repeat == 0) {
                    ToggleFullscreen(backend.view);
                }
            } else {
                ApplyKeyDown(backend.keyboard, event.key.keysym, event.key.repeat != 0);
            }
            break;
        case SDL_KEYUP:
            ApplyKeyUp(backend.keyboard, event.key.keysym);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            FitViewToWindow(backend.view);  // the texture's contents are gone
            break;
        default:
            break;
    }
}

void TakeWindowEvents(std::int64_t now) {
    if (now - backend.lastEventsAt >= kEventIntervalTicks) {
        SDL_PumpEvents();
        backend.lastEventsAt = now;
    }
    SDL_Event events[kEventBatch];
    int count = 0;
    do {
        count = SDL_PeepEvents(events, kEventBatch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < count; ++i) {
            HandleEvent(events[i]);
        }
    } while (count == kEventBatch);
}

}  // namespace

void StartWindowPlatform(const char16_t* title) {
    SetLibraryHints();
    std::string error;
    const int realStderr = SilenceStderr();
    const bool displayOpen = OpenDisplay(error);
    RestoreStderr(realStderr);
    if (!displayOpen) {
        CannotStart("no display to open a window on (" + error +
                    "); in a terminal, play `gloomhall` instead");
    }
    if (!OpenWindowFont(backend.view.font, error)) {
        CannotStart(error);
    }
    const int stderrDuringWindow = SilenceStderr();
    const bool windowOpen = OpenWindowView(backend.view, ToUtf8(title).c_str(), error);
    RestoreStderr(stderrDuringWindow);
    if (!windowOpen) {
        CannotStart("could not open a window (" + error +
                    "); in a terminal, play `gloomhall` instead");
    }
    SDL_StopTextInput();  // keys only: no input method popping up over the game
    backend.wantedTitle = backend.shownTitle = title;
    UpdateRefreshInterval();
    ServiceWindow(WindowClockTicks(), true);
}

WindowView& WindowPlatformView() {
    return backend.view;
}

ScreenHandle CreateScreen() {
    return AddScreenBuffer(backend.screens);
}

void ActivateScreen(ScreenHandle screen) {
    if (!IsScreenBuffer(backend.screens, screen)) {
        return;
    }
    backend.screens.shown = screen;
    ShowCellsAgain();
    ServiceWindow(WindowClockTicks(), true);
}

void WriteScreen(ScreenHandle screen, const char16_t* cells, int count) {
    if (!IsScreenBuffer(backend.screens, screen)) {
        return;
    }
    const int taken = std::clamp(count, 0, kScreenCells);
    std::copy(cells, cells + taken, backend.screens.cells[screen].begin());
    if (screen == backend.screens.shown) {
        ShowCellsAgain();
    }
}

void SetWindowTitle(const char16_t* title) {
    backend.wantedTitle = title;
}

void ClearConsole() {
    ClearNormalConsole(backend.screens);
    if (backend.screens.shown == 0) {
        ShowCellsAgain();
        ServiceWindow(WindowClockTicks(), true);
    }
}

void PrintText(const char* text) {
    PrintToNormalConsole(backend.screens, text);
    if (backend.screens.shown == 0) {
        ShowCellsAgain();
        ServiceWindow(WindowClockTicks(), true);
    }
}

std::int16_t KeyState(int virtualKey) {
    return QueryWindowKey(backend.keyboard, virtualKey);
}

std::int64_t ClockNow() {
    const std::int64_t now = WindowClockTicks();
    TakeWindowEvents(now);
    ServiceWindow(now, false);
    return now;
}

void SleepMs(int milliseconds) {
    const std::int64_t deadline =
        WindowClockTicks() + std::int64_t{std::max(milliseconds, 0)} * kWindowTicksPerMillisecond;
    for (;;) {
        const std::int64_t now = WindowClockTicks();
        TakeWindowEvents(now);
        ServiceWindow(now, false);
        if (now >= deadline) {
            return;
        }
        const std::int64_t left =
            (deadline - now + kWindowTicksPerMillisecond - 1) / kWindowTicksPerMillisecond;
        SDL_Delay(static_cast<Uint32>(std::min<std::int64_t>(left, kSleepSliceMs)));
    }
}

void EndProcess(int code) {
    std::exit(code);
}
