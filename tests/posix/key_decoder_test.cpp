// The key decoder as a table: byte sequences in, key events out.
#include "platform/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "row_name.h"

using namespace posix;

namespace {

// The platform clock counts 100 ns ticks, so 10,000 of them make a millisecond.
constexpr std::int64_t kMs = 10000;  // ticks

InputEvent Key(int virtualKey, KeyAction action, KeyForm form) {
    return InputEvent{InputKind::Key, virtualKey, action, form, 0};
}

// Escape form marks keys that arrived inside an escape sequence. Byte form, below, marks keys from
// single bytes and also SS3 arrows.
InputEvent Escaped(int virtualKey, KeyAction action = KeyAction::Press) {
    return Key(virtualKey, action, KeyForm::Escape);
}

InputEvent Byte(int virtualKey) {
    return Key(virtualKey, KeyAction::Press, KeyForm::Byte);
}

// Non-key events carry no virtual key. value holds the payload of a reply, such as the kitty flags
// 11 or the mode state 2.
InputEvent Signal(InputKind kind, int value = 0) {
    return InputEvent{kind, 0, KeyAction::Press, KeyForm::Byte, value};
}

// How the terminal under test sends keys.
enum class Terminal { SendsBytes, SendsEveryKeyAsASequence };

KeyDecoder DecoderFor(Terminal terminal) {
    KeyDecoder decoder;
    // Only this flag differs between the two terminals; everything else starts from a
    // default-constructed decoder.
    decoder.everyKeyIsASequence = terminal == Terminal::SendsEveryKeyAsASequence;
    return decoder;
}

std::vector<InputEvent> DecodeAll(const std::string& bytes,
                                  Terminal terminal = Terminal::SendsBytes) {
    KeyDecoder decoder = DecoderFor(terminal);
    std::vector<InputEvent> events;
    // All bytes are decoded at tick 0, so no wait ever runs out.
    DecodeInput(decoder, bytes, 0, events);
    return events;
}

// Feeds the bytes in pieces, all at the same moment, and collects every event.
std::vector<InputEvent> DecodePieces(const std::vector<std::string>& pieces,
                                     Terminal terminal = Terminal::SendsBytes) {
    KeyDecoder decoder = DecoderFor(terminal);
    std::vector<InputEvent> events;
    for (const std::string& piece : pieces) {
        // Every piece shares tick 0, so only the split itself, never a timeout, could change the
        // result.
        DecodeInput(decoder, piece, 0, events);
    }
    return events;
}

// One row of a table: the test's name, the bytes read, and every event they must give, in order.
// An empty list means the bytes give nothing.
struct DecodeCase {
    std::string name;
    std::string bytes;
    std::vector<InputEvent> expected;
};

// Every key of the game as the kitty protocol sends it (flags 11: every key as an escape
// sequence, with event types): the short form (a press), the explicit press, a repeat, a release.
struct KittyKey {
    const char* name;
    std::string code;  // "119" for CSI 119 ... u; "D" or "C" for the arrows
    int virtualKey;
};

// Codes are the kitty protocol's key numbers: ASCII for text keys and 57441 for left shift, while
// 57447, right shift, appears among the special cases. Arrows have no number and use their CSI
// letter.
const KittyKey kKittyKeys[] = {
    {"W", "119", kKeyW},          {"S", "115", kKeyS},
    {"F", "102", kKeyF},          {"One", "49", kKey1},
    {"Two", "50", kKey2},         {"Space", "32", kKeySpace},
    {"Enter", "13", kKeyEnter},   {"Tab", "9", kKeyTab},
    {"Escape", "27", kKeyEscape}, {"LeftShift", "57441", kKeyLeftShift},
    {"Left", "D", kKeyLeft},      {"Right", "C", kKeyRight},
};

// Arrows take the legacy shape CSI 1;mods letter and the rest take CSI code;mods u. An empty
// modifier string drops the field. For example, W as a release gives "\x1b[119;1:3u" and Left as a
// short press gives "\x1b[D".
std::string KittySequence(const KittyKey& key, const std::string& modifiers) {
    const bool arrow = key.code == "D" || key.code == "C";
    if (arrow) {
        return "\x1b[" + (modifiers.empty() ? "" : "1;" + modifiers) + key.code;
    }
    return "\x1b[" + key.code + (modifiers.empty() ? "" : ";" + modifiers) + "u";
}

// Modifier fields are mods:event, where mods is one plus the modifier bits and the event type is 1
// press, 2 repeat, 3 release. A repeat must read as Down, and shift held (2) must not change which
// key is released. Twelve keys times five forms make 60 cases.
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
        add("Repeat", "1:2", KeyAction::Down);
        add("Release", "1:3", KeyAction::Release);
        add("ReleaseWithShiftHeld", "2:3", KeyAction::Release);
    }
    return cases;
}

