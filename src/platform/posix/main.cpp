// gloomhall: the game in a terminal.
#include "flow/entry.h"
#include "platform/posix/terminal_platform.h"
#include "platform/sdl_sound/sound.h"

using namespace posix;
using namespace sdl_sound;

int main(int, char** argv) {
    StartTerminalPlatform();
    RunWatchingTheTerminal([argv] { StartSound(argv[0]); });
    RunGloomhall();
}
