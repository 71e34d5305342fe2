// What the window learns from, and asks of, the window system beneath SDL (X11 where it runs
// on X11; elsewhere these do nothing or answer as a desktop with a window manager would).
#pragma once

#include <SDL.h>

#include <string>

namespace window {

// Exit status when the display or the window went away under the game.
inline constexpr int kLostDisplayStatus = 2;

// From now on, a window destroyed by another program or a lost connection to the display ends
// the process with kLostDisplayStatus and one line on stderr saying so.
void EndOnLostDisplay(SDL_Window* window);

// Whether a window manager runs that makes windows fullscreen when asked; without one a request
// changes nothing on the screen, while SDL takes the window to be as large as the display.
bool WindowManagerTakesFullscreen(SDL_Window* window);

// SDL's last error, quoted for a message: it can repeat what the user set, such as the name of
// a video driver, escape sequences and all.
std::string QuotedSdlError();

}  // namespace window
