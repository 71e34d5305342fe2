// The key decoder as a table: byte sequences in, key events out.
#include "platform/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr std::int64_t kMs = 10000;  // ticks

InputEvent Key(int virtualKey, KeyAction action, KeyForm form) {
    return InputEvent{InputKind::Key, virtualKey, action, form, 0};
}

InputEvent Escaped(int virtualKey, KeyAction action = KeyAction::Press) {
    return Key(virtualKey, action, KeyForm::Escape);
}

InputEvent Byte(int virtualKey) {
    return Key(virtualKey, KeyAction::Press, KeyForm::Byte);
}

InputEvent Signal(InputKind kind, int value = 0) {
    return InputEvent{kind, 0, KeyAction::Press, KeyForm::Byte, value};
}

std::vector<InputEvent> DecodeAll(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    DecodeInput(decoder, bytes, 0, events);
    return events;
}

// Feeds the bytes in pieces, all at the same moment, and collects every event.
std::vector<InputEvent> DecodePieces(const std::vector<std::string>& pieces) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    for (const std::string& piece : pieces) {
        DecodeInput(decoder, piece, 0, events);
    }
    return events;
}

struct DecodeCase {
    std::string name;
    std::string bytes;
    std::vector<InputEvent> expected;
};

std::string PrintCaseName(const testing::TestParamInfo<DecodeCase>& info) {
    return info.param.name;
}

// Every key of the game as the kitty protocol sends it (flags 11: every key as an escape
// sequence, with event types): the short form (a press), the explicit press, a repeat, a release.
struct KittyKey {
    const char* name;
    std::string code;  // "119" for CSI 119 ... u; "D" or "C" for the arrows
    int virtualKey;
};

const KittyKey kKittyKeys[] = {
    {"W", "119", kKeyW},          {"S", "115", kKeyS},
    {"F", "102", kKeyF},          {"One", "49", kKey1},
    {"Two", "50", kKey2},         {"Space", "32", kKeySpace},
    {"Enter", "13", kKeyEnter},   {"Tab", "9", kKeyTab},
    {"Escape", "27", kKeyEscape}, {"LeftShift", "57441", kKeyLeftShift},
    {"Left", "D", kKeyLeft},      {"Right", "C", kKeyRight},
};

std::string KittySequence(const KittyKey& key, const std::string& modifiers) {
    const bool arrow = key.code == "D" || key.code == "C";
    if (arrow) {
        return "\x1b[" + (modifiers.empty() ? "" : "1;" + modifiers) + key.code;
    }
    return "\x1b[" + key.code + (modifiers.empty() ? "" : ";" + modifiers) + "u";
}

std::vector<DecodeCase> KittyCases() {
    std::vector<DecodeCase> cases;
    for (const KittyKey& key : kKittyKeys) {
        const std::string name = key.name;
        auto add = [&](const char* form, const std::string& modifiers, KeyAction action) {
            cases.push_back(DecodeCase{
                name + form, KittySequence(key, modifiers), {Escaped(key.virtualKey, action)}});
        };
        add("ShortPress", "", KeyAction::Press);
        add("ExplicitPress", "1:1", KeyAction::Press);
        add("Repeat", "1:2", KeyAction::Repeat);
        add("Release", "1:3", KeyAction::Release);
        add("ReleaseWithShiftHeld", "2:3", KeyAction::Release);
    }
    return cases;
}

