// The game's screen buffers and the painter that keeps the terminal up to date with the visible
// one. Like a console host, it repaints at its own pace: at most one update per display refresh,
// never a queue (the newest frame wins), the window title coalesced the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/clock.h"
#include "platform/posix/frame_diff.h"

inline constexpr std::int64_t kMinUpdateIntervalTicks =
    8 * kTicksPerMillisecond;  // about one refresh
inline constexpr std::int64_t kMinTitleIntervalTicks = 100 * kTicksPerMillisecond;

using ScreenCells = std::array<char16_t, kScreenCells>;

struct Painter {
    std::vector<ScreenCells> screens;  // screen handle h is screens[h - 1]
    int activeScreen = 0;              // 0: none yet, the normal console shows
    ShownScreen shown;
    TerminalSize size{kScreenColumns, kScreenRows};
    bool synchronizedOutput = false;
    bool frameDirty = false;
    std::int64_t lastUpdateAt = 0;
    std::u16string wantedTitle;
    std::u16string sentTitle;
    bool titleWanted = false;
    std::int64_t lastTitleAt = 0;
    std::string output;             // the update in flight
    std::size_t outputWritten = 0;  // how much of it the terminal has taken
};

int CreatePainterScreen(Painter& painter);
void ActivatePainterScreen(Painter& painter, int screen);
void WritePainterScreen(Painter& painter, int screen, const char16_t* cells, int count);
void SetPainterTitle(Painter& painter, const char16_t* title);

// The terminal changed size, or its contents are unknown (after a resume): repaint everything.
void InvalidateTerminal(Painter& painter, TerminalSize size);

// Composes the next update when one is due and hands what the terminal will take to `write`,
// which returns the count of bytes taken. `force` skips the refresh-interval wait.
template <typename WriteNow>
void ServicePainter(Painter& painter, std::int64_t now, bool force, WriteNow write);

// The parts of ServicePainter that need no I/O, exposed for it and for tests.
bool OutputInFlight(const Painter& painter);
void ComposeDueUpdate(Painter& painter, std::int64_t now, bool force);

template <typename WriteNow>
void ServicePainter(Painter& painter, std::int64_t now, bool force, WriteNow write) {
    if (!OutputInFlight(painter)) {
        ComposeDueUpdate(painter, now, force);
    }
    if (OutputInFlight(painter)) {
        const std::string_view rest =
            std::string_view(painter.output).substr(painter.outputWritten);
        painter.outputWritten += write(rest);
    }
}