// Modifier 5 is one plus ctrl (4), and 69 adds caps lock (64), so lock state must not hide Ctrl+C;
// only its press interrupts. CSI ? ... u, CSI ? ... c and CSI ? mode;value $ y are replies to
// queries, and of the mode replies only 2026 here (and 9001 below) yield events. In 119:87 the
// field after the colon is skipped and the key stays W.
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

// Every key of the game as win32-input-mode reports it: CSI Vk;Sc;Uc;Kd;Cs;Rc _, a Windows key
// record with the virtual-key code, the scan code, the character, down or up, the control-key
// state and the repeat count.
struct Win32Key {
    const char* name;
    // The Windows virtual-key code, which is the record's first field.
    int code;
    // Left and right shift share virtual key 0x10 and differ only here: 0x2A is left and 0x36 is
    // right.
    int scanCode;
    int character;
    int controlState;  // the arrows are enhanced keys (0x100); a held Shift sets 0x10
    int virtualKey;    // the key the game queries
};

const Win32Key kWin32Keys[] = {
    {"W", 0x57, 0x11, 'w', 0, kKeyW},
    {"S", 0x53, 0x1F, 's', 0, kKeyS},
    {"F", 0x46, 0x21, 'f', 0, kKeyF},
    {"One", 0x31, 0x02, '1', 0, kKey1},
    {"Two", 0x32, 0x03, '2', 0, kKey2},
    {"Space", 0x20, 0x39, ' ', 0, kKeySpace},
    {"Enter", 0x0D, 0x1C, '\r', 0, kKeyEnter},
    {"Tab", 0x09, 0x0F, '\t', 0, kKeyTab},
    {"Escape", 0x1B, 0x01, 0x1B, 0, kKeyEscape},
    {"Left", 0x25, 0x4B, 0, 0x100, kKeyLeft},
    {"Right", 0x27, 0x4D, 0, 0x100, kKeyRight},
    {"LeftShift", 0x10, 0x2A, 0, 0x10, kKeyLeftShift},
    {"RightShift", 0x10, 0x36, 0, 0x10, kKeyRightShift},
};

// W pressed once gives "\x1b[87;17;119;1;0;1_". down is 1 for key down and 0 for key up.
std::string Win32Record(const Win32Key& key, int down, int controlState, int repeatCount) {
    return "\x1b[" + std::to_string(key.code) + ";" + std::to_string(key.scanCode) + ";" +
           std::to_string(key.character) + ";" + std::to_string(down) + ";" +
           std::to_string(controlState) + ";" + std::to_string(repeatCount) + "_";
}

// These are Windows control-key state bits: 0x10 is shift pressed and 0x80 is caps lock on. OR-ing
// them in must not change the key reported.
constexpr int kShiftAndCapsLock = 0x10 | 0x80;

// Every key-down record reads as Down whatever its repeat count, and one record gives one event
// even when it claims three repeats. Thirteen keys times five forms make 65 cases.
std::vector<DecodeCase> Win32Cases() {
    std::vector<DecodeCase> cases;
    for (const Win32Key& key : kWin32Keys) {
        const std::string name = key.name;
        auto add = [&](const char* form, const std::string& bytes, KeyAction action) {
            cases.push_back(DecodeCase{name + form, bytes, {Escaped(key.virtualKey, action)}});
        };
        add("Down", Win32Record(key, 1, key.controlState, 1), KeyAction::Down);
        add("DownRepeatedThreeTimes", Win32Record(key, 1, key.controlState, 3), KeyAction::Down);
        add("DownWithShiftAndCapsLock",
            Win32Record(key, 1, key.controlState | kShiftAndCapsLock, 1), KeyAction::Down);
        add("Up", Win32Record(key, 0, key.controlState, 1), KeyAction::Release);
        // Omitted fields default: the key-down flag to 0 (up), the rest to 0.
        add("UpShortForm",
            "\x1b[" + std::to_string(key.code) + ";" + std::to_string(key.scanCode) + "_",
            KeyAction::Release);
    }
    return cases;
}

