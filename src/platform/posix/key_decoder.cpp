#include "platform/posix/key_decoder.h"

#include <array>

#include "platform/key_latch.h"
#include "platform/platform.h"

namespace posix {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
constexpr char kCtrlZ = '\x1a';
constexpr int kCtrlModifierBit = 4;  // in the kitty modifier field, after subtracting 1
constexpr int kMaxNumber = 1 << 24;  // larger numbers are garbage; stops overflow

// Kitty protocol key codes of the game's keys.
constexpr int kKittyTab = 9;
constexpr int kKittyEnter = 13;
constexpr int kKittyEscape = 27;
constexpr int kKittySpace = 32;
constexpr int kKittyLeftShift = 57441;
constexpr int kKittyRightShift = 57447;
constexpr int kKittyLetterC = 99;
constexpr int kKittyLetterZ = 122;
constexpr int kSyncOutputMode = 2026;
constexpr int kWin32InputMode = 9001;

// win32-input-mode reports Windows key records; both Shift keys come as one virtual key, told
// apart by the scan code. Control-key state bits of the record:
constexpr int kWin32ShiftKey = 0x10;
constexpr int kRightShiftScanCode = 0x36;
constexpr int kWin32AltBits = 0x01 | 0x02;   // right and left Alt
constexpr int kWin32CtrlBits = 0x04 | 0x08;  // right and left Ctrl
constexpr int kWin32KeyC = 0x43;
constexpr int kWin32KeyZ = 0x5A;
constexpr int kWin32KeyUp = 0;
constexpr int kWin32KeyDown = 1;
constexpr int kLastAsciiCode = 0x7F;

struct KittyKey {
    int code;
    int virtualKey;
};

constexpr std::array<KittyKey, 11> kKittyKeys{{
    {kKittyTab, kKeyTab},
    {kKittyEnter, kKeyEnter},
    {kKittyEscape, kKeyEscape},
    {kKittySpace, kKeySpace},
    {'1', kKey1},
    {'2', kKey2},
    {'f', kKeyF},
    {'s', kKeyS},
    {'w', kKeyW},
    {kKittyLeftShift, kKeyLeftShift},
    {kKittyRightShift, kKeyRightShift},
}};

int VirtualKeyOfKittyCode(int code) {
    for (const KittyKey& key : kKittyKeys) {
        if (key.code == code) {
            return key.virtualKey;
        }
    }
    return 0;
}

bool IsParameterByte(char byte) {
    return byte >= 0x30 && byte <= 0x3F;
}

bool IsIntermediateByte(char byte) {
    return byte >= 0x20 && byte <= 0x2F;
}

bool IsFinalByte(char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// A number at the start of `text`, or `fallback` when there is none.
int LeadingNumber(std::string_view text, int fallback) {
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return fallback;
    }
    int number = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            break;
        }
        number = number * 10 + (digit - '0');
        if (number > kMaxNumber) {
            return fallback;
        }
    }
    return number;
}

// Field `index` of a ';'-separated parameter list ("" when absent).
std::string_view Field(std::string_view parameters, int index) {
    for (int field = 0; field < index; ++field) {
        const std::size_t separator = parameters.find(';');
        if (separator == std::string_view::npos) {
            return {};
        }
        parameters.remove_prefix(separator + 1);
    }
    return parameters.substr(0, parameters.find(';'));
}

void PushKey(std::vector<InputEvent>& events, int virtualKey, KeyAction action, KeyForm form) {
    events.push_back(InputEvent{InputKind::Key, virtualKey, action, form, 0});
}

void PushSignal(std::vector<InputEvent>& events, InputKind kind, int value = 0) {
    events.push_back(InputEvent{kind, 0, KeyAction::Press, KeyForm::Byte, value});
}

// The modifier field "mods[:event]": whether Ctrl is held and which action it reports. Returns
// false for an event type the protocol does not define.
bool ParseModifiers(std::string_view field, bool& ctrl, KeyAction& action) {
    const int modifiers = LeadingNumber(field, 1);
    ctrl = modifiers >= 1 && ((modifiers - 1) & kCtrlModifierBit) != 0;
    action = KeyAction::Press;
    const std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) {
        return true;
    }
    switch (LeadingNumber(field.substr(colon + 1), 0)) {
        case 1:
            action = KeyAction::Press;
            return true;
        case 2:
            action = KeyAction::Down;  // an autorepeat: down again
            return true;
        case 3:
            action = KeyAction::Release;
            return true;
        default:
            return false;
    }
}