const DecodeCase kSpecialCases[] = {
    {"LeftShiftAlone",
     "\x1b[57441;2u\x1b[57441;1:3u",
     {Escaped(kKeyLeftShift), Escaped(kKeyLeftShift, KeyAction::Release)}},
    {"RightShiftIsNotLeftShift", "\x1b[57447;2u", {Escaped(kKeyRightShift)}},
    {"ShiftModifierOnWGivesOnlyW", "\x1b[119;2u", {Escaped(kKeyW)}},
    {"CtrlCIsInterrupt", "\x1b[99;5u", {Signal(InputKind::Interrupt)}},
    {"CtrlCWithCapsLockIsInterrupt", "\x1b[99;69u", {Signal(InputKind::Interrupt)}},
    {"CtrlCReleaseIsNothing", "\x1b[99;5:3u", {}},
    {"PlainCIsNothing", "\x1b[99u", {}},
    {"CtrlZIsSuspend", "\x1b[122;5u", {Signal(InputKind::Suspend)}},
    {"CtrlCByteIsInterrupt", "\x03", {Signal(InputKind::Interrupt)}},
    {"FocusIn", "\x1b[I", {Signal(InputKind::FocusIn)}},
    {"FocusOut", "\x1b[O", {Signal(InputKind::FocusOut)}},
    {"KittyFlagsReply", "\x1b[?11u", {Signal(InputKind::KittyFlagsReply, 11)}},
    {"DeviceAttributesReply", "\x1b[?62;22c", {Signal(InputKind::DeviceAttributesReply)}},
    {"SyncOutputReply", "\x1b[?2026;2$y", {Signal(InputKind::SyncOutputReply, 2)}},
    {"OtherModeReplyIsNothing", "\x1b[?1004;1$y", {}},
    {"UnknownEventTypeIsNothing", "\x1b[119;1:9u", {}},
    {"KeysOfNoInterestAreNothing", "\x1b[97u\x1b[A\x1b[2~", {}},
    {"AlternateKeyFieldIsSkipped", "\x1b[119:87;2u", {Escaped(kKeyW)}},
};

const DecodeCase kLegacyCases[] = {
    {"w", "w", {Byte(kKeyW)}},
    {"CapitalWIsShiftAndW", "W", {Byte(kKeyLeftShift), Byte(kKeyW)}},
    {"s", "s", {Byte(kKeyS)}},
    {"CapitalS", "S", {Byte(kKeyLeftShift), Byte(kKeyS)}},
    {"f", "f", {Byte(kKeyF)}},
    {"CapitalF", "F", {Byte(kKeyLeftShift), Byte(kKeyF)}},
    {"One", "1", {Byte(kKey1)}},
    {"Two", "2", {Byte(kKey2)}},
    {"Space", " ", {Byte(kKeySpace)}},
    {"CarriageReturnIsEnter", "\r", {Byte(kKeyEnter)}},
    {"LineFeedIsEnter", "\n", {Byte(kKeyEnter)}},
    {"Tab", "\t", {Byte(kKeyTab)}},
    {"CsiLeft", "\x1b[D", {Escaped(kKeyLeft)}},
    {"CsiRight", "\x1b[C", {Escaped(kKeyRight)}},
    {"Ss3Left", "\x1bOD", {Byte(kKeyLeft)}},
    {"Ss3Right", "\x1bOC", {Byte(kKeyRight)}},
    {"ShiftLeft", "\x1b[1;2D", {Escaped(kKeyLeft)}},
    {"AltWIsW", "\x1bw", {Byte(kKeyW)}},
    {"TwoEscapesMakeOneEscapeKeyAndWait", "\x1b\x1b", {Byte(kKeyEscape)}},
    {"OtherBytesAreNothing", "aq9\x7f", {}},
    {"SeveralKeysInOneRead",
     "w\x1b[Dws",
     {Byte(kKeyW), Escaped(kKeyLeft), Byte(kKeyW), Byte(kKeyS)}},
};

// Garbage is consumed and the next valid key still comes through.
const DecodeCase kGarbageCases[] = {
    {"HugeNumber", "\x1b[99999999999999999999u\x1b[119u", {Escaped(kKeyW)}},
    {"ControlByteInsideSequence", "\x1b[12;\x01w", {Byte(kKeyW)}},
    {"EscapeInsideSequence", "\x1b[12;\x1b[119u", {Escaped(kKeyW)}},
    {"OverLongSequence", "\x1b[" + std::string(200, '1') + "u" + "w", {Byte(kKeyW)}},
    {"OverLongWithIntermediates", "\x1b[" + std::string(100, '$') + "~\x1b[D", {Escaped(kKeyLeft)}},
    {"UnknownFinals", "\x1b[5~\x1b[12;3zw", {Byte(kKeyW)}},
    {"BinaryNoise", std::string("\x80\xff\x00\xc3", 4) + "w", {Byte(kKeyW)}},
};

