// The frame a stage composes in memory and presents whole, once per frame.
#pragma once

#include <array>
#include <memory>

#include "platform/platform.h"

// 120 x 40 cells, row-major: cell (col, row) is at index row * kScreenColumns + col.
using ScreenBuffer = std::array<char16_t, kScreenCells>;

// What a stage draws into and presents to: its own buffer and its own console screen buffer.
struct FrameTarget {
    std::unique_ptr<ScreenBuffer> buffer;
    ScreenHandle screen;
};

// Allocates the stage's buffer, creates its console screen buffer and makes that the visible one.
FrameTarget SetUpFrameTarget();

// Sets the last cell to 0 and writes all cells to the screen in one call.
void PresentFrame(ScreenBuffer& buffer, ScreenHandle screen);

// Writes `text` and a terminating 0 at the start of `destination`, as the runtime's bounded
// formatted print does with a format that holds no conversion. When text and terminator do not
// fit in `capacity` cells, only an empty text is written. Returns the count of characters
// written, not counting the terminator, or -1 when the text did not fit.
int BoundedPrint(char16_t* destination, int capacity, const char16_t* text);