// CSI code[:alternates][;mods[:event][;text]] u
void DecodeKittyKey(std::string_view parameters, std::vector<InputEvent>& events) {
    const int code = LeadingNumber(Field(parameters, 0), 0);
    bool ctrl = false;
    KeyAction action = KeyAction::Press;
    if (!ParseModifiers(Field(parameters, 1), ctrl, action)) {
        return;
    }
    if (ctrl && (code == kKittyLetterC || code == kKittyLetterZ)) {
        if (action == KeyAction::Press) {
            PushSignal(events, code == kKittyLetterC ? InputKind::Interrupt : InputKind::Suspend);
        }
        return;
    }
    if (const int virtualKey = VirtualKeyOfKittyCode(code); virtualKey != 0) {
        PushKey(events, virtualKey, action, KeyForm::Escape);
    }
}

// CSI C / CSI D, or CSI 1;mods[:event] C/D.
void DecodeArrow(std::string_view parameters, char final, std::vector<InputEvent>& events) {
    bool ctrl = false;
    KeyAction action = KeyAction::Press;
    if (!ParseModifiers(Field(parameters, 1), ctrl, action)) {
        return;
    }
    PushKey(events, final == 'D' ? kKeyLeft : kKeyRight, action, KeyForm::Escape);
}

// One plain byte (or the byte after an ESC typed with Alt).
void DecodeByte(char byte, std::vector<InputEvent>& events) {
    if (byte >= 'A' && byte <= 'Z') {
        // A capital letter is the letter with Shift held.
        PushKey(events, kKeyLeftShift, KeyAction::Press, KeyForm::Byte);
        byte = static_cast<char>(byte - 'A' + 'a');
    }
    switch (byte) {
        case 'w':
            PushKey(events, kKeyW, KeyAction::Press, KeyForm::Byte);
            break;
        case 's':
            PushKey(events, kKeyS, KeyAction::Press, KeyForm::Byte);
            break;
        case 'f':
            PushKey(events, kKeyF, KeyAction::Press, KeyForm::Byte);
            break;
        case '1':
            PushKey(events, kKey1, KeyAction::Press, KeyForm::Byte);
            break;
        case '2':
            PushKey(events, kKey2, KeyAction::Press, KeyForm::Byte);
            break;
        case ' ':
            PushKey(events, kKeySpace, KeyAction::Press, KeyForm::Byte);
            break;
        case '\r':
        case '\n':
            PushKey(events, kKeyEnter, KeyAction::Press, KeyForm::Byte);
            break;
        case '\t':
            PushKey(events, kKeyTab, KeyAction::Press, KeyForm::Byte);
            break;
        case kCtrlC:
            PushSignal(events, InputKind::Interrupt);
            break;
        case kCtrlZ:
            PushSignal(events, InputKind::Suspend);
            break;
        default:
            break;
    }
}

// Field `index` of a win32-input-mode record: 0 when omitted, -1 when it is no number.
int RecordField(std::string_view parameters, int index) {
    const std::string_view field = Field(parameters, index);
    if (field.find_first_not_of("0123456789") != std::string_view::npos) {
        return -1;
    }
    return field.empty() ? 0 : LeadingNumber(field, -1);
}

// CSI Vk;Sc;Uc;Kd;Cs;Rc _ : one Windows key record; omitted fields are 0. The repeat count is
// not read: a key-down record stands for a press or its autorepeats, and either way the key is
// down, pressed if it was up.
void DecodeWin32Key(std::string_view parameters, std::vector<InputEvent>& events) {
    const int code = RecordField(parameters, 0);
    const int scanCode = RecordField(parameters, 1);
    const int character = RecordField(parameters, 2);
    const int keyDown = RecordField(parameters, 3);
    const int controlState = RecordField(parameters, 4);
    if (code < 0 || scanCode < 0 || character < 0 || controlState < 0 ||
        (keyDown != kWin32KeyUp && keyDown != kWin32KeyDown)) {
        return;  // not a key record
    }
    const bool down = keyDown == kWin32KeyDown;
    if (code == 0) {
        // A character with no key behind it (pasted text): the byte it would have been.
        if (down && character > 0 && character <= kLastAsciiCode) {
            DecodeByte(static_cast<char>(character), events);
        }
        return;
    }
    const bool ctrl = (controlState & kWin32CtrlBits) != 0 && (controlState & kWin32AltBits) == 0;
    if (ctrl && (code == kWin32KeyC || code == kWin32KeyZ)) {
        if (down) {
            PushSignal(events, code == kWin32KeyC ? InputKind::Interrupt : InputKind::Suspend);
        }
        return;
    }
    int virtualKey = code;
    if (code == kWin32ShiftKey) {
        virtualKey = scanCode == kRightShiftScanCode ? kKeyRightShift : kKeyLeftShift;
    }
    if (virtualKey < kVirtualKeyCount) {
        PushKey(events, virtualKey, down ? KeyAction::Down : KeyAction::Release, KeyForm::Escape);
    }
}

