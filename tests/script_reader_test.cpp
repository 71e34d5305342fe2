// The script format of gloomhall-headless and the scripted keyboard and clock.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/platform.h"
#include "platform/script/script_platform.h"
#include "platform/script/script_reader.h"

using namespace script;

namespace {

// Reads from an in-memory stream, so each test can pass its own size limit; the default is the
// program's kMaxScriptBytes.
Script Read(const std::string& text, std::int64_t maxBytes = kMaxScriptBytes) {
    std::istringstream in(text);
    return ReadScript(in, maxBytes);
}

// A blank line may hold spaces, tabs, vertical tabs and form feeds, and a comment may be indented.
// Each kept line ends in a single LF even when its source ended in CRLF. "-5" is kept because a
// negative tick count is valid.
TEST(ScriptReader, KeepsTheClockLinesAndSkipsBlankAndCommentLines) {
    const Script script =
        Read("# comment\n\n0\n  \t\n166667 +W ^SPACE -LEFT\r\n  # indented\n\v\f\n-5\n");
    EXPECT_EQ(script.clockLines, "0\n166667 +W ^SPACE -LEFT\n-5\n");
}

// The first word is always the tick count, so "-5" is ticks and not a key release. Each later word
// is a key change: "+" gives Down, "^" gives Tap, "-" gives Up. Words may be split by spaces or
// tabs, and the changes keep their order.
TEST(ScriptReader, ParsesTicksAndKeyChangesInOrder) {
    const ScriptLine line = ParseScriptLine("  166667 +W\t^SPACE   -LEFT ");
    EXPECT_EQ(line.ticks, 166667);
    ASSERT_EQ(line.changes.size(), 3u);
    EXPECT_EQ(line.changes[0].kind, KeyChangeKind::Down);
    EXPECT_EQ(line.changes[0].virtualKey, kKeyW);
    EXPECT_EQ(line.changes[1].kind, KeyChangeKind::Tap);
    EXPECT_EQ(line.changes[1].virtualKey, kKeySpace);
    EXPECT_EQ(line.changes[2].kind, KeyChangeKind::Up);
    EXPECT_EQ(line.changes[2].virtualKey, kKeyLeft);
    EXPECT_EQ(ParseScriptLine("-5").ticks, -5);
    EXPECT_TRUE(ParseScriptLine("-5").changes.empty());
}

// In "0 +W\r\r\n-3" the first CR ends "0 +W" and the CRLF ends an empty line, which is dropped.
// The last line, "-3", has no line end of its own but still gets an LF in clockLines.
TEST(ScriptReader, EndsALineAtLfCrlfOrALoneCr) {
    struct Case {
        std::string text;
        std::string clockLines;
    };
    const Case cases[] = {
        {"0\n1 +W\n2\n", "0\n1 +W\n2\n"},
        {"0\r\n1 +W\r\n2\r\n", "0\n1 +W\n2\n"},
        {"0\r1 +W\r2\r", "0\n1 +W\n2\n"},         // old Mac line ends
        {"# title\r0\r1 +W\r2", "0\n1 +W\n2\n"},  // a comment ends at its CR
        {"0\r\n1 +W\r2\n", "0\n1 +W\n2\n"},       // mixed
        {"0\n\r1\r\r2\n\n", "0\n1\n2\n"},         // LF CR and CR CR hold blank lines
        {"0 +W\r\r\n-3", "0 +W\n-3\n"},           // CR, then CRLF: one blank line
        {"", ""},
        {"\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.text).clockLines, c.clockLines) << testing::PrintToString(c.text);
    }
}

// Key names are case-sensitive: "w" is unknown. Any name not in the table gives -1.
TEST(ScriptReader, KnowsEveryKeyByItsName) {
    const std::pair<const char*, int> keys[] = {
        {"ENTER", 0x0D}, {"ESC", 0x1B},    {"1", 0x31},     {"2", 0x32},     {"LEFT", 0x25},
        {"RIGHT", 0x27}, {"W", 0x57},      {"S", 0x53},     {"SPACE", 0x20}, {"F", 0x46},
        {"TAB", 0x09},   {"LSHIFT", 0xA0}, {"RSHIFT", 0xA1}};
    for (auto [name, code] : keys) {
        EXPECT_EQ(ScriptKeyCode(name), code) << name;
    }
    EXPECT_EQ(ScriptKeyCode("w"), -1);
    EXPECT_EQ(ScriptKeyCode("CTRL"), -1);
}

// line is the 1-based number expected both in ScriptError::lineNumber and as "line N:" in the
// message; mentions is a piece of text the message must contain.
struct MalformedCase {
    std::string script;
    std::int64_t line;
    std::string mentions;
};

class MalformedScript : public testing::TestWithParam<MalformedCase> {};

// Besides the line and the text, the message must stay under 300 bytes and hold no byte below 0x20
// and no 0x7F. Script words are quoted escaped, so printing an error can never send control
// sequences to the terminal.
TEST_P(MalformedScript, IsRejectedNamingTheLine) {
    const MalformedCase c = GetParam();
    try {
        Read(c.script);
        FAIL() << "accepted: " << testing::PrintToString(c.script.substr(0, 80));
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.lineNumber, c.line);
        const std::string message = error.what();
        EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        EXPECT_LT(message.size(), 300u);
        for (const char byte : message) {
            const auto code = static_cast<unsigned char>(byte);
            EXPECT_TRUE(code >= 0x20 && code != 0x7F) << "control byte " << int{code};
        }
    }
}

// At 4000 bytes this word fits within the 4096-byte line limit, so its line fails as an unknown
// key rather than as too long. Only its first 48 bytes are quoted.
const std::string kLongWord(4000, 'A');

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScript,
    testing::Values(
        MalformedCase{"0\nabc\n", 2, "whole number of ticks first, found 'abc'"},
        MalformedCase{"0\n12x\n", 2, "whole number"}, MalformedCase{"1.5\n", 1, "whole number"},
        MalformedCase{"+W\n", 1, "whole number"}, MalformedCase{"0\n0 W\n", 2, "must start with"},
        MalformedCase{"0 +JUMP\n", 1, "unknown key 'JUMP'"},
        MalformedCase{"0 +\n", 1, "unknown key ''"},
        MalformedCase{"99999999999999999999\n", 1, "64-bit"},
        MalformedCase{"9223372036854775807\n# c\n1\n", 3, "64-bit"},
        MalformedCase{"-9223372036854775807\n-2\n", 2, "64-bit"},
        // Line numbers count every line end: LF, CRLF and a lone CR.
        MalformedCase{"0\r\r\n\rBAD\n", 4, "found 'BAD'"},
        MalformedCase{"# a\r\n# b\r0 +JUMP\r", 3, "unknown key 'JUMP'"},
        // Quoted words never carry control bytes to the terminal.
        MalformedCase{"0 +\x1b]2;owned\x07\n", 1, "unknown key '\\x1b]2;owned\\x07'"},
        MalformedCase{"\x1b[2J\n", 1, "found '\\x1b[2J'"},
        MalformedCase{"0 ^W\x7f\n", 1, "unknown key 'W\\x7f'"},
        MalformedCase{std::string("0\n1\0\n", 5), 2, "found '1\\x00'"},
        // Words too long to show whole are cut, with a mark.
        MalformedCase{"0 +" + kLongWord + "\n", 1,
                      "unknown key '" + kLongWord.substr(0, 48) + "'... (cut; 4000 bytes in all)"},
        // Lines and scripts past their limits.
        MalformedCase{"0\n" + std::string(4097, '1') + "\n", 2, "longer than 4096 bytes"},
        MalformedCase{"# " + std::string(5000, '#') + "\n0\n", 1, "longer than 4096 bytes"},
        MalformedCase{std::string(100000, '\0'), 1, "longer than 4096 bytes"}));

