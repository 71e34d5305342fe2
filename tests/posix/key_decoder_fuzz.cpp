// libFuzzer target: any bytes (kitty protocol, win32-input-mode and legacy forms alike), split
// into reads at any points and any times, from a terminal that sends keys as bytes or one
// that sends every key as a sequence, must decode without a fault, keep the pending
// sequence bounded, and yield only keys the game knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/posix/key_decoder.h"
#include "platform/posix/keyboard.h"

using namespace posix;

namespace {

constexpr std::int64_t kMaxStepTicks = 100 * 10000;        // 100 ms
constexpr std::int64_t kMaxLongStepTicks = 10000 * 10000;  // 10 s
constexpr std::uint8_t kLongStepBit = 0x80;
constexpr int kStepScale = 0x7F;

// A read's time step: its low seven bits scale up to 100 ms, or with the high bit set up to 10 s,
// so that the long wait of a terminal that sends every key as a sequence runs out too.
std::int64_t StepTicks(std::uint8_t step) {
    const std::int64_t longest = (step & kLongStepBit) != 0 ? kMaxLongStepTicks : kMaxStepTicks;
    return (step & kStepScale) * longest / kStepScale;
}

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
    keyboard.decoder.everyKeyIsASequence = keyboard.reportsReleases;
    std::int64_t now = 0;
    std::size_t at = size > 0 ? 1 : 0;
    while (at + 2 <= size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 2);
        now += StepTicks(data[at + 1]);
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
