// Implements the platform seam by counting the calls.
#include "platform/counting/counting_platform.h"

#include <array>

#include "platform/key_latch.h"
#include "platform/platform.h"
#include "platform/process_end.h"

namespace counting {

namespace {

// One process-wide state; nothing in the shown code resets the counters, so they only grow.
struct CountingBackend {
    PlatformCalls calls;
    std::int64_t clock = 0;
    std::int64_t clockStep = kCountingClockStep;
    std::array<bool, kVirtualKeyCount> held{};
};

CountingBackend backend;

}  // namespace

const PlatformCalls& CountedCalls() {
    return backend.calls;
}

void SetClockStep(std::int64_t ticks) {
    backend.clockStep = ticks;
}

void HoldKey(int virtualKey, bool down) {
    if (IsVirtualKey(virtualKey)) {
        // Codes outside 1..255 are ignored, so a held key is never out of range when read.
        backend.held[virtualKey] = down;
    }
}

}  // namespace counting

using counting::backend;

ScreenHandle CreateScreen() {
    // The handle is the number of screens created so far, giving 1, 2, ... as the seam promises.
    return static_cast<ScreenHandle>(++backend.calls.screensCreated);
}

void ActivateScreen(ScreenHandle) {
    ++backend.calls.screensActivated;
}

void WriteScreen(ScreenHandle, const char16_t*, int count) {
    ++backend.calls.screenWrites;
    // The count is added as given, without clamping to kScreenCells.
    backend.calls.cellsWritten += count;
}

void SetWindowTitle(const char16_t*) {
    ++backend.calls.titlesSet;
}

void ClearConsole() {
    ++backend.calls.consolesCleared;
}

void PrintText(const char*) {
    ++backend.calls.textsPrinted;
}

std::int16_t KeyState(int virtualKey) {
    ++backend.calls.keyQueries;
    const bool down = IsVirtualKey(virtualKey) && backend.held[virtualKey];
    // The pressed bit is never set; a held key gives 0x8000, which reads as -32768 as an int16.
    return static_cast<std::int16_t>(down ? kKeyDownBit : 0u);
}

void PlaySoundFile(const char16_t*, unsigned) {
    ++backend.calls.soundRequests;
}

std::int64_t ClockNow() {
    ++backend.calls.clockQueries;
    // The clock advances before it is returned, so with the default step the first query gives 40.
    backend.clock += backend.clockStep;
    return backend.clock;
}

void SleepMs(int) {
    ++backend.calls.sleeps;
}

void EndProcess(int code) {
    EndProcessNow(code);
}