TEST(ScriptReader, ReadsAScriptUpToItsSizeLimitAndNoMore) {
    std::string lines;
    for (int i = 0; i < 49; ++i) {
        lines += "10\r\n";  // 4 bytes
    }
    EXPECT_EQ(Read(lines + "1000", 200).clockLines.size(), 49u * 3 + 5);
    try {
        Read(lines + "1000#", 200);
        FAIL() << "accepted 201 bytes";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.lineNumber, 50);
        EXPECT_NE(std::string(error.what()).find("longer than 200 bytes"), std::string::npos);
    }
    try {
        Read(lines + "100\r\n", 200);  // its 201st byte is the LF of a CRLF
        FAIL() << "accepted 201 bytes";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.lineNumber, 50);
    }
}

// Runs key queries against a script of given lines, one clock query per line.
class ScriptedKeyboard : public testing::Test {
protected:
    // Run ends are set to throw before the run starts. When the lines run out, ClockNow then
    // throws ScriptedRunEnded, which a test can catch. Each ClockNow call uses up one line and
    // applies its key changes.
    void Start(const std::string& text) {
        EndRunsByThrowing(true);
        StartScriptedRun(Read(text), transcript_);
    }
    std::ostringstream transcript_;
};

// The top bit 0x8000 means the key is down; bit 1 means it was pressed since the last read, and
// reading clears it. The value is compared as 16 bits because the down bit is the top one. Trace
// for W: +W gives 0x8001, then 0x8000. A line with no change gives 0x8000. -W gives 0. On the last
// line, W is up again before "+W +W", which gives the same 0x8001 as a single +W.
TEST_F(ScriptedKeyboard, DownUpAndTapSetTheBitsAKeyQueryReturns) {
    Start("0 +W\n0\n0 -W\n0 ^SPACE\n0 +W +W\n");
    ClockNow();
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(kKeyW)), 0x8001);  // down, pressed
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(kKeyW)), 0x8000);  // latch read once
    ClockNow();
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(kKeyW)), 0x8000);  // held: no new press
    ClockNow();
    EXPECT_EQ(KeyState(kKeyW), 0);
    ClockNow();
    EXPECT_EQ(KeyState(kKeySpace), 1);  // tapped: pressed, up
    EXPECT_EQ(KeyState(kKeySpace), 0);
    ClockNow();
    EXPECT_EQ(static_cast<std::uint16_t>(KeyState(kKeyW)), 0x8001);  // a second + is no press
}

