// The terminal session's lifecycle: opening it (raw mode, the screen taken), the game's modes,
// suspend and resume, and the one restore that every way out goes through.
#pragma once

#include <string>

#include "platform/posix/terminal_modes.h"

namespace posix {

// Opens /dev/tty, puts it in raw mode, installs the signal handlers and the restore at exit, and
// takes the screen: the alternate screen, cursor hidden, no line wrap, so that the player's own
// screen and scrollback are left alone from the first message on. Returns false, with `error`
// saying why, when the terminal cannot be used; whatever was changed by then is put back.
bool OpenTerminalSession(std::string& error);

// Sends the start-up questions; the answers arrive as input, the device attributes last.
void SendStartupProbe();

// Saves the window title and turns on the keyboard reporting the game reads: focus events
// always, and the key reports that ChooseKeyReports picks. The exit waits for the terminal's
// answer only when the probe was answered.
void EnableGameModes(const TerminalFeatures& features);

// Leaves the terminal as it was before the game. Idempotent, and done once however many threads
// ask. When the terminal answered the probe, it also waits (briefly) for the terminal to confirm
// that it has taken everything sent before, and drops the key reports encoded meanwhile, which
// would otherwise be typed into the shell. A terminal that has stopped reading gets the restore
// in place of the output it has not read, and no question.
void RestoreTerminal();

// Restores the terminal, stops the process as Ctrl+Z would, and on resuming takes the screen
// and puts the game's modes back. The caller repaints.
void SuspendGame();

// Puts raw mode back after the process was stopped and continued from outside.
void ReapplyRawMode();

// Restores the terminal and ends the process with `status` through EndProcessNow; a signal that
// arrives meanwhile (during the wait for the terminal's answer, say) ends the game by that
// signal instead.
[[noreturn]] void EndSession(int status);

// Restores the terminal and ends the process the way the signal asks: Ctrl+C with status 130,
// others by the same signal, with its default action.
[[noreturn]] void EndBySignal(int signalNumber);

}  // namespace posix
