// The terminal build's clock: monotonic, so a wall-clock jump never makes a frame run backwards.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace posix {

// Monotonic time in 100-nanosecond ticks.
std::int64_t MonotonicTicks();

}  // namespace posix
