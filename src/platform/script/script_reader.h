// Reading a headless script: one line per clock query, "<ticks> [+KEY|-KEY|^KEY ...]".
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

enum class KeyChangeKind {
    Down,  // +KEY: goes down; the latch is set if it was up
    Up,    // -KEY: goes up; an unread latch stays
    Tap,   // ^KEY: pressed and released between two queries: latch set, up afterwards
};

struct KeyChange {
    KeyChangeKind kind;
    int virtualKey;
};

struct ScriptLine {
    int lineNumber;      // in the script text, from 1
    std::int64_t ticks;  // how far the clock moves before this query returns
    std::vector<KeyChange> changes;
};

// A malformed script: the message names the line and what is wrong with it.
struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& what);
    int lineNumber;
};

// The virtual-key code of a script key name (ENTER, ESC, 1, 2, LEFT, RIGHT, W, S, SPACE, F,
// TAB, LSHIFT, RSHIFT), or -1.
int ScriptKeyCode(const std::string& name);

// Reads a whole script, skipping blank lines and comments. Throws ScriptError on the first
// malformed line, including one whose ticks would carry the clock beyond 64 bits.
std::vector<ScriptLine> ReadScript(std::istream& in);
