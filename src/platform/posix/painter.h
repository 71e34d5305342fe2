// The painter that keeps the terminal up to date with the console model's shown cells. Like a
// console host, it repaints at its own pace: at most one update per display refresh, never a
// queue (the newest frame wins), the window title coalesced the same way.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console_model.h"
#include "platform/posix/clock.h"
#include "platform/posix/frame_diff.h"
#include "platform/posix/output_queue.h"
#include "platform/update_throttle.h"

namespace posix {

inline constexpr std::int64_t kMinUpdateIntervalTicks =
    8 * kClockTicksPerMillisecond;  // about one refresh

struct Painter {
    ConsoleModel console;
    ShownScreen shown;
    TerminalSize size{kScreenColumns, kScreenRows};
    bool synchronizedOutput = false;
    UpdateThrottle frameThrottle{kMinUpdateIntervalTicks};
    TitleUpdates title;
};

int CreatePainterScreen(Painter& painter);
void ActivatePainterScreen(Painter& painter, int screen);
void WritePainterScreen(Painter& painter, int screen, const char16_t* cells, int count);
void SetPainterTitle(Painter& painter, const char16_t* title);
void ClearPainterConsole(Painter& painter);
void PrintToPainterConsole(Painter& painter, const char* text);

// The terminal changed size, or its contents are unknown (after a resume): repaint everything.
void InvalidateTerminal(Painter& painter, TerminalSize size);

// Appends the update due at `now` to `out`, if one is. `force` skips the refresh-interval wait.
void ComposeDueUpdate(Painter& painter, std::int64_t now, bool force, std::string& out);

// Sends what `queue` still holds, as much as the terminal takes now (`write` returns how much),
// and composes the next update into it only once it has been drained: updates never queue up
// behind a slow terminal, the newest frame wins.
template <typename WriteNow>
void ServicePainter(Painter& painter, OutputQueue& queue, std::int64_t now, bool force,
                    WriteNow write) {
    SendWhatIsTaken(queue, write);
    if (QueueDrained(queue)) {
        ComposeDueUpdate(painter, now, force, queue.bytes);
        SendWhatIsTaken(queue, write);
    }
}

}  // namespace posix
