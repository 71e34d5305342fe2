// gloomhall: the game in a terminal.
#include "flow/entry.h"
#include "platform/posix/sound.h"
#include "platform/posix/terminal_platform.h"

int main(int, char** argv) {
    StartTerminalPlatform();
    RunWatchingTheTerminal([argv] { StartSound(argv[0]); });
    RunGloomhall();
}
