// The keyboard of the window: every key's state as the window's key events report it.
//
// Keys are identified as the Windows build identifies them: a letter or digit by the key that
// types it in the player's layout (the key that types W is W), the other keys by what they are,
// left and right Shift apart.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

inline constexpr int kWindowKeyCount = 256;  // virtual-key codes are one byte

struct WindowKey {
    bool down = false;     // as the last event of this key left it
    bool pressed = false;  // the latch: went down since the last query
};

struct WindowKeyboard {
    std::array<WindowKey, kWindowKeyCount> keys{};
};

// The virtual-key code of a key of the window's keyboard, or 0 for a key the game never names.
int VirtualKeyOf(const SDL_Keysym& key);

// A key went down (`repeat`: the keyboard's autorepeat of a key already down, which is no new
// press) or up. Keys without a virtual-key code are ignored.
void ApplyKeyDown(WindowKeyboard& keyboard, const SDL_Keysym& key, bool repeat);
void ApplyKeyUp(WindowKeyboard& keyboard, const SDL_Keysym& key);

// Every key up, as when the window loses the focus; latches are kept.
void ReleaseAllWindowKeys(WindowKeyboard& keyboard);

// Down bit while the key is down, pressed bit from the latch, which the query clears.
std::int16_t QueryWindowKey(WindowKeyboard& keyboard, int virtualKey);
