// Key state as the game queries it, for backends that learn of key changes as events (the
// script, the terminal, a window): per key, down now and pressed since the last query.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

// Virtual-key codes run from 1 to 255; anything else is no key.
inline constexpr int kVirtualKeyCount = 256;

struct KeyLatch {
    bool down = false;
    bool pressed = false;  // the latch: pressed since the last query
};

using KeyLatches = std::array<KeyLatch, kVirtualKeyCount>;

// A press: down, and latched even when it was down already.
inline void PressKey(KeyLatch& key) {
    key.down = true;
    key.pressed = true;
}

// A report that the key is down: a press only when it was up, else it stays held.
inline void ReportKeyDown(KeyLatch& key) {
    key.pressed = key.pressed || !key.down;
    key.down = true;
}

// The key went up; a latch not yet read stays set.
inline void ReleaseKey(KeyLatch& key) {
    key.down = false;
}

inline bool IsVirtualKey(int virtualKey) {
    return virtualKey > 0 && virtualKey < kVirtualKeyCount;
}

// KeyState's answer: kKeyDownBit while down, kKeyPressedBit while latched; reading clears the
// latch. A code that is no key is always up.
inline std::int16_t TakeKeyState(KeyLatches& keys, int virtualKey) {
    if (!IsVirtualKey(virtualKey)) {
        return 0;
    }
    KeyLatch& key = keys[virtualKey];
    const unsigned bits = (key.down ? kKeyDownBit : 0u) | (key.pressed ? kKeyPressedBit : 0u);
    key.pressed = false;
    return static_cast<std::int16_t>(bits);
}
