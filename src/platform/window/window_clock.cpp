#include "platform/window/window_clock.h"

#include <SDL.h>

namespace window {

std::int64_t WindowClockTicks() {
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 count = SDL_GetPerformanceCounter();
    // Whole seconds and the rest apart, so that the product never overflows.
    return static_cast<std::int64_t>(count / frequency) * kClockTicksPerSecond +
           static_cast<std::int64_t>((count % frequency) * kClockTicksPerSecond / frequency);
}

}  // namespace window