// Control state 8 is left ctrl and 4 is right ctrl; with control character 3, a C down is
// Interrupt. State 9 adds right alt, the AltGr pair, and character 169 makes it a plain key. A
// ctrl key itself passes as virtual key 0x11 though the game names no such key. Virtual key 0 with
// scan code 0 is a pasted character, decoded like a legacy byte, and its up record yields nothing.
// Kd must be 0 or 1.
const DecodeCase kWin32SpecialCases[] = {
    {"CtrlCIsInterrupt",
     "\x1b[17;29;0;1;8;1_\x1b[67;46;3;1;8;1_",
     {Escaped(0x11, KeyAction::Down), Signal(InputKind::Interrupt)}},
    {"RightCtrlCIsInterrupt", "\x1b[67;46;3;1;4;1_", {Signal(InputKind::Interrupt)}},
    {"CtrlCUpIsNothing", "\x1b[67;46;3;0;8;1_", {}},
    {"AltGrCIsAKeyNotInterrupt", "\x1b[67;46;169;1;9;1_", {Escaped(0x43, KeyAction::Down)}},
    {"PlainCIsAKeyNotInterrupt", "\x1b[67;46;99;1;0;1_", {Escaped(0x43, KeyAction::Down)}},
    {"CtrlZIsSuspend", "\x1b[90;44;26;1;8;1_", {Signal(InputKind::Suspend)}},
    {"PastedCharacterIsItsByte", "\x1b[0;0;119;1;0;1_\x1b[0;0;119;0;0;1_", {Byte(kKeyW)}},
    {"PastedCapitalIsShiftAndTheLetter", "\x1b[0;0;87;1;0;1_", {Byte(kKeyLeftShift), Byte(kKeyW)}},
    {"PastedNonAsciiIsNothing", "\x1b[0;0;233;1;0;1_", {}},
    {"EveryFieldOmittedIsNothing", "\x1b[_", {}},
    {"KeyDownFlagOtherThanZeroOrOneIsNothing", "\x1b[87;17;119;2;0;1_", {}},
    {"ModeReplyReset", "\x1b[?9001;2$y", {Signal(InputKind::Win32InputModeReply, 2)}},
    {"ModeReplyUnknown", "\x1b[?9001;0$y", {Signal(InputKind::Win32InputModeReply, 0)}},
};

// Lowercase letters, digits and space are their own keys, and a capital adds a left shift before
// the letter; CR and LF both mean Enter. CSI arrows come in Escape form but SS3 arrows in Byte
// form. ESC before a letter, as Alt sends it, is dropped to leave the letter. Of two ESCs, the
// first is the Escape key and the second waits for what follows.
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
    {"Win32HugeVirtualKey", "\x1b[99999999999;17;119;1;0;1_w", {Byte(kKeyW)}},
    {"Win32VirtualKeyBeyondTheTable",
     "\x1b[300;0;0;1;0;1_\x1b[87;17;119;1_",
     {Escaped(kKeyW, KeyAction::Down)}},
    {"Win32FieldThatIsNoNumber", "\x1b[87;17;1?9;1;0;1_w", {Byte(kKeyW)}},
    {"Win32RecordWithIntermediate", "\x1b[87;17;119;1$_w", {Byte(kKeyW)}},
};

// Split at every byte into two reads, and fed byte by byte, `row` decodes as in one read.
void ExpectTheSameInPieces(const DecodeCase& row, Terminal terminal) {
    const std::string& bytes = row.bytes;
    // Each split from after the first byte to before the last gives two non-empty reads. A
    // one-byte row has no splits and is left to the byte-by-byte check.
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        EXPECT_EQ(DecodePieces({bytes.substr(0, split), bytes.substr(split)}, terminal),
                  row.expected)
            << "split at byte " << split;
    }
    std::vector<std::string> singleBytes;
    for (const char byte : bytes) {
        singleBytes.emplace_back(1, byte);
    }
    // Events from every read are gathered into one list, so a key held back until a later read
    // still counts, but one emitted twice or lost does not.
    EXPECT_EQ(DecodePieces(singleBytes, terminal), row.expected);
}

// Rows here run against a terminal that sends keys as bytes, the default of DecodeAll and
// DecodePieces.
class ByteSequences : public testing::TestWithParam<DecodeCase> {};

TEST_P(ByteSequences, DecodeInOneRead) {
    EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().expected);
}

TEST_P(ByteSequences, DecodeTheSameInPieces) {
    ExpectTheSameInPieces(GetParam(), Terminal::SendsBytes);
}

// From a terminal that sends every key as a sequence, the sequences decode as from any other.
class SequencesFromATerminalOfSequences : public testing::TestWithParam<DecodeCase> {};

TEST_P(SequencesFromATerminalOfSequences, DecodeInOneRead) {
    EXPECT_EQ(DecodeAll(GetParam().bytes, Terminal::SendsEveryKeyAsASequence), GetParam().expected);
}