class ByteSequences : public testing::TestWithParam<DecodeCase> {};

TEST_P(ByteSequences, DecodeInOneRead) {
    EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().expected);
}

// Split at every byte into two reads, and fed byte by byte, a sequence decodes the same.
TEST_P(ByteSequences, DecodeTheSameInPieces) {
    const std::string& bytes = GetParam().bytes;
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        EXPECT_EQ(DecodePieces({bytes.substr(0, split), bytes.substr(split)}), GetParam().expected)
            << "split at byte " << split;
    }
    std::vector<std::string> singleBytes;
    for (const char byte : bytes) {
        singleBytes.emplace_back(1, byte);
    }
    EXPECT_EQ(DecodePieces(singleBytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(KittyKeys, ByteSequences, testing::ValuesIn(KittyCases()), PrintCaseName);
INSTANTIATE_TEST_SUITE_P(KittySpecial, ByteSequences, testing::ValuesIn(kSpecialCases),
                         PrintCaseName);
INSTANTIATE_TEST_SUITE_P(Legacy, ByteSequences, testing::ValuesIn(kLegacyCases), PrintCaseName);
INSTANTIATE_TEST_SUITE_P(Garbage, ByteSequences, testing::ValuesIn(kGarbageCases), PrintCaseName);

TEST(LoneEscape, IsTheEscapeKeyOnlyAfterTheWait) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    DecodeInput(decoder, "\x1b", 0, events);
    DecodeInput(decoder, "", kLoneEscapeWaitTicks - 1, events);
    EXPECT_TRUE(events.empty());
    DecodeInput(decoder, "", kLoneEscapeWaitTicks, events);
    EXPECT_EQ(events, std::vector<InputEvent>{Byte(kKeyEscape)});
}

TEST(LoneEscape, FollowedSoonByBracketIsASequence) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    DecodeInput(decoder, "\x1b", 0, events);
    DecodeInput(decoder, "[", 10 * kMs, events);
    DecodeInput(decoder, "", 30 * kMs, events);
    EXPECT_TRUE(events.empty());
    DecodeInput(decoder, "D", 40 * kMs, events);
    EXPECT_EQ(events, std::vector<InputEvent>{Escaped(kKeyLeft)});
}

TEST(LoneEscape, AnUnfinishedSequenceThatTimesOutIsDroppedNotAnEscapeKey) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    DecodeInput(decoder, "\x1b[", 0, events);
    DecodeInput(decoder, "w", 60 * kMs, events);
    EXPECT_EQ(events, std::vector<InputEvent>{Byte(kKeyW)});
}

TEST(LoneEscape, WaitCountsFromTheEscapeNotFromLaterReads) {
    KeyDecoder decoder;
    std::vector<InputEvent> events;
    DecodeInput(decoder, "\x1b", 0, events);
    DecodeInput(decoder, "", 30 * kMs, events);
    DecodeInput(decoder, "", 55 * kMs, events);
    EXPECT_EQ(events, std::vector<InputEvent>{Byte(kKeyEscape)});
}

TEST(OverLongSequence, SplitAcrossReadsIsSkippedAndTheNextKeyKept) {
    const std::vector<InputEvent> events = DecodePieces(
        {"\x1b[" + std::string(70, '1'), std::string(500, ';'), "9u", "\x1b[119;1:3u"});
    EXPECT_EQ(events, std::vector<InputEvent>{Escaped(kKeyW, KeyAction::Release)});
}

}  // namespace
