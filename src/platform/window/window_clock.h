// The window build's clock: SDL's performance counter, monotonic on every system SDL runs on.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace window {

// Monotonic time in ClockNow's ticks.
std::int64_t WindowClockTicks();

}  // namespace window
