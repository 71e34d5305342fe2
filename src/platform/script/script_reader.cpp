#include "platform/script/script_reader.h"

#include <array>
#include <charconv>
#include <limits>
#include <sstream>
#include <utility>

#include "platform/platform.h"

namespace {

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

std::int64_t ParseTicks(const std::string& word, int line) {
    std::int64_t ticks = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, error] = std::from_chars(word.data(), end, ticks);
    if (error == std::errc::result_out_of_range) {
        throw ScriptError(line, "tick count '" + word + "' is outside the 64-bit range");
    }
    if (error != std::errc() || ptr != end) {
        throw ScriptError(line, "expected a whole number of ticks first, found '" + word + "'");
    }
    return ticks;
}

KeyChange ParseChange(const std::string& word, int line) {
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
            throw ScriptError(
                line, "key change '" + word + "' must start with + (down), - (up) or ^ (tap)");
    }
    change.virtualKey = ScriptKeyCode(word.substr(1));
    if (change.virtualKey < 0) {
        throw ScriptError(line, "unknown key '" + word.substr(1) + "'; keys are " + KeyNameList());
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

bool IsSkipped(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos || text[first] == '#';
}

}  // namespace

ScriptError::ScriptError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), lineNumber(line) {}

int ScriptKeyCode(const std::string& name) {
    for (const NamedKey& key : kScriptKeys) {
        if (name == key.name) {
            return key.virtualKey;
        }
    }
    return -1;
}

std::vector<ScriptLine> ReadScript(std::istream& in) {
    std::vector<ScriptLine> script;
    std::int64_t clock = 0;
    std::string text;
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (IsSkipped(text)) {
            continue;
        }
        std::istringstream words(text);
        std::string word;
        words >> word;
        ScriptLine line{lineNumber, ParseTicks(word, lineNumber), {}};
        if (!AdvanceClock(clock, line.ticks)) {
            throw ScriptError(lineNumber, "the clock would pass the 64-bit range");
        }
        while (words >> word) {
            line.changes.push_back(ParseChange(word, lineNumber));
        }
        script.push_back(std::move(line));
    }
    return script;
}
