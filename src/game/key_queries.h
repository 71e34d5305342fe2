// The three ways the game queries a key (each query clears the key's pressed latch).
#pragma once

#include "platform/platform.h"

// Down now, or pressed since the last query.
inline bool KeyNonzero(int virtualKey) {
    return KeyState(virtualKey) != 0;
}

// Down at the moment of the query.
inline bool KeyDown(int virtualKey) {
    return (KeyState(virtualKey) & kKeyDownBit) != 0;
}

// Pressed since the previous query of this key.
inline bool KeyPressed(int virtualKey) {
    return (KeyState(virtualKey) & kKeyPressedBit) != 0;
}
