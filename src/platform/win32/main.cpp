// gloomhall.exe: the game in the Windows console. Takes no arguments.
#include "flow/entry.h"

int main() {
    RunGloomhall();
}
