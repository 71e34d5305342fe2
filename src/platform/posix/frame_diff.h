// The bytes that bring a terminal from what it shows to a new frame: only the changed runs,
// cursor moves only where a run does not continue, nothing at all for an unchanged frame.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"

namespace posix {

struct TerminalSize {
    int columns = 0;
    int rows = 0;

    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// What the terminal shows of the game, as last sent: the cells (blanks as spaces) and the size
// they were painted for. Invalid means unknown: the next update clears and repaints all.
struct ShownScreen {
    std::array<char16_t, kScreenCells> cells{};
    TerminalSize size;
    bool valid = false;
};

// Appends to `out` the bytes that make the terminal, of size `size`, show `frame` (kScreenCells
// cells, 0 as blank) in its top-left corner, and records them in `shown`. A terminal smaller than
// the frame shows what fits, with a line on its last visible row saying what size is needed.
// With `synchronized`, a non-empty update is wrapped in synchronized-output mode.
void ComposeFrameUpdate(ShownScreen& shown, const char16_t* frame, TerminalSize size,
                        bool synchronized, std::string& out);

// The line shown on the last visible row of a terminal too small for the frame.
std::u16string TooSmallMessage(TerminalSize size);

}  // namespace posix
