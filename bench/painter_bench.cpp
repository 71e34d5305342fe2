// Terminal painting: bytes and time per frame for typical motions of the game's view, painting
// only what changed against repainting everything. Only the painting is timed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/posix/frame_diff.h"
#include "view_motions.h"

using namespace posix;

namespace {

// The diff and full variants differ only in shown.valid, which full clears before every compose,
// so it never composes against the frame shown before.
void PaintFrames(benchmark::State& state, Motion motion, bool diff) {
    const std::vector<ScreenBuffer> frames = MakeFrames(motion);
    const TerminalSize size{kScreenColumns, kScreenRows};
    ShownScreen shown;
    std::string bytes;
    // Paints the sequence's last frame untimed first, so the first timed frame, frames[0], follows
    // the frame that precedes it in the loop.
    ComposeFrameUpdate(shown, frames.back().data(), size, false, bytes);
    std::size_t next = 0;
    double totalBytes = 0;
    for (auto _ : state) {
        // For diff this keeps whatever validity the previous compose left; for full it is false
        // from the first iteration on.
        shown.valid = shown.valid && diff;
        bytes.clear();
        ComposeFrameUpdate(shown, frames[next].data(), size, false, bytes);
        benchmark::DoNotOptimize(bytes.data());
        totalBytes += static_cast<double>(bytes.size());
        next = (next + 1) % frames.size();
    }
    // Bytes averaged over all iterations, e.g. 90000 bytes over 300 iterations gives 300 bytes per
    // frame.
    state.counters["bytes_per_frame"] =
        benchmark::Counter(totalBytes / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK_CAPTURE(PaintFrames, still_diff, Motion::Still, true);
BENCHMARK_CAPTURE(PaintFrames, still_full, Motion::Still, false);
BENCHMARK_CAPTURE(PaintFrames, slow_turn_diff, Motion::SlowTurn, true);
BENCHMARK_CAPTURE(PaintFrames, slow_turn_full, Motion::SlowTurn, false);
BENCHMARK_CAPTURE(PaintFrames, fast_turn_diff, Motion::FastTurn, true);
BENCHMARK_CAPTURE(PaintFrames, fast_turn_full, Motion::FastTurn, false);
BENCHMARK_CAPTURE(PaintFrames, walk_diff, Motion::Walk, true);
BENCHMARK_CAPTURE(PaintFrames, walk_full, Motion::Walk, false);
