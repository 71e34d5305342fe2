// The Win32 console backend: the seam of platform/platform.h on the real Windows calls.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace win32 {

// The console handle behind a ScreenHandle, or INVALID_HANDLE_VALUE for a handle that
// CreateScreen never returned. For the backend's tests, which read the console back.
HANDLE ConsoleHandleOf(ScreenHandle screen);

}  // namespace win32
