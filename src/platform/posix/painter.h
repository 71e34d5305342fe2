// The painter that keeps the terminal up to date with the console model's shown cells. Like a
// console host, it repaints at its own pace: at most one update per display refresh, never a
// queue (the newest frame wins), the window title coalesced the same way.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console_model.h"
#include "platform/posix/clock.h"
#include "platform/posix/frame_diff.h"
#include "platform/update_throttle.h"

inline constexpr std::int64_t kMinUpdateIntervalTicks =
    8 * kTicksPerMillisecond;  // about one refresh

struct Painter {
    ConsoleModel console;
    ShownScreen shown;
    TerminalSize size{kScreenColumns, kScreenRows};
    bool synchronizedOutput = false;
    UpdateThrottle frameThrottle{kMinUpdateIntervalTicks};
    UpdateThrottle titleThrottle{kTitleIntervalTicks};
    std::u16string wantedTitle;
    std::u16string sentTitle;
    std::string output;             // the update in flight
    std::size_t outputWritten = 0;  // how much of it the terminal has taken
};

int CreatePainterScreen(Painter& painter);
void ActivatePainterScreen(Painter& painter, int screen);
void WritePainterScreen(Painter& painter, int screen, const char16_t* cells, int count);
void SetPainterTitle(Painter& painter, const char16_t* title);
void ClearPainterConsole(Painter& painter);
void PrintToPainterConsole(Painter& painter, const char* text);

// The terminal changed size, or its contents are unknown (after a resume): repaint everything.
void InvalidateTerminal(Painter& painter, TerminalSize size);

// Composes the next update when one is due and hands what the terminal will take to `write`,
// which returns the count of bytes taken. `force` skips the refresh-interval wait.
template <typename WriteNow>
void ServicePainter(Painter& painter, std::int64_t now, bool force, WriteNow write);

// True while an update has been composed that the terminal has not taken whole.
bool OutputInFlight(const Painter& painter);

namespace painter_detail {
void ComposeDueUpdate(Painter& painter, std::int64_t now, bool force);
}

template <typename WriteNow>
void ServicePainter(Painter& painter, std::int64_t now, bool force, WriteNow write) {
    if (!OutputInFlight(painter)) {
        painter_detail::ComposeDueUpdate(painter, now, force);
    }
    if (OutputInFlight(painter)) {
        const std::string_view rest =
            std::string_view(painter.output).substr(painter.outputWritten);
        painter.outputWritten += write(rest);
    }
}