// Replies to the start-up probes: CSI ? flags u, CSI ? ... c, CSI ? mode ; state $ y.
void DecodeReply(std::string_view parameters, std::string_view intermediates, char final,
                 std::vector<InputEvent>& events) {
    const int mode = LeadingNumber(Field(parameters, 0), 0);
    if (final == 'u' && intermediates.empty()) {
        PushSignal(events, InputKind::KittyFlagsReply, LeadingNumber(parameters, 0));
    } else if (final == 'c' && intermediates.empty()) {
        PushSignal(events, InputKind::DeviceAttributesReply);
    } else if (final == 'y' && intermediates == "$" && mode == kSyncOutputMode) {
        PushSignal(events, InputKind::SyncOutputReply, LeadingNumber(Field(parameters, 1), 0));
    } else if (final == 'y' && intermediates == "$" && mode == kWin32InputMode) {
        PushSignal(events, InputKind::Win32InputModeReply, LeadingNumber(Field(parameters, 1), 0));
    }
}

void DecodeControlSequence(std::string_view parameters, std::string_view intermediates, char final,
                           std::vector<InputEvent>& events) {
    if (!parameters.empty() && parameters[0] == '?') {
        DecodeReply(parameters.substr(1), intermediates, final, events);
        return;
    }
    if (!intermediates.empty()) {
        return;
    }
    if (final == 'u') {
        DecodeKittyKey(parameters, events);
    } else if (final == '_') {
        DecodeWin32Key(parameters, events);
    } else if (final == 'C' || final == 'D') {
        DecodeArrow(parameters, final, events);
    } else if (parameters.empty() && final == 'I') {
        PushSignal(events, InputKind::FocusIn);
    } else if (parameters.empty() && final == 'O') {
        PushSignal(events, InputKind::FocusOut);
    }
}

// Outcome of looking at the bytes from an ESC on.
struct SequenceScan {
    enum class Kind { Complete, Incomplete, Broken } kind;
    std::size_t length;  // bytes that belong to the sequence (Complete, Broken)
};

// ESC [ parameters intermediates final. A byte outside those ranges breaks the sequence; the
// byte itself is left for the next decode step, so a key after garbage is never lost.
SequenceScan ScanControlSequence(std::string_view text, std::vector<InputEvent>& events) {
    std::size_t end = 2;
    while (end < text.size() && IsParameterByte(text[end])) {
        ++end;
    }
    const std::size_t parametersEnd = end;
    while (end < text.size() && IsIntermediateByte(text[end])) {
        ++end;
    }
    if (end == text.size()) {
        return {SequenceScan::Kind::Incomplete, end};
    }
    if (!IsFinalByte(text[end])) {
        return {SequenceScan::Kind::Broken, end};
    }
    if (end + 1 <= kMaxSequenceLength) {
        DecodeControlSequence(text.substr(2, parametersEnd - 2),
                              text.substr(parametersEnd, end - parametersEnd), text[end], events);
    }
    return {SequenceScan::Kind::Complete, end + 1};
}

// The bytes from an ESC on: a control sequence, an SS3 arrow, or ESC typed alone or with Alt.
// Where every key is a sequence, an ESC followed by another is a broken sequence, not a key.
SequenceScan ScanEscape(std::string_view text, bool everyKeyIsASequence,
                        std::vector<InputEvent>& events) {
    if (text.size() < 2) {
        return {SequenceScan::Kind::Incomplete, text.size()};
    }
    if (text[1] == '[') {
        return ScanControlSequence(text, events);
    }
    if (text[1] == 'O') {
        if (text.size() < 3) {
            return {SequenceScan::Kind::Incomplete, text.size()};
        }
        if (text[2] == 'C' || text[2] == 'D') {
            PushKey(events, text[2] == 'D' ? kKeyLeft : kKeyRight, KeyAction::Press, KeyForm::Byte);
        }
        return {SequenceScan::Kind::Complete, 3};
    }
    if (text[1] == kEscape) {
        if (!everyKeyIsASequence) {
            PushKey(events, kKeyEscape, KeyAction::Press, KeyForm::Byte);
        }
        return {SequenceScan::Kind::Complete, 1};
    }
    DecodeByte(text[1], events);  // Alt with a key: the key
    return {SequenceScan::Kind::Complete, 2};
}

