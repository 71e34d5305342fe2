#include "game/frame_clock.h"

#include "platform/platform.h"

float FrameSeconds(std::int64_t ticks) {
    return static_cast<float>(static_cast<double>(ticks)) / kTicksPerSecond;
}

FrameClock StartFrameClock() {
    return FrameClock{ClockNow()};
}

float NextFrameTime(FrameClock& clock) {
    const std::int64_t now = ClockNow();
    // Wrapping subtraction: a script may jump the clock by any amount without undefined overflow.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(now) -
                                                 static_cast<std::uint64_t>(clock.previous));
    clock.previous = now;
    return FrameSeconds(ticks);
}
