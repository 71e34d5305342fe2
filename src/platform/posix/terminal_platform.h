// Start-up of the terminal platform, before the game's first call.
#pragma once

#include <functional>

namespace posix {

// Checks that the game runs in a terminal, opens the session, learns what the terminal
// supports and turns on the modes the game needs. On failure it says why on stderr and ends
// the process with status 1.
void StartTerminalPlatform();

// Runs `job` (a start-up step that may block, such as opening the audio device) while another
// thread acts on signals, Ctrl+C and a lost terminal as they come. Returns when the job is done.
void RunWatchingTheTerminal(const std::function<void()>& job);

}  // namespace posix
