// What the window can show: the normal console, where the intro prints, and the game's screen
// buffers, kept as cells the way a console keeps them.
#pragma once

#include <array>
#include <vector>

#include "platform/platform.h"

using ScreenCells = std::array<char16_t, kScreenCells>;

struct ConsoleScreens {
    std::vector<ScreenCells> cells{ScreenCells{}};  // [0]: the normal console; [h]: handle h
    int shown = 0;                                  // which of them the window shows
    int cursor = 0;                                 // the normal console's cursor, a cell index
};

// Blanks the normal console and puts its cursor at the top-left cell.
void ClearNormalConsole(ConsoleScreens& screens);

// Writes narrow text at the normal console's cursor: a line end starts the next row, a full
// row wraps, and text below the last row scrolls the console up.
void PrintToNormalConsole(ConsoleScreens& screens, const char* text);

// A new blank screen buffer; returns its handle.
ScreenHandle AddScreenBuffer(ConsoleScreens& screens);

// False for a handle that no CreateScreen returned.
bool IsScreenBuffer(const ConsoleScreens& screens, ScreenHandle screen);

const char16_t* ShownCells(const ConsoleScreens& screens);
