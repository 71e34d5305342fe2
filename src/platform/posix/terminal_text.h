// What the game's text may send to a terminal, and the one clear it uses.
#pragma once

namespace posix {

// Clears the screen and puts the cursor at its top-left corner.
inline constexpr char kClearScreenAndHome[] = "\x1b[H\x1b[2J";

// A 16-bit unit of a cell or the title as the terminal is sent it: 0 and the control codes
// become blanks, because sent raw they would move the cursor or start a sequence.
inline char16_t PrintableUnit(char16_t unit) {
    return (unit < u' ' || unit == u'\x7f') ? u' ' : unit;
}

}  // namespace posix
