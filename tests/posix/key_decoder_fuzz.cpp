// libFuzzer target: any bytes (kitty protocol, win32-input-mode and legacy forms alike), split
// into reads at any points and any times, must decode without a fault, keep the pending
// sequence bounded, and yield only keys the game knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/posix/key_decoder.h"
#include "platform/posix/keyboard.h"

namespace {

constexpr std::int64_t kMaxStepTicks = 100 * 10000;  // up to 100 ms between reads

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

// Each read is [length byte][time step byte][length bytes of input].
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Keyboard keyboard;
    keyboard.reportsReleases = size > 0 && (data[0] & 1) != 0;
    std::int64_t now = 0;
    std::size_t at = size > 0 ? 1 : 0;
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 2);
        now += (data[at + 1] * kMaxStepTicks) / 255;
        const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
        TakeKeyboardInput(keyboard, bytes, now);
        Check(keyboard.decoder.pending.size() <= kMaxSequenceLength);
        for (const InputEvent& event : keyboard.events) {
            Check(event.kind != InputKind::Key ||
                  (event.virtualKey > 0 && event.virtualKey < kVirtualKeyCount));
        }
        for (int key = 0; key < kVirtualKeyCount; ++key) {
            QueryKey(keyboard, key);
        }
    }
    return 0;
}
