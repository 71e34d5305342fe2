// The terminal session: the game's own /dev/tty file description, raw mode, the screen and the
// modes the game turns on, signals, suspend and resume, and the one restore that every way out
// goes through.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix/frame_diff.h"
#include "platform/posix/key_decoder.h"

// What the start-up probe found out about the terminal.
struct TerminalFeatures {
    bool answers = false;             // it answered the device-attributes request
    bool kittyKeyboard = false;       // it answered CSI ? u
    bool synchronizedOutput = false;  // it knows mode 2026
    int win32InputMode = 0;           // its DECRQM state of mode 9001 (0: unknown mode)
};

// How the terminal will report keys.
enum class KeyReports {
    BytesOnly,       // characters only; releases are inferred
    KittyProtocol,   // press, repeat and release events
    Win32InputMode,  // Windows key records, down and up
};

// The best the terminal has: the kitty protocol first, then win32-input-mode, else bytes.
KeyReports ChooseKeyReports(const TerminalFeatures& features);

// Signals that arrived since the last call; the handlers only record them.
struct PendingSignals {
    int terminate = 0;  // a signal whose default action ends the process
    bool suspend = false;
    bool resumed = false;
    bool resized = false;
};

// Whether standard input and output are both terminals. Without them the game cannot run.
bool StandardStreamsAreTerminals();

// Opens /dev/tty, puts it in raw mode and non-blocking, installs the signal handlers and the
// restore at exit, and takes the screen: the alternate screen, cursor hidden, no line wrap, so
// that the player's own screen and scrollback are left alone from the first message on. Returns
// false, with `error` saying why, when the terminal cannot be used.
bool OpenTerminalSession(std::string& error);

// Sends the start-up questions; the answers arrive as input, the device attributes last.
void SendStartupProbe();

// Notes what an answer to the start-up probe says. Returns true on the device-attributes
// answer, after which no other answer is coming.
bool TakeProbeAnswer(TerminalFeatures& features, const InputEvent& event);

// Saves the window title and turns on the keyboard reporting the game reads: focus events
// always, and the key reports that ChooseKeyReports picks. The exit waits for the terminal's
// answer only when the probe was answered.
void EnableGameModes(const TerminalFeatures& features);

// Writes all of `bytes` to the terminal, waiting for it briefly when it is busy.
void WriteToTerminal(std::string_view bytes);

// Writes as much of `bytes` as the terminal takes now; returns how much it took.
std::size_t WriteToTerminalNow(std::string_view bytes);

// Reads what has arrived without waiting (empty when nothing has).
std::string ReadFromTerminal();

// Whether the terminal has gone away: its input ended or a write to it failed.
bool TerminalLost();

// Waits until the monotonic time `deadline` at most: less when the terminal has input or has
// gone away, a signal has arrived, or `wakeFd` (when not -1) is readable. The caller then looks
// at each.
void WaitForTerminal(std::int64_t deadline, int wakeFd = -1);

TerminalSize QueryTerminalSize();

PendingSignals TakePendingSignals();

// Leaves the terminal as it was before the game. Idempotent, and done once however many threads
// ask. When the terminal answered the probe, it also waits (briefly) for the terminal to confirm
// that it has taken everything sent before, and drops the key reports encoded meanwhile, which
// would otherwise be typed into the shell. A terminal that has stopped reading gets the restore
// in place of the frames it has not read, and no question.
void RestoreTerminal();

// Restores the terminal, stops the process as Ctrl+Z would, and on resuming takes the screen
// and puts the game's modes back. The caller repaints.
void SuspendGame();

// Puts raw mode back after the process was stopped and continued from outside.
void ReapplyRawMode();

// Gives the calling thread its own stack for the crash handler, so that a stack overflow still
// restores the terminal. Opening the session does it for the thread that opens it.
void GiveThisThreadACrashStack();

// Blocks, in the calling thread, the signals the session records (those that end the game,
// suspend, resume, resize) that it did not block already, and returns them: a thread that is
// busy in long calls (reading a file) would take them late. Another thread takes them with
// ReceiveSignalsHere.
sigset_t LeaveRecordedSignalsToOtherThreads();

// Unblocks `signals` in the calling thread.
void ReceiveSignalsHere(const sigset_t& signals);

// Restores the terminal and exits with `status`; a signal that arrives meanwhile (during the
// wait for the terminal's answer, say) ends the game by that signal instead.
[[noreturn]] void EndSession(int status);

// Restores the terminal and ends the process the way the signal asks: Ctrl+C with status 130,
// others by the same signal, with its default action.
[[noreturn]] void EndBySignal(int signalNumber);

// Exit status for Ctrl+C, as shells report a process ended by SIGINT.
inline constexpr int kInterruptExitStatus = 130;
