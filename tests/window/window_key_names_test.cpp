// Which virtual key each key of the window's keyboard is: the key that types a letter or digit
// in the player's layout, the other keys by what they are, as the Windows build sees them.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/window/window_keyboard.h"

using namespace window;

namespace {

struct KeyName {
    const char* what;
    SDL_Keycode typed;   // what the key types in the layout
    SDL_Scancode place;  // where it sits on the keyboard (US names)
    int virtualKey;      // 0: a key the game never names
};

const KeyName kKeyNames[] = {
    {"W on a US layout", SDLK_w, SDL_SCANCODE_W, kKeyW},
    {"the key that types W on AZERTY sits where US has Z", SDLK_w, SDL_SCANCODE_Z, kKeyW},
    {"the key that types Z on AZERTY is Z, not W", SDLK_z, SDL_SCANCODE_W, 'Z'},
    {"S", SDLK_s, SDL_SCANCODE_S, kKeyS},
    {"F", SDLK_f, SDL_SCANCODE_F, kKeyF},
    {"1", SDLK_1, SDL_SCANCODE_1, kKey1},
    {"2", SDLK_2, SDL_SCANCODE_2, kKey2},
    {"a Cyrillic letter counts as the Latin letter at its place", 0x0446, SDL_SCANCODE_W, kKeyW},
    {"a Greek letter counts as the Latin letter at its place", 0x03C3, SDL_SCANCODE_S, kKeyS},
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, kKeyEnter},
    {"the keypad's Enter is Enter too", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, kKeyEnter},
    {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kKeyEscape},
    {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, kKeySpace},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, kKeyTab},
    {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, kKeyLeft},
    {"right arrow", SDLK_RIGHT, SDL_SCANCODE_RIGHT, kKeyRight},
    {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kKeyLeftShift},
    {"right Shift apart from the left one", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, kKeyRightShift},
    {"a key with no virtual key", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0},
    {"a sign typed where US has a letter is no letter (AZERTY's comma)", SDLK_COMMA, SDL_SCANCODE_M,
     0},
};

TEST(WindowKeyNames, EachKeyIsTheVirtualKeyWindowsGivesIt) {
    for (const KeyName& key : kKeyNames) {
        SDL_Keysym keysym{};
        keysym.sym = key.typed;
        keysym.scancode = key.place;
        EXPECT_EQ(VirtualKeyOf(keysym), key.virtualKey) << key.what;
    }
}

}  // namespace
