// Start-up of the window platform, before the game's first call.
#pragma once

#include "platform/window/window_view.h"

// Opens a window on the desktop's display, titled `title`, with the cells drawn in the
// desktop's monospace font. Without a display or a usable font it says why in one line on
// stderr and ends the process with status 1.
void StartWindowPlatform(const char16_t* title);

// The window as the platform keeps it, for the backend's tests and benchmarks.
WindowView& WindowPlatformView();
