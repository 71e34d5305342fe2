/*
 * Keeps the normal console's cells at index 0 and each created screen buffer's cells after it,
 * along with which index shows and the normal console's cursor. Printing writes bytes into index 0
 * at the cursor, wrapping and scrolling as it goes. Buffer writes copy cells into the index named
 * by the handle. ShownCells gives the backend the index that shows, so a handle is its own index
 * and 0 is never a buffer handle.
 */
#include "platform/console_model.h"

#include <algorithm>

namespace {

// Moves rows 1 to 39 up by one row and blanks the last row; std::copy allows the overlap because
// the destination begins before the source.
void ScrollUpOneRow(ScreenCells& cells) {
    std::copy(cells.begin() + kScreenColumns, cells.end(), cells.begin());
    std::fill(cells.end() - kScreenColumns, cells.end(), u' ');
}

}  // namespace

void ClearNormalConsole(ConsoleModel& console) {
    console.cells[0].fill(u' ');
    console.cursor = 0;
}

void PrintToNormalConsole(ConsoleModel& console, const char* text) {
    ScreenCells& normal = console.cells[0];
    for (const char* next = text; *next != '\0'; ++next) {
        const auto byte = static_cast<unsigned char>(*next);
        if (byte == '\r') {
            // Back to the row's start, e.g. cursor 250 becomes 250 - 10 = 240.
            console.cursor -= console.cursor % kScreenColumns;
            continue;
        }
        // Scrolling waits until a byte arrives past the last cell, so text that exactly fills the
        // screen does not scroll until more follows.
        if (console.cursor >= kScreenCells) {
            ScrollUpOneRow(normal);
            console.cursor -= kScreenColumns;
        }
        if (byte == '\n') {
            // Jumps to the next row's start, e.g. 250 + 110 = 360; at a row start (240) it skips a
            // whole row to 360.
            console.cursor += kScreenColumns - console.cursor % kScreenColumns;
            continue;
        }
        normal[console.cursor++] = static_cast<char16_t>(byte);
    }
}

ScreenHandle AddScreenBuffer(ConsoleModel& console) {
    console.cells.push_back(ConsoleModel::BlankScreenCells());
    return static_cast<ScreenHandle>(console.cells.size() - 1);
}

bool IsScreenBuffer(const ConsoleModel& console, ScreenHandle screen) {
    // Index 0 is the normal console, so it is refused as a handle.
    return screen >= 1 && screen < static_cast<int>(console.cells.size());
}

bool ShowScreenBuffer(ConsoleModel& console, ScreenHandle screen) {
    if (!IsScreenBuffer(console, screen)) {
        return false;
    }
    console.shown = screen;
    return true;
}

bool WriteScreenBuffer(ConsoleModel& console, ScreenHandle screen, const char16_t* cells,
                       int count) {
    if (!IsScreenBuffer(console, screen) || cells == nullptr) {
        return false;
    }
    // Cells past `taken` keep their old contents; a negative count writes nothing but still
    // returns true.
    const int taken = std::clamp(count, 0, kScreenCells);
    std::copy(cells, cells + taken, console.cells[screen].begin());
    return true;
}

bool ShowsNormalConsole(const ConsoleModel& console) {
    return console.shown == 0;
}

const ScreenCells& ShownCells(const ConsoleModel& console) {
    return console.cells[console.shown];
}
