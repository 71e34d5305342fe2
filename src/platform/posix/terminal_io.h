// The game's own /dev/tty file description: reads, waits, its size, and the one output queue
// that every byte for the terminal goes through (frames, modes, console text, the title). Only
// the crash restore, which must be async-signal-safe, writes past the queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix/frame_diff.h"
#include "platform/posix/output_queue.h"

namespace posix {

// Whether standard input and output are both terminals. Without them the game cannot run.
bool StandardStreamsAreTerminals();

// Opens /dev/tty, non-blocking. Returns false, with `error` saying why, when it cannot.
bool OpenTerminalDevice(std::string& error);

int TerminalFd();

// Reads what has arrived without waiting (empty when nothing has).
std::string ReadFromTerminal();

// Whether the terminal has gone away: its input ended or a write to it failed.
bool TerminalLost();

// Waits until the monotonic time `deadline` at most: less when the terminal has input or has
// gone away, or one of the wake descriptors (each -1 for none) is readable.
void WaitForTerminal(std::int64_t deadline, int wakeFd, int otherWakeFd = -1);

TerminalSize QueryTerminalSize();

// The queue itself, for the painter, which composes into it once it has been drained.
OutputQueue& TerminalOutput();

// How the queue is sent: writes as much of `bytes` as the terminal takes now and returns how
// much it took. Everything else goes through the queue.
std::size_t WriteToTerminalNow(std::string_view bytes);

void QueueOutput(std::string_view bytes);

// Sends as much of the queue as the terminal takes now; returns whether all of it went.
bool SendOutputNow();

// Sends everything queued, waiting for the terminal while it is busy. It gives up on a terminal
// that takes nothing for about a second; what is left stays queued.
void FlushOutput();

// Drops what is queued and what the terminal has not read yet: a terminal that has stopped
// reading would show it only for a screen that is gone by then.
void DiscardUnsentOutput();

// Async-signal-safe, past the queue: writes `bytes`, which must fit in the terminal's buffer
// once the output it has not read is dropped.
void WriteRestoreNow(const char* bytes, std::size_t length);

}  // namespace posix