// F is pressed and released before any read, so the down bit is clear but the press bit is still
// set. The first read returns 1 and clears it.
TEST_F(ScriptedKeyboard, AnUnreadLatchSurvivesTheRelease) {
    Start("0 +F\n0 -F\n0\n");
    ClockNow();
    ClockNow();
    EXPECT_EQ(KeyState(kKeyF), 1);
    ClockNow();
    EXPECT_EQ(KeyState(kKeyF), 0);
}

// The clock is the running sum of the ticks: 0, 0+10, 10-25 = -15, -15+7 = -8. A fifth call finds
// no line, writes "end of script" and throws with code 0.
TEST_F(ScriptedKeyboard, ClockAddsTicksIncludingNegativeOnes) {
    Start("0\n10\n-25\n7\n");
    EXPECT_EQ(ClockNow(), 0);
    EXPECT_EQ(ClockNow(), 10);
    EXPECT_EQ(ClockNow(), -15);
    EXPECT_EQ(ClockNow(), -8);
    try {
        ClockNow();
        FAIL() << "the script has no line left";
    } catch (const ScriptedRunEnded& ended) {
        EXPECT_EQ(ended.code, 0);
    }
    EXPECT_EQ(transcript_.str(), "end of script\n");
}

// Codes the script never named, including negative and out-of-range ones, read as 0 and do not
// fail.
TEST_F(ScriptedKeyboard, KeysOutsideTheScriptAreNeverDown) {
    Start("0\n");
    ClockNow();
    EXPECT_EQ(KeyState(0x41), 0);
    EXPECT_EQ(KeyState(-1), 0);
    EXPECT_EQ(KeyState(100000), 0);
}

}  // namespace
