// Opening the window: a display, a font, the window itself; or one line saying why not.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/process_end.h"
#include "platform/sdl_sound/quiet_start.h"
#include "platform/utf8.h"
#include "platform/window/display_system.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_platform.h"

using namespace sdl_sound;

namespace window {

namespace {

constexpr int kCannotStartStatus = 1;

// Drivers that draw into memory only: a window there is seen by no one.
constexpr const char* kHeadlessDrivers[] = {"offscreen", "dummy", "evdev"};

[[noreturn]] void CannotStart(const std::string& reason) {
    std::fprintf(stderr, "gloomhall-window: %s\n", reason.c_str());
    EndProcessNow(kCannotStartStatus);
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
        error = QuotedSdlError();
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

}  // namespace

void StartWindowPlatform(const char16_t* title) {
    WindowBackend& backend = Backend();
    SetLibraryHints();
    std::string error;
    const int realStderr = SilenceStderr();
    const bool displayOpen = OpenDisplay(error);
    RestoreStderr(realStderr);
    if (!displayOpen) {
        CannotStart("no display to open a window on (" + error +
                    "); in a terminal, play `gloomhall` instead");
    }
    WindowView& view = backend.window.view;
    if (!OpenWindowFont(view.font, error)) {
        CannotStart(error);
    }
    const int stderrDuringWindow = SilenceStderr();
    const bool windowOpen = OpenWindowView(view, ToUtf8(title).c_str(), error);
    RestoreStderr(stderrDuringWindow);
    if (!windowOpen) {
        CannotStart("could not open a window (" + error +
                    "); in a terminal, play `gloomhall` instead");
    }
    EndOnLostDisplay(view.window);
    SDL_StopTextInput();  // keys only: no input method popping up over the game
    backend.window.wakeEvent = SDL_RegisterEvents(1);
    backend.window.thread = std::this_thread::get_id();
    backend.game.title.wanted = backend.game.title.sent = title;
    UpdateRefreshInterval(backend);
    PaintView(view, backend.window.cells.data());
}

}  // namespace window
