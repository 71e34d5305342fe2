#include "platform/window/window_keyboard.h"

#include "platform/platform.h"

namespace window {

namespace {

// Virtual-key codes of keys the game does not read, named for the table below.
constexpr int kKeyBackspace = 0x08;
constexpr int kKeyUp = 0x26;
constexpr int kKeyDown = 0x28;
constexpr int kKeyLeftControl = 0xA2;
constexpr int kKeyRightControl = 0xA3;
constexpr int kKeyLeftAlt = 0xA4;
constexpr int kKeyRightAlt = 0xA5;
constexpr int kKeyF1 = 0x70;
constexpr int kFunctionKeys = 12;
constexpr SDL_Keycode kFirstNonAscii = 0x80;

struct NamedKey {
    SDL_Keycode code;
    int virtualKey;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_TAB, kKeyTab},
    {SDLK_RETURN, kKeyEnter},
    {SDLK_KP_ENTER, kKeyEnter},  // one virtual key for both Enter keys, as on Windows
    {SDLK_ESCAPE, kKeyEscape},
    {SDLK_SPACE, kKeySpace},
    {SDLK_BACKSPACE, kKeyBackspace},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_UP, kKeyUp},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_DOWN, kKeyDown},
    {SDLK_LSHIFT, kKeyLeftShift},
    {SDLK_RSHIFT, kKeyRightShift},
    {SDLK_LCTRL, kKeyLeftControl},
    {SDLK_RCTRL, kKeyRightControl},
    {SDLK_LALT, kKeyLeftAlt},
    {SDLK_RALT, kKeyRightAlt},
};

bool IsLatinLetter(SDL_Keycode code) {
    return code >= SDLK_a && code <= SDLK_z;
}

bool IsDigit(SDL_Keycode code) {
    return code >= SDLK_0 && code <= SDLK_9;
}

// A key that types a letter of another script (Cyrillic, Greek, ...) counts as the Latin
// letter or digit at its place on a US keyboard, as Windows counts it.
int VirtualKeyByPlace(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) {
        return 'A' + (place - SDL_SCANCODE_A);
    }
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) {
        return '1' + (place - SDL_SCANCODE_1);
    }
    if (place == SDL_SCANCODE_0) {
        return '0';
    }
    return 0;
}

}  // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
    if (IsLatinLetter(key.sym)) {
        return 'A' + (key.sym - SDLK_a);
    }
    if (IsDigit(key.sym)) {
        return '0' + (key.sym - SDLK_0);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.code == key.sym) {
            return named.virtualKey;
        }
    }
    if (key.sym >= SDLK_F1 && key.sym < SDLK_F1 + kFunctionKeys) {
        return kKeyF1 + (key.sym - SDLK_F1);
    }
    const bool typesAnotherScript =
        key.sym >= kFirstNonAscii && (key.sym & SDLK_SCANCODE_MASK) == 0;
    return typesAnotherScript ? VirtualKeyByPlace(key.scancode) : 0;
}

}  // namespace window
