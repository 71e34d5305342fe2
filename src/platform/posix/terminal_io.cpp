#include "platform/posix/terminal_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/posix/clock.h"

namespace posix {

namespace {

constexpr int kWriteWaitMs = 100;
constexpr int kWriteWaitsBeforeGivingUp = 10;  // waits in a row with nothing taken
constexpr int kReadChunk = 4096;
constexpr int kMillisecondsPerSecond = 1000;
constexpr int kMicrosecondsPerMillisecond = 1000;

struct Tty {
    int fd = -1;
    std::atomic<bool> lost{false};
    OutputQueue output;
};

Tty theTty;

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Async-signal-safe. Waits until one of `readFds` is readable or `writeFd` writable (-1 for
// none), or the time is up. select() because poll() does not take terminals on macOS.
void WaitForFds(const int* readFds, int readCount, int writeFd, int milliseconds) {
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    int highest = -1;
    for (int index = 0; index < readCount; ++index) {
        if (readFds[index] >= 0 && readFds[index] < FD_SETSIZE) {
            FD_SET(readFds[index], &readable);
            highest = std::max(highest, readFds[index]);
        }
    }
    if (writeFd >= 0 && writeFd < FD_SETSIZE) {
        FD_SET(writeFd, &writable);
        highest = std::max(highest, writeFd);
    }
    const int waitMs = std::max(milliseconds, 0);
    timeval timeout{waitMs / kMillisecondsPerSecond,
                    (waitMs % kMillisecondsPerSecond) * kMicrosecondsPerMillisecond};
    select(highest + 1, &readable, &writable, nullptr, &timeout);
}

int MillisecondsUntil(std::int64_t deadline) {
    return static_cast<int>((deadline - MonotonicTicks() + kClockTicksPerMillisecond - 1) /
                            kClockTicksPerMillisecond);
}

constexpr ssize_t kTerminalGone = -1;

// Async-signal-safe. Writes what the terminal takes now and returns how much that was, or
// kTerminalGone when the write failed: the terminal is gone.
ssize_t WriteOnce(const char* data, std::size_t length) {
    for (;;) {
        const ssize_t written = write(theTty.fd, data, length);
        if (written >= 0) {
            return written;
        }
        if (errno != EINTR) {
            if (WouldBlock(errno)) {
                return 0;
            }
            theTty.lost = true;
            return kTerminalGone;
        }
    }
}

// Async-signal-safe: write and select only. Returns how much went before the terminal was gone
// or took nothing for about a second.
std::size_t WriteFully(const char* data, std::size_t length) {
    std::size_t sent = 0;
    int waits = 0;
    while (sent < length && waits < kWriteWaitsBeforeGivingUp) {
        const ssize_t taken = WriteOnce(data + sent, length - sent);
        if (taken == kTerminalGone) {
            break;
        }
        if (taken > 0) {
            sent += static_cast<std::size_t>(taken);
            waits = 0;
        } else {
            WaitForFds(nullptr, 0, theTty.fd, kWriteWaitMs);
            ++waits;
        }
    }
    return sent;
}

}  // namespace

bool StandardStreamsAreTerminals() {
    return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

bool OpenTerminalDevice(std::string& error) {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot open the terminal /dev/tty: ") + std::strerror(errno);
        return false;
    }
    theTty.fd = fd;
    return true;
}

int TerminalFd() {
    return theTty.fd;
}

std::string ReadFromTerminal() {
    std::string bytes;
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t count = read(theTty.fd, chunk, sizeof chunk);
        if (count > 0) {
            bytes.append(chunk, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            if (count == 0 || !WouldBlock(errno)) {
                theTty.lost = true;  // end of input, or an error: the terminal is gone
            }
            return bytes;
        }
    }
}

bool TerminalLost() {
    return theTty.lost;
}

void WaitForTerminal(std::int64_t deadline, int wakeFd, int otherWakeFd) {
    const int readFds[] = {theTty.fd, wakeFd, otherWakeFd};
    WaitForFds(readFds, static_cast<int>(std::size(readFds)), -1, MillisecondsUntil(deadline));
}

TerminalSize QueryTerminalSize() {
    winsize size{};
    if (ioctl(theTty.fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return TerminalSize{kScreenColumns, kScreenRows};  // unknown: assume it fits
    }
    return TerminalSize{size.ws_col, size.ws_row};
}

OutputQueue& TerminalOutput() {
    return theTty.output;
}

std::size_t WriteToTerminalNow(std::string_view bytes) {
    return static_cast<std::size_t>(std::max<ssize_t>(WriteOnce(bytes.data(), bytes.size()), 0));
}

void QueueOutput(std::string_view bytes) {
    Enqueue(theTty.output, bytes);
}

bool SendOutputNow() {
    SendWhatIsTaken(theTty.output, WriteToTerminalNow);
    return QueueDrained(theTty.output);
}

void FlushOutput() {
    const std::string_view unsent = UnsentBytes(theTty.output);
    MarkSent(theTty.output, WriteFully(unsent.data(), unsent.size()));
}

void DiscardUnsentOutput() {
    theTty.output = OutputQueue{};
    tcflush(theTty.fd, TCOFLUSH);
}

void WriteRestoreNow(const char* bytes, std::size_t length) {
    const ssize_t taken = WriteOnce(bytes, length);
    if (taken != static_cast<ssize_t>(length) && taken != kTerminalGone) {
        // What did go in is still queued behind the frames, and is dropped with them.
        tcflush(theTty.fd, TCOFLUSH);
        WriteFully(bytes, length);
    }
}

}  // namespace posix
