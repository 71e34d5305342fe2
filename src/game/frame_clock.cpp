#include "game/frame_clock.h"

#include "platform/platform.h"

namespace {

// The clock's ticks a second as the float divisor; ten million is exact in single precision.
constexpr float kTicksPerSecondAsFloat = static_cast<float>(kClockTicksPerSecond);
static_assert(static_cast<std::int64_t>(kTicksPerSecondAsFloat) == kClockTicksPerSecond);

}  // namespace

float FrameSeconds(std::int64_t ticks) {
    return static_cast<float>(static_cast<double>(ticks)) / kTicksPerSecondAsFloat;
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
