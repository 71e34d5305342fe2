// Bytes on their way to the terminal, in the order they were queued: frames, modes, console
// text and the title all take this one way out, so what was queued first arrives first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace posix {

// Emptied once drained, so that what comes next can be appended to `bytes` directly.
struct OutputQueue {
    std::string bytes;
    std::size_t sent = 0;  // how much of `bytes` the terminal has taken
};

inline bool QueueDrained(const OutputQueue& queue) {
    return queue.sent == queue.bytes.size();
}

inline std::string_view UnsentBytes(const OutputQueue& queue) {
    return std::string_view(queue.bytes).substr(queue.sent);
}

inline void Enqueue(OutputQueue& queue, std::string_view bytes) {
    queue.bytes += bytes;
}

inline void MarkSent(OutputQueue& queue, std::size_t count) {
    queue.sent += count;
    if (QueueDrained(queue)) {
        queue.bytes.clear();
        queue.sent = 0;
    }
}

// Hands `write` what is still unsent; `write` returns how much the terminal took.
template <typename WriteNow>
void SendWhatIsTaken(OutputQueue& queue, WriteNow write) {
    if (!QueueDrained(queue)) {
        MarkSent(queue, write(UnsentBytes(queue)));
    }
}

}  // namespace posix
