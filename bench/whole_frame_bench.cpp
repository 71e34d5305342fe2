// Whole game frames on the counting platform, whose calls only count: what the game itself
// spends on a frame, the frame rate in the window title being one over it plus the platform's
// own costs (painting, sound). Beside them the same frame cut after each of its stages, on each
// cast path.
//
// Counters: `us_per_frame`, the processor time of one frame; `platform_calls_per_frame`.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame_stages.h"
#include "frame_views.h"
#include "platform/counting/counting_platform.h"

using namespace counting;

namespace {

std::int64_t PlatformCallCount() {
    const PlatformCalls& calls = CountedCalls();
    return calls.screensCreated + calls.screensActivated + calls.screenWrites + calls.titlesSet +
           calls.keyQueries + calls.clockQueries + calls.soundRequests + calls.textsPrinted +
           calls.consolesCleared + calls.sleeps;
}

// Runs `frame` once for each random view and reports the time and platform calls per frame.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
    const std::vector<BenchView> views = RandomGameViews(BuildLevelMap());
    const std::int64_t callsBefore = PlatformCallCount();
    const double start = ProcessorSeconds();
    for (auto _ : state) {
        for (const BenchView& view : views) {
            PlaceThePlayer(view);
            frame();
        }
        benchmark::ClobberMemory();
    }
    const double frames =
        static_cast<double>(state.iterations()) * static_cast<double>(views.size());
    state.counters["us_per_frame"] = (ProcessorSeconds() - start) / frames * 1e6;
    state.counters["platform_calls_per_frame"] =
        static_cast<double>(PlatformCallCount() - callsBefore) / frames;
}

// The game's own frame, on the path the game picks.
void WholeFrame(benchmark::State& state) {
    GameSession game = StartBenchGame();
    TimeFrames(state, [&game] { RunGameFrame(game); });
}

void FrameCutAfter(benchmark::State& state, int stages, CastPath path) {
    FrameWork work{StartBenchGame(), path};
    TimeFrames(state, [&work, stages] { RunFirstStages(work, stages); });
}

bool RegisterWholeFrameBenchmarks() {
    benchmark::RegisterBenchmark("whole_frame/random_1000_average/game", WholeFrame)
        ->Unit(benchmark::kMicrosecond);
    for (const CastPath path : AvailableCastPaths()) {
        for (int stages = 1; stages <= static_cast<int>(FrameStages().size()); ++stages) {
            benchmark::RegisterBenchmark(
                FrameCutName(stages, path).c_str(),
                [stages, path](benchmark::State& state) { FrameCutAfter(state, stages, path); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}

const bool wholeFrameBenchmarksRegistered = RegisterWholeFrameBenchmarks();

}  // namespace
