#include "platform/script/script_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/platform.h"
#include "platform/quoted_text.h"

namespace script {

namespace {

// Enough to recognise the word, however long it is.
constexpr std::size_t kQuotedWordBytes = 48;
constexpr std::string_view kBlanks = " \t\v\f";

struct NamedKey {
    const char* name;
    int virtualKey;
};

constexpr std::array<NamedKey, 13> kScriptKeys{{
    {"ENTER", kKeyEnter},
    {"ESC", kKeyEscape},
    {"1", kKey1},
    {"2", kKey2},
    {"LEFT", kKeyLeft},
    {"RIGHT", kKeyRight},
    {"W", kKeyW},
    {"S", kKeyS},
    {"SPACE", kKeySpace},
    {"F", kKeyF},
    {"TAB", kKeyTab},
    {"LSHIFT", kKeyLeftShift},
    {"RSHIFT", kKeyRightShift},
}};

std::string KeyNameList() {
    std::string names;
    for (const NamedKey& key : kScriptKeys) {
        names += names.empty() ? "" : " ";
        names += key.name;
    }
    return names;
}

std::string QuotedWord(std::string_view word) {
    return Quoted(word, kQuotedWordBytes);
}

// Takes the next word off the front of `rest`; empty when none is left.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t start = std::min(rest.find_first_not_of(kBlanks), rest.size());
    const std::size_t end = std::min(rest.find_first_of(kBlanks, start), rest.size());
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

std::int64_t ParseTicks(std::string_view word) {
    std::int64_t ticks = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, ticks);
    if (error == std::errc::result_out_of_range) {
        throw std::invalid_argument("tick count " + QuotedWord(word) +
                                    " is outside the 64-bit range");
    }
    if (error != std::errc() || ptr != end) {
        throw std::invalid_argument("expected a whole number of ticks first, found " +
                                    QuotedWord(word));
    }
    return ticks;
}

KeyChange ParseChange(std::string_view word) {
    KeyChange change{KeyChangeKind::Down, 0};
    switch (word[0]) {
        case '+':
            change.kind = KeyChangeKind::Down;
            break;
        case '-':
            change.kind = KeyChangeKind::Up;
            break;
        case '^':
            change.kind = KeyChangeKind::Tap;
            break;
        default:
            throw std::invalid_argument("key change " + QuotedWord(word) +
                                        " must start with + (down), - (up) or ^ (tap)");
    }
    change.virtualKey = ScriptKeyCode(word.substr(1));
    if (change.virtualKey < 0) {
        throw std::invalid_argument("unknown key " + QuotedWord(word.substr(1)) + "; keys are " +
                                    KeyNameList());
    }
    return change;
}

// Adds ticks to the clock unless that would overflow.
bool AdvanceClock(std::int64_t& clock, std::int64_t ticks) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if ((ticks > 0 && clock > kMax - ticks) || (ticks < 0 && clock < kMin - ticks)) {
        return false;
    }
    clock += ticks;
    return true;
}

bool IsSkipped(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    return first == std::string_view::npos || text[first] == '#';
}

// The bytes of a script, read in chunks and counted against the size limit.
struct ScriptSource {
    std::streambuf& bytes;
    std::int64_t maxBytes;
    std::int64_t lineNumber = 0;  // of the line being read
    std::int64_t taken = 0;       // bytes read from the stream so far
    bool pastLimit = false;       // the stream holds more than maxBytes
    std::string chunk{};          // the bytes read last, of which chunk[at..] are still unread
    std::size_t at = 0;
};

constexpr std::int64_t kChunkBytes = 64 * 1024;

[[noreturn]] void ThrowScriptTooLong(const ScriptSource& source) {
    throw ScriptError(source.lineNumber, "the script is longer than " +
                                             std::to_string(source.maxBytes) +
                                             " bytes, the most that is read");
}

// Reads the next chunk; false at the end of the input. One byte more than the limit allows is
// asked for, so that a script of exactly maxBytes is read whole, and the error comes only when
// a line needs that byte.
bool Refill(ScriptSource& source) {
    if (source.pastLimit) {
        ThrowScriptTooLong(source);
    }
    const std::int64_t wanted = std::min(kChunkBytes, source.maxBytes - source.taken + 1);
    source.chunk.resize(static_cast<std::size_t>(wanted));
    // At most one chunk, so it fits a streamsize of 32 bits (WebAssembly) too.
    const auto count = static_cast<std::int64_t>(
        source.bytes.sgetn(source.chunk.data(), static_cast<std::streamsize>(wanted)));
    source.chunk.resize(static_cast<std::size_t>(count));
    source.at = 0;
    source.taken += count;
    source.pastLimit = source.taken > source.maxBytes;
    if (source.pastLimit) {
        source.chunk.pop_back();
        if (source.chunk.empty()) {
            ThrowScriptTooLong(source);
        }
    }
    return !source.chunk.empty();
}

bool HasUnread(ScriptSource& source) {
    return source.at < source.chunk.size() || Refill(source);
}

void AppendToLine(ScriptSource& source, std::string& text, std::string_view bytes) {
    if (text.size() + bytes.size() > kMaxScriptLineBytes) {
        throw ScriptError(source.lineNumber, "the line is longer than " +
                                                 std::to_string(kMaxScriptLineBytes) +
                                                 " bytes, the longest that is read");
    }
    text += bytes;
}

// Reads the next line into `text`, without its end (LF, CRLF or CR); false at the end of the
// input.
bool ReadLine(ScriptSource& source, std::string& text) {
    text.clear();
    ++source.lineNumber;
    while (HasUnread(source)) {
        const std::size_t start = source.at;
        std::size_t end = start;
        while (end < source.chunk.size() && source.chunk[end] != '\n' &&
               source.chunk[end] != '\r') {
            ++end;
        }
        AppendToLine(source, text, std::string_view(source.chunk).substr(start, end - start));
        source.at = end;
        if (end < source.chunk.size()) {
            const char lineEnd = source.chunk[source.at++];
            if (lineEnd == '\r' && HasUnread(source) && source.chunk[source.at] == '\n') {
                ++source.at;
            }
            return true;
        }
    }
    return !text.empty();
}

}  // namespace

ScriptError::ScriptError(std::int64_t line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), lineNumber(line) {}

int ScriptKeyCode(std::string_view name) {
    for (const NamedKey& key : kScriptKeys) {
        if (name == key.name) {
            return key.virtualKey;
        }
    }
    return -1;
}

ScriptLine ParseScriptLine(std::string_view text) {
    std::string_view rest = text;
    ScriptLine line{ParseTicks(NextWord(rest)), {}};
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        line.changes.push_back(ParseChange(word));
    }
    return line;
}

Script ReadScript(std::istream& in, std::int64_t maxBytes) {
    ScriptSource source{*in.rdbuf(), maxBytes};
    Script script;
    std::int64_t clock = 0;
    std::string text;
    while (ReadLine(source, text)) {
        if (IsSkipped(text)) {
            continue;
        }
        std::int64_t ticks = 0;
        try {
            ticks = ParseScriptLine(text).ticks;
        } catch (const std::invalid_argument& error) {
            throw ScriptError(source.lineNumber, error.what());
        }
        if (!AdvanceClock(clock, ticks)) {
            throw ScriptError(source.lineNumber, "the clock would pass the 64-bit range");
        }
        script.clockLines += text;
        script.clockLines += '\n';
    }
    return script;
}

}  // namespace script
