// Start-up of the terminal platform, before the game's first call.
#pragma once

// Checks that the game runs in a terminal, opens the session, learns what the terminal
// supports and turns on the modes the game needs. On failure it says why on stderr and ends
// the process with status 1.
void StartTerminalPlatform();
