// The signals a terminal game must act on: the handlers only record them (and wake the waits
// through a pipe), the game loop takes them; a crash restores the terminal in the handler itself.
#pragma once

#include <csignal>

namespace posix {

// Signals that arrived since the last call.
struct PendingSignals {
    int terminate = 0;  // a signal whose default action ends the process
    bool suspend = false;
    bool resumed = false;
    bool resized = false;
};

// Opens the pipe through which the handlers wake the waits. Returns false (errno set) on failure.
bool OpenSignalWakePipe();

// The end of that pipe that becomes readable when a signal arrives.
int SignalWakeFd();

// Installs the handlers; a crash calls `restoreAfterCrash`, which must be async-signal-safe,
// before the fault goes on to whatever handled it before. Signals ignored from the start stay
// ignored, Ctrl+Z included (then SuspendAllowed is false).
void InstallSignalHandlers(void (*restoreAfterCrash)());

PendingSignals TakePendingSignals();

// A signal that ends the process, taken by itself (0: none arrived).
int TakePendingTerminate();

// False where Ctrl+Z was ignored from the start: no job control there.
bool SuspendAllowed();

// Stops the process as Ctrl+Z would; returns once the shell has continued it.
void StopAsCtrlZWould();

// From here on the signals that end a process act as on any program.
void GiveTerminateSignalsTheirDefaults();

// Ends the process the way the signal asks: Ctrl+C with status 130, others by the same signal,
// with its default action.
[[noreturn]] void EndBySignalNow(int signalNumber);

// Gives the calling thread its own stack for the crash handler, so that a stack overflow still
// restores the terminal.
void GiveThisThreadACrashStack();

// Blocks, in the calling thread, the signals the session records (those that end the game,
// suspend, resume, resize) that it did not block already, and returns them: a thread that is
// busy in long calls (reading a file) would take them late. Another thread takes them with
// ReceiveSignalsHere.
sigset_t LeaveRecordedSignalsToOtherThreads();

// Unblocks `signals` in the calling thread.
void ReceiveSignalsHere(const sigset_t& signals);

}  // namespace posix
