// The script format of gloomhall-headless and the scripted keyboard and clock.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/platform.h"
#include "platform/script/script_platform.h"
#include "platform/script/script_reader.h"

namespace {

std::vector<ScriptLine> Read(const std::string& text) {
    std::istringstream in(text);
    return ReadScript(in);
}

TEST(ScriptReader, ReadsTicksAndChangesAndSkipsBlankAndCommentLines) {
    const auto script = Read("# comment\n\n0\n  \t\n166667 +W ^SPACE -LEFT\r\n  # indented\n-5\n");
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].lineNumber, 3);
    EXPECT_EQ(script[0].ticks, 0);
    EXPECT_EQ(script[1].lineNumber, 5);
    EXPECT_EQ(script[1].ticks, 166667);
    ASSERT_EQ(script[1].changes.size(), 3u);
    EXPECT_EQ(script[1].changes[0].kind, KeyChangeKind::Down);
    EXPECT_EQ(script[1].changes[0].virtualKey, kKeyW);
    EXPECT_EQ(script[1].changes[1].kind, KeyChangeKind::Tap);
    EXPECT_EQ(script[1].changes[1].virtualKey, kKeySpace);
    EXPECT_EQ(script[1].changes[2].kind, KeyChangeKind::Up);
    EXPECT_EQ(script[1].changes[2].virtualKey, kKeyLeft);
    EXPECT_EQ(script[2].ticks, -5);
}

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

struct MalformedCase {
    const char* script;
    int line;
    const char* mentions;
};

class MalformedScript : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScript, IsRejectedNamingTheLine) {
    const MalformedCase c = GetParam();
    try {
        Read(c.script);
        FAIL() << "accepted: " << c.script;
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.lineNumber, c.line);
        const std::string message = error.what();
        EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedScript,
                         testing::Values(MalformedCase{"0\nabc\n", 2, "whole number"},
                                         MalformedCase{"0\n12x\n", 2, "whole number"},
                                         MalformedCase{"1.5\n", 1, "whole number"},
                                         MalformedCase{"+W\n", 1, "whole number"},
                                         MalformedCase{"0\n0 W\n", 2, "must start with"},
                                         MalformedCase{"0 +JUMP\n", 1, "unknown key 'JUMP'"},
                                         MalformedCase{"0 +\n", 1, "unknown key ''"},
                                         MalformedCase{"99999999999999999999\n", 1, "64-bit"},
                                         MalformedCase{"9223372036854775807\n# c\n1\n", 3,
                                                       "64-bit"},
                                         MalformedCase{"-9223372036854775807\n-2\n", 2, "64-bit"}));

// Runs key queries against a script of given lines, one clock query per line.
class ScriptedKeyboard : public testing::Test {
protected:
    void Start(const std::string& text) {
        EndRunsByThrowing(true);
        StartScriptedRun(Read(text), transcript_);
    }
    std::ostringstream transcript_;
};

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

TEST_F(ScriptedKeyboard, AnUnreadLatchSurvivesTheRelease) {
    Start("0 +F\n0 -F\n0\n");
    ClockNow();
    ClockNow();
    EXPECT_EQ(KeyState(kKeyF), 1);
    ClockNow();
    EXPECT_EQ(KeyState(kKeyF), 0);
}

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

TEST_F(ScriptedKeyboard, KeysOutsideTheScriptAreNeverDown) {
    Start("0\n");
    ClockNow();
    EXPECT_EQ(KeyState(0x41), 0);
    EXPECT_EQ(KeyState(-1), 0);
    EXPECT_EQ(KeyState(100000), 0);
}

}  // namespace
