// Start-up of the window platform, and the thread the game runs on.
#pragma once

#include <functional>

#include "platform/window/window_view.h"

namespace window {

// Opens a window on the desktop's display, titled `title`, with the cells drawn in the
// desktop's monospace font. Without a display or a usable font it says why in one line on
// stderr and ends the process with status 1. Called on the main thread, which keeps the window.
void StartWindowPlatform(const char16_t* title);

// Runs `game` on a thread of its own, the caller of the platform's calls, while this thread
// keeps the window: it takes in the window system's events and paints what the game hands over.
// Events that arrived before the call are the game's first input. Closing the window, or
// EndProcess, ends the process from this thread; when `game` returns (only tests' games do),
// so does this call.
void RunWindowGame(const std::function<void()>& game);

// The window as the platform keeps it, for the backend's tests and benchmarks: touch it only
// on the main thread while no game runs, but for its count of presents.
WindowView& WindowPlatformView();

}  // namespace window
