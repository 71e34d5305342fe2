// The keyboard of the window: every key's state as the window's key events report it.
//
// Keys are identified as the Windows build identifies them: a letter or digit by the key that
// types it in the player's layout (the key that types W is W), the other keys by what they are,
// left and right Shift apart.
#pragma once

#include <SDL.h>

namespace window {

// The virtual-key code of a key of the window's keyboard, or 0 for a key the game never names.
int VirtualKeyOf(const SDL_Keysym& key);

}  // namespace window
