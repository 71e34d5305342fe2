// Terminal input bytes to key events: the kitty keyboard protocol's forms, win32-input-mode's
// key records and the legacy bytes.
// No I/O: the caller hands in the bytes it read and the time it read them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_latch.h"
#include "platform/posix/clock.h"

namespace posix {

enum class InputKind : std::uint8_t {
    Key,                    // virtualKey with action
    FocusIn,                // the window gained focus
    FocusOut,               // the window lost focus: every key is up
    Interrupt,              // Ctrl+C as a kitty event or a raw byte
    Suspend,                // Ctrl+Z as a kitty event or a raw byte
    KittyFlagsReply,        // answer to CSI ? u: the protocol is there; value = current flags
    SyncOutputReply,        // answer to DECRQM for mode 2026; value = its state
    Win32InputModeReply,    // answer to DECRQM for mode 9001; value = its state
    DeviceAttributesReply,  // answer to CSI c: every earlier probe has been answered
};

// How a key event was spelled: an escape sequence of the kinds that report releases (kitty
// protocol, win32-input-mode), or a plain byte (which never does).
enum class KeyForm : std::uint8_t { Escape, Byte };

struct InputEvent {
    InputKind kind = InputKind::Key;
    int virtualKey = 0;
    KeyAction action = KeyAction::Press;
    KeyForm form = KeyForm::Byte;
    int value = 0;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// How long an unfinished sequence waits for its next bytes where keys come as plain bytes: an
// ESC with nothing after it for this long was the ESC key, not the start of a sequence, and any
// longer sequence left unfinished this long is given up.
inline constexpr std::int64_t kBytesSequenceWaitTicks = 50 * kClockTicksPerMillisecond;
// The wait when every key comes as a sequence (the kitty protocol's flags pushed, or
// win32-input-mode on): there a started sequence always has its end coming, and ESC alone is no
// key, so nothing is gained by giving up early. A slow link (a packet sent again over SSH, a
// machine that swaps) holds an end back for a second or so; only a terminal that broke off a
// sequence keeps it away this long, and then the stale start should not swallow later input.
inline constexpr std::int64_t kSequenceEndWaitTicks = 5000 * kClockTicksPerMillisecond;
// A sequence longer than this is garbage: it is skipped up to its final byte.
inline constexpr std::size_t kMaxSequenceLength = 64;

// How far a sequence that was given up had come; the bytes that would continue it are dropped
// when they do arrive, so that a late end never types its digits as keys.
enum class GivenUpAt : std::uint8_t {
    Nothing,   // no sequence given up: every byte is decoded
    Escape,    // after an ESC alone that was no key: a '[' continues it
    Bracket,   // after ESC [ from a terminal that sends keys as bytes, where ESC [ alone is Alt+[:
               // parameter and intermediate bytes continue it; a final byte is a key of its own
    Sequence,  // inside a control sequence: parameter, intermediate and final bytes continue it
};

// What the decoder carries from one read to the next.
struct KeyDecoder {
    // Every key comes as an escape sequence: set once those modes are on. Then a partial
    // sequence waits kSequenceEndWaitTicks, and an ESC byte alone is never the ESC key.
    bool everyKeyIsASequence = false;
    std::string pending;                     // an incomplete sequence waiting for its next bytes
    std::int64_t pendingSince = 0;           // when its first byte arrived
    GivenUpAt givenUp = GivenUpAt::Nothing;  // a sequence given up, whose rest is dropped
};

// Decodes `bytes`, read at time `now`, after whatever was pending, and appends the events.
// Call it with no bytes to let a pending sequence time out.
void DecodeInput(KeyDecoder& decoder, std::string_view bytes, std::int64_t now,
                 std::vector<InputEvent>& events);

}  // namespace posix