// One byte after a sequence given up: whether it continues that sequence, and how far the
// sequence has then come.
bool ContinuesGivenUpSequence(GivenUpAt& givenUp, char byte) {
    const GivenUpAt before = givenUp;
    givenUp = GivenUpAt::Nothing;
    if (before == GivenUpAt::Escape && byte == '[') {
        givenUp = GivenUpAt::Sequence;
        return true;
    }
    const bool afterBracket = before == GivenUpAt::Bracket || before == GivenUpAt::Sequence;
    if (afterBracket && (IsParameterByte(byte) || IsIntermediateByte(byte))) {
        givenUp = GivenUpAt::Sequence;
        return true;
    }
    return before == GivenUpAt::Sequence && IsFinalByte(byte);
}

// Drops the bytes at the start of `text` that continue a sequence given up (over-long, or
// waited for too long). Returns how many were dropped.
std::size_t SkipRestOfGivenUpSequence(KeyDecoder& decoder, std::string_view text) {
    std::size_t skipped = 0;
    while (skipped < text.size() && ContinuesGivenUpSequence(decoder.givenUp, text[skipped])) {
        ++skipped;
    }
    return skipped;
}

// How far an incomplete sequence had come when it is given up.
GivenUpAt WhereGivenUp(const KeyDecoder& decoder) {
    const std::string& pending = decoder.pending;
    if (pending.size() == 1) {
        return GivenUpAt::Escape;
    }
    if (pending[1] != '[') {
        return GivenUpAt::Nothing;  // ESC O: its last byte would be no key of the game's
    }
    const bool altBracket = pending.size() == 2 && !decoder.everyKeyIsASequence;
    return altBracket ? GivenUpAt::Bracket : GivenUpAt::Sequence;
}

std::int64_t PendingWait(const KeyDecoder& decoder) {
    return decoder.everyKeyIsASequence ? kSequenceEndWaitTicks : kBytesSequenceWaitTicks;
}

// An incomplete sequence that has waited too long is given up. An ESC alone is the ESC key where
// keys come as bytes; where every key is a sequence it is no key, and its rest may still come.
void ExpirePending(KeyDecoder& decoder, std::int64_t now, std::vector<InputEvent>& events) {
    if (decoder.pending.empty() || now - decoder.pendingSince < PendingWait(decoder)) {
        return;
    }
    const bool escapeKey = decoder.pending.size() == 1 && !decoder.everyKeyIsASequence;
    if (escapeKey) {
        PushKey(events, kKeyEscape, KeyAction::Press, KeyForm::Byte);
    } else {
        decoder.givenUp = WhereGivenUp(decoder);
    }
    decoder.pending.clear();
}

}  // namespace

void DecodeInput(KeyDecoder& decoder, std::string_view bytes, std::int64_t now,
                 std::vector<InputEvent>& events) {
    ExpirePending(decoder, now, events);
    const std::size_t carried = decoder.pending.size();
    std::string text = std::move(decoder.pending);
    decoder.pending.clear();
    text.append(bytes);

    std::size_t at = SkipRestOfGivenUpSequence(decoder, text);
    while (at < text.size()) {
        if (text[at] != kEscape) {
            DecodeByte(text[at], events);
            ++at;
            continue;
        }
        const std::string_view rest = std::string_view(text).substr(at);
        const SequenceScan scan = ScanEscape(rest, decoder.everyKeyIsASequence, events);
        if (scan.kind != SequenceScan::Kind::Incomplete) {
            at += scan.length;
            continue;
        }
        if (rest.size() > kMaxSequenceLength) {
            decoder.givenUp = GivenUpAt::Sequence;  // its bytes so far are dropped with it
            break;
        }
        // A sequence begun in this read waits from now; one carried over keeps its first time.
        if (at >= carried) {
            decoder.pendingSince = now;
        }
        decoder.pending.assign(rest);
        break;
    }
}

}  // namespace posix
