// Preloaded into the game: a terminal that refuses every change of its settings. No real
// terminal can be asked to, yet the game must say so and leave it as it was.
#include <termios.h>

#include <cerrno>

extern "C" int tcsetattr(int, int, const termios*) {
    errno = EIO;
    return -1;
}
