// Reading a headless script: one line per clock query, "<ticks> [+KEY|-KEY|^KEY ...]".
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class KeyChangeKind {
    Down,  // +KEY: goes down; the latch is set if it was up
    Up,    // -KEY: goes up; an unread latch stays
    Tap,   // ^KEY: pressed and released between two queries: latch set, up afterwards
};

struct KeyChange {
    KeyChangeKind kind;
    int virtualKey;
};

// One clock line of a script.
struct ScriptLine {
    std::int64_t ticks;  // how far the clock moves before this query returns
    std::vector<KeyChange> changes;
};

// A whole script found well formed: the text of its clock lines, each ended by '\n', without
// the comments, blank lines and original line ends. Text takes less memory than parsed lines;
// the run parses one line per clock query.
struct Script {
    std::string clockLines;
};

// The most a script may hold, comments included, and the longest line. Reaching either limit is
// an error: the whole script is checked before anything runs, so it is held in memory. A line is
// a few bytes per frame, while the transcript takes about 12 KB per frame, so the largest script
// (tens of millions of frames, many hours of play) already asks for a transcript of hundreds of
// gigabytes.
inline constexpr std::int64_t kMaxScriptBytes = std::int64_t{256} << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

// A malformed script: the message names the line and what is wrong with it.
struct ScriptError : std::runtime_error {
    ScriptError(std::int64_t line, const std::string& what);
    std::int64_t lineNumber;
};

// The virtual-key code of a script key name (ENTER, ESC, 1, 2, LEFT, RIGHT, W, S, SPACE, F,
// TAB, LSHIFT, RSHIFT), or -1.
int ScriptKeyCode(std::string_view name);

// Parses the text of one clock line (no line end). Throws std::invalid_argument saying what is
// wrong, with the offending word quoted for a terminal.
ScriptLine ParseScriptLine(std::string_view text);

// Reads a whole script of at most `maxBytes` bytes. Lines end with LF, CRLF or a lone CR; blank
// lines and lines whose first word starts with '#' are skipped. Throws ScriptError on the first
// malformed line, on one whose ticks would carry the clock beyond 64 bits, and when the script
// or a line is too long. A stream that fails to read throws what its buffer throws (the
// program's buffers, DescriptorReader and on Windows the standard library's file buffer, throw
// std::ios_base::failure, naming the cause).
Script ReadScript(std::istream& in, std::int64_t maxBytes = kMaxScriptBytes);

}  // namespace script
