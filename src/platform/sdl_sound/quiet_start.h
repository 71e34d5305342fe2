// Keeps the chatter of system libraries off the player's terminal while SDL starts up: audio
// back ends (ALSA, sound-server clients), display and GL drivers print complaints straight to
// standard error, and SDL logs its own.
#pragma once

namespace sdl_sound {

// Points standard error at /dev/null; returns a copy of the real one for RestoreStderr, -1 if
// none could be made.
int SilenceStderr();

void RestoreStderr(int saved);

// SDL's own log messages go nowhere.
void SilenceSdlLog();

}  // namespace sdl_sound
