/*
 * Keeps the normal console and the game's screen buffers as cell arrays. Text printed to the
 * normal console advances its cursor and scrolls it. Each added buffer's handle is its index, so
 * handles start at 1.
 */
#include "platform/window/console_screens.h"

#include <algorithm>

namespace {

void ScrollUpOneRow(ScreenCells& cells) {
    std::copy(cells.begin() + kScreenColumns, cells.end(), cells.begin());
    std::fill(cells.end() - kScreenColumns, cells.end(), u' ');
}

}  // namespace

void ClearNormalConsole(ConsoleScreens& screens) {
    screens.cells[0].fill(u' ');
    screens.cursor = 0;
}

void PrintToNormalConsole(ConsoleScreens& screens, const char* text) {
    ScreenCells& console = screens.cells[0];
    for (const char* next = text; *next != '\0'; ++next) {
        const auto byte = static_cast<unsigned char>(*next);
        // A carriage return moves the cursor back to the start of its row and writes nothing.
        if (byte == '\r') {
            screens.cursor -= screens.cursor % kScreenColumns;
            continue;
        }
        // The scroll happens only when a character needs a cell past the end, so text that ends on
        // the last cell does not scroll until more arrives.
        if (screens.cursor >= kScreenCells) {
            ScrollUpOneRow(console);
            screens.cursor -= kScreenColumns;
        }
        if (byte == '\n') {
            // The cursor moves to the next row's start: from column 5 it moves forward
            // kScreenColumns minus 5 cells, and from a row's start a whole row.
            screens.cursor += kScreenColumns - screens.cursor % kScreenColumns;
            continue;
        }
        console[screens.cursor++] = static_cast<char16_t>(byte);  // narrow text: one byte a cell
    }
}

ScreenHandle AddScreenBuffer(ConsoleScreens& screens) {
    ScreenCells blank;
    blank.fill(u' ');
    screens.cells.push_back(blank);
    // The first added buffer is handle 1, because index 0 is the normal console.
    return static_cast<ScreenHandle>(screens.cells.size() - 1);
}

bool IsScreenBuffer(const ConsoleScreens& screens, ScreenHandle screen) {
    return screen >= 1 && screen < static_cast<int>(screens.cells.size());
}

const char16_t* ShownCells(const ConsoleScreens& screens) {
    return screens.cells[screens.shown].data();
}
