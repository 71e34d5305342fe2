// gloomhall-window: the game in a window of its own.
#include "flow/entry.h"
#include "platform/sdl_sound/sound.h"
#include "platform/window/window_platform.h"

using namespace sdl_sound;

int main(int, char** argv) {
    window::StartWindowPlatform(kGameTitle);
    StartSound(argv[0]);
    window::RunWindowGame(RunGloomhall);  // never returns: the game, or the closed window, ends it
}
