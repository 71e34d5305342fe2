// The keyboard of the window: every key's state as the window's key events report it.
//
// Keys are identified as the Windows build identifies them: a letter or digit by the key that
// types it in the player's layout (the key that types W is W), the other keys by what they are,
// left and right Shift apart.
#pragma once

#include <SDL.h>

#include "platform/key_latch.h"

// The virtual-key code of a key of the window's keyboard, or 0 for a key the game never names.
int VirtualKeyOf(const SDL_Keysym& key);

// A key went down: a press, or (`repeat`) the keyboard's autorepeat of a key held, which is a
// press only if the key was taken to be up. Keys without a virtual-key code are ignored.
void ApplyKeyDown(KeyLatches& keys, const SDL_Keysym& key, bool repeat);

// A key went up; its latch, if not yet read, stays set.
void ApplyKeyUp(KeyLatches& keys, const SDL_Keysym& key);

// Every key up, as when the window loses the focus; latches are kept.
void ReleaseAllWindowKeys(KeyLatches& keys);
