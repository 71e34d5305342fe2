// "At most one update per interval, the newest wins": how the backends pace what they pass on to
// a display that keeps its own pace (frames at most once per refresh, the window title at most
// every 100 ms). Nothing queues: a change made while an update is not yet due replaces the one
// before it, and goes out when the interval has passed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// The window title is passed on at most this often: fast enough to read as live, slow enough
// that a frame rate changing every frame does not flood the display.
inline constexpr std::int64_t kTitleIntervalTicks = 100 * kClockTicksPerMillisecond;

struct UpdateThrottle {
    std::int64_t interval = 0;  // in clock ticks
    bool changed = false;       // something has changed since the last update
    bool updatedOnce = false;
    std::int64_t lastUpdateAt = 0;
};

inline void MarkChanged(UpdateThrottle& throttle) {
    throttle.changed = true;
}

// True when an update should go out at `now`: something changed and the interval has passed
// since the last one (or `force`). It then counts as sent.
inline bool TakeDueUpdate(UpdateThrottle& throttle, std::int64_t now, bool force = false) {
    const bool intervalPassed =
        !throttle.updatedOnce || now - throttle.lastUpdateAt >= throttle.interval;
    if (!throttle.changed || !(force || intervalPassed)) {
        return false;
    }
    throttle.changed = false;
    throttle.updatedOnce = true;
    throttle.lastUpdateAt = now;
    return true;
}

// The window title on its way to a display: the newest wanted, the last sent, at most every
// kTitleIntervalTicks.
struct TitleUpdates {
    std::u16string wanted;
    std::u16string sent;
    UpdateThrottle throttle{kTitleIntervalTicks};
};

inline void WantTitle(TitleUpdates& title, const char16_t* text) {
    title.wanted = text;
    title.throttle.changed = title.wanted != title.sent;
}

// True when the wanted title is to be sent at `now`; it then counts as sent.
inline bool TakeDueTitle(TitleUpdates& title, std::int64_t now) {
    if (!TakeDueUpdate(title.throttle, now)) {
        return false;
    }
    title.sent = title.wanted;
    return true;
}
