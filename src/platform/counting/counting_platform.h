// The counting platform: every call of the seam only counts, so that a benchmark times the
// game's own work of a frame with no terminal, console or sound in it. Keys are up unless a
// benchmark holds them; the clock moves by the same step at every query.
#pragma once

#include <cstdint>

namespace counting {

struct PlatformCalls {
    std::int64_t screensCreated = 0;
    std::int64_t screensActivated = 0;
    std::int64_t screenWrites = 0;
    std::int64_t cellsWritten = 0;
    std::int64_t titlesSet = 0;
    std::int64_t keyQueries = 0;
    std::int64_t clockQueries = 0;
    std::int64_t soundRequests = 0;
    std::int64_t textsPrinted = 0;
    std::int64_t consolesCleared = 0;
    std::int64_t sleeps = 0;
};

// The calls counted since the process started.
const PlatformCalls& CountedCalls();

// The ticks the clock moves at each query (at first kCountingClockStep).
inline constexpr std::int64_t kCountingClockStep = 40;  // 4 us: a frame rate of 250,000
void SetClockStep(std::int64_t ticks);

// Holds `virtualKey` (1..255) down, or lets it go: KeyState then reports it down (never
// pressed), or 0.
void HoldKey(int virtualKey, bool down);

}  // namespace counting
