// Frame time from the platform clock's 100 ns ticks.
#pragma once

#include <cstdint>

// Seconds for a tick difference: to double, to float, then divided in single precision.
float FrameSeconds(std::int64_t ticks);

// The clock of one stage: the time point the previous frame began at.
struct FrameClock {
    std::int64_t previous;
};

// Reads the platform clock for a stage's set-up.
FrameClock StartFrameClock();

// Reads the platform clock at the top of a frame and returns the seconds since the previous one.
float NextFrameTime(FrameClock& clock);
