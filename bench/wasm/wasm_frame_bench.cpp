// The whole game frame on the counting platform, for builds where Google Benchmark is missing
// (WebAssembly under node): the same frame and random views as gloomhall-frame-bench's
// whole_frame/random_1000_average/game, and the same frame cut after each of its stages on each
// cast path, timed with the steady clock over passes through all views until kMinSeconds have
// gone by, after kWarmUpSeconds of passes.
//
// Prints one line per benchmark in Google Benchmark's shape: name, time and "CPU" per pass (both
// the steady clock's: node has no processor clock of its own), passes, us_per_frame.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "../frame_stages.h"
#include "../frame_views.h"
#include "render/cast_paths.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMinSeconds = 2.0;
// Node compiles WebAssembly quickly first and well later, in the background, for code that runs
// often: the first passes are left out of the time.
constexpr double kWarmUpSeconds = 0.5;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `frame` once for each view, pass after pass, and prints the time per frame.
template <typename Frame>
void TimeFrames(const std::string& name, const std::vector<BenchView>& views, Frame frame) {
    const auto pass = [&] {
        for (const BenchView& view : views) {
            PlaceThePlayer(view);
            frame();
        }
    };
    for (const Clock::time_point warmUp = Clock::now(); SecondsSince(warmUp) < kWarmUpSeconds;) {
        pass();
    }
    long passes = 0;
    const Clock::time_point start = Clock::now();
    double seconds = 0.0;
    while (seconds < kMinSeconds) {
        pass();
        ++passes;
        seconds = SecondsSince(start);
    }
    const double usPerPass = seconds / static_cast<double>(passes) * 1e6;
    const double usPerFrame = usPerPass / static_cast<double>(views.size());
    std::printf("%-40s %10.1f us %10.1f us %10ld us_per_frame=%.3f\n", name.c_str(), usPerPass,
                usPerPass, passes, usPerFrame);
    std::fflush(stdout);
}

}  // namespace

int main() {
    const std::vector<BenchView> views = RandomGameViews(BuildLevelMap());
    GameSession game = StartBenchGame();
    TimeFrames("whole_frame/random_1000_average/game", views, [&game] { RunGameFrame(game); });
    for (const CastPath path : AvailableCastPaths()) {
        for (int stages = 1; stages <= static_cast<int>(FrameStages().size()); ++stages) {
            FrameWork work{StartBenchGame(), path};
            TimeFrames(FrameCutName(stages, path), views,
                       [&work, stages] { RunFirstStages(work, stages); });
        }
    }
    return 0;
}
