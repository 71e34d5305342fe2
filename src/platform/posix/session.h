// The terminal session: the game's own /dev/tty file description, raw mode, the modes the game
// turns on, signals, suspend and resume, and the one restore that every way out goes through.
#pragma once

#include <string>
#include <string_view>

#include "platform/posix/frame_diff.h"

// What the start-up probe found out about the terminal.
struct TerminalFeatures {
    bool kittyKeyboard = false;       // it answered CSI ? u
    bool synchronizedOutput = false;  // it knows mode 2026
};

// Signals that arrived since the last call; the handlers only record them.
struct PendingSignals {
    int terminate = 0;  // SIGINT, SIGTERM, SIGHUP or SIGQUIT
    bool suspend = false;
    bool resumed = false;
    bool resized = false;
};

// Whether standard input and output are both terminals. Without them the game cannot run.
bool StandardStreamsAreTerminals();

// Opens /dev/tty, puts it in raw mode and non-blocking, installs the signal handlers and the
// restore at exit. Returns false, with `error` saying why, when the terminal cannot be used.
bool OpenTerminalSession(std::string& error);

// Asks the terminal what it supports; waits up to about a second for the answers.
TerminalFeatures ProbeTerminal();

// Saves the window title and turns on the keyboard reporting the game reads: focus events
// always, the kitty keyboard protocol's flags when the terminal has it.
void EnableGameModes(bool kittyKeyboard);

// The first screen buffer: alternate screen, cursor hidden, no line wrapping.
void EnterGameScreen();

// Writes all of `bytes` to the terminal, waiting for it briefly when it is busy.
void WriteToTerminal(std::string_view bytes);

// Writes as much of `bytes` as the terminal takes now; returns how much it took.
std::size_t WriteToTerminalNow(std::string_view bytes);

// Reads what has arrived without waiting (empty when nothing has).
std::string ReadFromTerminal();

TerminalSize QueryTerminalSize();

PendingSignals TakePendingSignals();

// Leaves the terminal as it was before the game. Idempotent; safe to call more than once.
void RestoreTerminal();

// Restores the terminal, stops the process as Ctrl+Z would, and on resuming puts the game's
// modes back. The caller repaints.
void SuspendGame();

// Puts raw mode back after the process was stopped and continued from outside.
void ReapplyRawMode();

// Ends the process the way the signal asks: Ctrl+C with status 130, others by the same signal.
[[noreturn]] void EndBySignal(int signalNumber);

// Exit status for Ctrl+C, as shells report a process ended by SIGINT.
inline constexpr int kInterruptExitStatus = 130;
