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

// What a keyboard reports of a key. The terminal's, the window's and the script's keyboards all
// report in these terms, and ApplyKeyAction gives each the same meaning.
enum class KeyAction : std::uint8_t {
    // Went down now: down and latched, even if it was taken to be down already.
    Press,
    // Reported down, without saying whether it was down before: a keyboard's autorepeat, a
    // Windows key record, a script's +KEY. A press only if the key was taken to be up. The latch
    // means "pressed since the last query", and a key the game last saw up that is now down was
    // pressed in between, however that is learnt: a key held through a focus loss (every key
    // taken to be up) and repeating after it counts as pressed again, in every backend, so that
    // the toggle keys (F, TAB, 1, 2) act alike in a terminal and in a window.
    Down,
    // Went up; a latch not yet read stays set.
    Release,
};

inline bool IsVirtualKey(int virtualKey) {
    return virtualKey > 0 && virtualKey < kVirtualKeyCount;
}

// The one way a key action changes a key's state. A code that is no key changes nothing.
inline void ApplyKeyAction(KeyLatches& keys, int virtualKey, KeyAction action) {
    if (!IsVirtualKey(virtualKey)) {
        return;
    }
    KeyLatch& key = keys[virtualKey];
    switch (action) {
        case KeyAction::Press:
            key.pressed = true;
            break;
        case KeyAction::Down:
            key.pressed = key.pressed || !key.down;
            break;
        case KeyAction::Release:
            key.down = false;
            return;
    }
    key.down = true;
}

// Every key up, as when the keyboard's focus goes elsewhere; latches not yet read stay set.
inline void ReleaseAllKeys(KeyLatches& keys) {
    for (KeyLatch& key : keys) {
        key.down = false;
    }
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
