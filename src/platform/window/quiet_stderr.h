// Keeps the chatter of system libraries (display, GL and audio drivers print straight to
// standard error) off the player's terminal while they start up.
#pragma once

// Points standard error at /dev/null; returns a copy of the real one for RestoreStderr, -1 if
// none could be made.
int SilenceStderr();

void RestoreStderr(int saved);
