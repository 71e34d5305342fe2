#include "platform/window/display_system.h"

#include <SDL_syswm.h>

#include <cstdio>

#include "platform/process_end.h"
#include "platform/quoted_text.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace window {

namespace {

constexpr std::size_t kQuotedErrorBytes = 200;

}  // namespace

std::string QuotedSdlError() {
    return Quoted(SDL_GetError(), kQuotedErrorBytes);
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

constexpr int kErrorTextBytes = 160;

[[noreturn]] void EndLost(const char* what) {
    std::fprintf(stderr, "gloomhall-window: %s; the game has ended\n", what);
    EndProcessNow(kLostDisplayStatus);
}

// Any request that fails is about a window or a display the game can no longer draw on:
// Xlib's own handler would print the whole request and end the process all the same.
int OnRequestFailed(Display* display, XErrorEvent* failure) {
    char text[kErrorTextBytes] = "";
    XGetErrorText(display, failure->error_code, text, sizeof text);
    char what[kErrorTextBytes + 64];
    std::snprintf(what, sizeof what, "the window or its display went away (X error: %s)", text);
    EndLost(what);
}

int OnConnectionLost(Display*) {
    EndLost("the connection to the display was lost");
}

bool IsX11(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

bool ListHolds(const Atom* atoms, unsigned long count, Atom wanted) {
    for (unsigned long i = 0; i < count; ++i) {
        if (atoms[i] == wanted) {
            return true;
        }
    }
    return false;
}

}  // namespace

void EndOnLostDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (IsX11(window, info)) {
        XSetErrorHandler(OnRequestFailed);
        XSetIOErrorHandler(OnConnectionLost);
    }
}

bool WindowManagerTakesFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!IsX11(window, info)) {
        return true;
    }
    // A window manager that honours the request lists the fullscreen state among the ones it
    // supports, on the root window.
    Display* display = info.info.x11.display;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    constexpr long kMostAtoms = 1024;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* atoms = nullptr;
    const bool listed =
        XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, kMostAtoms, False,
                           XA_ATOM, &type, &format, &count, &after, &atoms) == Success &&
        atoms != nullptr && type == XA_ATOM &&
        ListHolds(reinterpret_cast<const Atom*>(atoms), count, fullscreen);
    if (atoms != nullptr) {
        XFree(atoms);
    }
    return listed;
}

#else

void EndOnLostDisplay(SDL_Window*) {}

bool WindowManagerTakesFullscreen(SDL_Window*) {
    return true;
}

#endif

}  // namespace window
