// The console as every backend that keeps screens models it: the normal console, where the
// intro prints, and the game's screen buffers, kept as cells the way a console keeps them, and
// which of them shows. A backend draws whatever `ShownCells` holds in its own way.
#pragma once

#include <array>
#include <vector>

#include "platform/platform.h"

using ScreenCells = std::array<char16_t, kScreenCells>;

struct ConsoleModel {
    std::vector<ScreenCells> cells = {
        BlankScreenCells()};  // [0]: the normal console; [h]: handle h
    int shown = 0;            // which of them shows
    int cursor = 0;           // the normal console's cursor, a cell index

    static ScreenCells BlankScreenCells() {
        ScreenCells blank;
        blank.fill(u' ');
        return blank;
    }
};

// Blanks the normal console and puts its cursor at the top-left cell.
void ClearNormalConsole(ConsoleModel& console);

// Writes narrow text at the normal console's cursor, a byte a cell: a line end starts the next
// row, a carriage return goes back to the row's start, a full row wraps, and text below the last
// row scrolls the console up.
void PrintToNormalConsole(ConsoleModel& console, const char* text);

// A new blank screen buffer; returns its handle (1, 2, ... in creation order).
ScreenHandle AddScreenBuffer(ConsoleModel& console);

// False for a handle that no AddScreenBuffer returned. A call with such a handle changes
// nothing, as a console refuses a handle it never gave out.
bool IsScreenBuffer(const ConsoleModel& console, ScreenHandle screen);

// Shows the screen buffer `screen`; false (and nothing changes) for an unknown handle.
bool ShowScreenBuffer(ConsoleModel& console, ScreenHandle screen);

// Places `count` cells (clamped to 0 .. kScreenCells) from the top-left cell of `screen`; false
// (and nothing changes) for an unknown handle or no cells.
bool WriteScreenBuffer(ConsoleModel& console, ScreenHandle screen, const char16_t* cells,
                       int count);

bool ShowsNormalConsole(const ConsoleModel& console);

const ScreenCells& ShownCells(const ConsoleModel& console);