TEST_P(SequencesFromATerminalOfSequences, DecodeTheSameInPieces) {
    ExpectTheSameInPieces(GetParam(), Terminal::SendsEveryKeyAsASequence);
}

INSTANTIATE_TEST_SUITE_P(KittyKeys, ByteSequences, testing::ValuesIn(KittyCases()),
                         RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(KittySpecial, ByteSequences, testing::ValuesIn(kSpecialCases),
                         RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(Win32Keys, ByteSequences, testing::ValuesIn(Win32Cases()),
                         RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(Win32Special, ByteSequences, testing::ValuesIn(kWin32SpecialCases),
                         RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(Legacy, ByteSequences, testing::ValuesIn(kLegacyCases),
                         RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(Garbage, ByteSequences, testing::ValuesIn(kGarbageCases),
                         RowName<DecodeCase>);
// The legacy table is left out here, because where every key is a sequence a lone ESC is no key,
// as the timelines below show.
INSTANTIATE_TEST_SUITE_P(KittyKeys, SequencesFromATerminalOfSequences,
                         testing::ValuesIn(KittyCases()), RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(KittySpecial, SequencesFromATerminalOfSequences,
                         testing::ValuesIn(kSpecialCases), RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(Win32Keys, SequencesFromATerminalOfSequences,
                         testing::ValuesIn(Win32Cases()), RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(Win32Special, SequencesFromATerminalOfSequences,
                         testing::ValuesIn(kWin32SpecialCases), RowName<DecodeCase>);
INSTANTIATE_TEST_SUITE_P(Garbage, SequencesFromATerminalOfSequences,
                         testing::ValuesIn(kGarbageCases), RowName<DecodeCase>);

// Reads spread over time: what each read yields depends on how long a sequence has waited.
struct TimedRead {
    // The tick passed to DecodeInput for this read; several reads may share a tick.
    std::int64_t at;  // ticks
    std::string bytes;
    std::vector<InputEvent> yields;  // the events of this read
};

struct DecodeTimeline {
    std::string name;
    std::vector<TimedRead> reads;
    // Most timelines use the byte terminal; those that end with kOfSequences use the other.
    Terminal terminal = Terminal::SendsBytes;
};

constexpr Terminal kOfSequences = Terminal::SendsEveryKeyAsASequence;
// Where every key is a sequence, this is how long an unfinished sequence is waited for before it
// is given up.
constexpr std::int64_t kEndWait = kSequenceEndWaitTicks;

// In a byte terminal, ESC followed by the rest of a sequence within 40 ms still completes it, a
// lone ESC becomes the Escape key by 55 ms, and an unfinished ESC [ is given up by 60 ms. Each
// sequence's wait runs from its own first byte. A given-up sequence's late remainder is dropped
// rather than typed, while a byte that cannot continue it, like w, is a key again. Where every key
// is a sequence, waits run to kEndWait, a lone ESC is never the Escape key, and ESC [ is never
// Alt+[.
const DecodeTimeline kDecodeTimelines[] = {
    {"LoneEscapeIsTheEscapeKeyOnlyAfterTheWait",
     {{0, "\x1b", {}},
      {kBytesSequenceWaitTicks - 1, "", {}},
      {kBytesSequenceWaitTicks, "", {Byte(kKeyEscape)}}}},
    {"EscapeFollowedSoonByBracketIsASequence",
     {{0, "\x1b", {}},
      {10 * kMs, "[", {}},
      {30 * kMs, "", {}},
      {40 * kMs, "D", {Escaped(kKeyLeft)}}}},
    {"UnfinishedSequenceThatTimesOutIsDroppedNotAnEscapeKey",
     {{0, "\x1b[", {}}, {60 * kMs, "w", {Byte(kKeyW)}}}},
    {"LoneEscapeWaitCountsFromTheEscapeNotFromLaterReads",
     {{0, "\x1b", {}}, {30 * kMs, "", {}}, {55 * kMs, "", {Byte(kKeyEscape)}}}},
    {"OverLongSequenceSplitAcrossReadsIsSkippedAndTheNextKeyKept",
     {{0, "\x1b[" + std::string(70, '1'), {}},
      {0, std::string(500, ';'), {}},
      {0, "9u", {}},
      {0, "\x1b[119;1:3u", {Escaped(kKeyW, KeyAction::Release)}}}},
    {"Win32RecordSplitAcrossReadsWithinTheWait",
     {{0, "\x1b[87;17;1", {}},
      {20 * kMs, "19;1;0", {}},
      {40 * kMs, ";1_", {Escaped(kKeyW, KeyAction::Down)}}}},

    // A sequence waits from its own first byte, not from an earlier one's that it followed.
    {"SequenceBegunLateInAReadWaitsItsOwnTime",
     {{0, "\x1b[119;", {}},
      {40 * kMs, "1:3u\x1b[115;", {Escaped(kKeyW, KeyAction::Release)}},
      {80 * kMs, "1:3u", {Escaped(kKeyS, KeyAction::Release)}}}},
    {"SequenceBegunAfterAKeyInAReadWaitsItsOwnTime",
     {{0, "\x1b", {}},
      {40 * kMs, "[119u\x1b[87;", {Escaped(kKeyW)}},
      {80 * kMs, "17;119;0;0;1_", {Escaped(kKeyW, KeyAction::Release)}}}},
    // Given up, a sequence's late end is dropped, never typed: its digits are no weapon keys.
    {"RestOfATimedOutKittyKeyUpIsNeverTyped",
     {{0, "\x1b[119;", {}}, {60 * kMs, "1:3u", {}}, {70 * kMs, "1", {Byte(kKey1)}}}},
    {"RestOfATimedOutWin32RecordIsNeverTyped",
     {{0, "\x1b[87;", {}}, {70 * kMs, "17;119;0;0;1_w", {Byte(kKeyW)}}}},
    {"RestOfATimedOutRecordIsDroppedOverSeveralReads",
     {{0, "\x1b[87;", {}}, {60 * kMs, "17;11", {}}, {200 * kMs, "9;0;0;1_2", {Byte(kKey2)}}}},
    {"RestOfATimedOutArrowIsNeverTyped",
     {{0, "\x1b[", {}}, {60 * kMs, "1;2D", {}}, {70 * kMs, "s", {Byte(kKeyS)}}}},
    // Where every key is a sequence, a record's end is always coming: it is waited for.
    {"WhereEveryKeyIsASequenceARecordWaitsForItsLateEnd",
     {{0, "\x1b[119;", {}},
      {60 * kMs, "", {}},
      {kEndWait - 1, "1:3u", {Escaped(kKeyW, KeyAction::Release)}}},
     kOfSequences},
    {"WhereEveryKeyIsASequenceARecordSplitTwiceWaitsForItsEnd",
     {{0, "\x1b[87;17;", {}},
      {70 * kMs, "119;0", {}},
      {140 * kMs, ";0;1_", {Escaped(kKeyW, KeyAction::Release)}}},
     kOfSequences},
    {"WhereEveryKeyIsASequenceARecordIsGivenUpOnlyAtTheLimit",
     {{0, "\x1b[87;", {}},
      {kEndWait, "", {}},
      {kEndWait + 70 * kMs, "17;119;0;0;1_1", {Byte(kKey1)}}},
     kOfSequences},
    // There ESC alone is never the ESC key: ESC comes as a record of its own.
    {"WhereEveryKeyIsASequenceEscapeThenItsRecordLateIsTheRecord",
     {{0, "\x1b", {}},
      {70 * kMs, "", {}},
      {80 * kMs, "[119;1:3u", {Escaped(kKeyW, KeyAction::Release)}}},
     kOfSequences},
    {"WhereEveryKeyIsASequenceALoneEscapeIsNoKeyEvenAtTheLimit",
     {{0, "\x1b", {}}, {kEndWait, "", {}}, {kEndWait + 70 * kMs, "[119;1:3u", {}}},
     kOfSequences},
    {"WhereEveryKeyIsASequenceAnEscapeBeforeAnotherIsNoKey",
     {{0, "\x1b\x1b", {}}, {70 * kMs, "[27u", {Escaped(kKeyEscape)}}},
     kOfSequences},
    // Nor is ESC [ alone Alt+[ there: a final byte after it ends it.
    {"WhereEveryKeyIsASequenceEscapeBracketIsNoAltBracket",
     {{0, "\x1b[", {}}, {kEndWait + 70 * kMs, "D", {}}},
     kOfSequences},
};

class DecodeOverTime : public testing::TestWithParam<DecodeTimeline> {};

// A fresh events vector per read checks what each read yields on its own, while the decoder and
// its pending bytes carry over from read to read.
TEST_P(DecodeOverTime, EachReadYieldsItsEvents) {
    KeyDecoder decoder = DecoderFor(GetParam().terminal);
    for (const TimedRead& read : GetParam().reads) {
        std::vector<InputEvent> events;
        DecodeInput(decoder, read.bytes, read.at, events);
        EXPECT_EQ(events, read.yields) << "read at tick " << read.at;
    }
}

INSTANTIATE_TEST_SUITE_P(Timelines, DecodeOverTime, testing::ValuesIn(kDecodeTimelines),
                         RowName<DecodeTimeline>);

}  // namespace
