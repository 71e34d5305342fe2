// The keyboard as the game queries it: per key, down now and pressed since the last query.
//
// Terminals with the kitty keyboard protocol or win32-input-mode report presses, repeats and
// releases, and the state follows them exactly. Without them only bytes arrive, one per press
// and one per autorepeat, and a key counts as down while its bytes keep coming: from a first
// byte until the autorepeat delay (learned from the first press-to-repeat gap) plus a margin,
// then after each repeat for a few repeat intervals.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/key_latch.h"
#include "platform/posix/clock.h"
#include "platform/posix/key_decoder.h"

namespace posix {

inline constexpr std::int64_t kDefaultAutorepeatDelay = 660 * kClockTicksPerMillisecond;
inline constexpr std::int64_t kMinAutorepeatDelay = 150 * kClockTicksPerMillisecond;
inline constexpr std::int64_t kMaxAutorepeatDelay = 1200 * kClockTicksPerMillisecond;
inline constexpr std::int64_t kAutorepeatDelayMargin = 100 * kClockTicksPerMillisecond;
inline constexpr std::int64_t kDefaultRepeatInterval = 40 * kClockTicksPerMillisecond;
inline constexpr std::int64_t kMaxRepeatInterval = 300 * kClockTicksPerMillisecond;
inline constexpr std::int64_t kMinHoldAfterRepeat = 200 * kClockTicksPerMillisecond;
inline constexpr int kRepeatIntervalsHeld = 4;

// A key held by inference from its bytes (terminals that report no releases).
struct ByteHold {
    bool repeating = false;       // autorepeat bytes have started
    std::int64_t heldUntil = 0;   // down until this time
    std::int64_t lastByteAt = 0;  // when its last byte came
};

struct Keyboard {
    KeyLatches keys{};  // down as of the last snapshot, and the latches
    std::array<ByteHold, kVirtualKeyCount> byteHolds{};
    bool reportsReleases = false;  // the terminal sends key-up events
    std::int64_t autorepeatDelay = kDefaultAutorepeatDelay;
    std::int64_t repeatInterval = kDefaultRepeatInterval;
    KeyDecoder decoder;
    std::vector<InputEvent> events;   // scratch, kept to avoid a heap allocation per frame
    bool interruptRequested = false;  // Ctrl+C seen; the caller ends the game
    bool suspendRequested = false;    // Ctrl+Z seen; the caller suspends
};

// Takes in the bytes read at `now` and snapshots every key's down state as of `now`.
void TakeKeyboardInput(Keyboard& keyboard, std::string_view bytes, std::int64_t now);

// Every key up (focus lost, or the game suspended); latches are kept.
void ReleaseAllKeys(Keyboard& keyboard);

// Down bit from the last snapshot, pressed bit from the latch, which the query clears.
std::int16_t QueryKey(Keyboard& keyboard, int virtualKey);

}  // namespace posix
