// The whole game frame on the counting platform, for builds where Google Benchmark is missing
// (WebAssembly under node): the same frame and the same random views as
// whole_frame/random_1000_average/game in gloomhall-frame-bench, timed with the steady clock over
// passes through all views until kMinSeconds have gone by, after one pass to warm up.
//
// Prints one line in Google Benchmark's shape: name, time and "CPU" per pass (both the steady
// clock's: node has no processor clock of its own), passes, us_per_frame.
#include <chrono>
#include <cstdio>
#include <vector>

#include "../frame_views.h"
#include "game/game_loop.h"
#include "platform/counting/counting_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMinSeconds = 2.0;
constexpr char kBenchmarkName[] = "whole_frame/random_1000_average/game";

GameSession StartGame() {
    return SetUpGame(BuildLevelMap(), BuildPistolSprite(), BuildShotgunSprite(),
                     u"Gloomhall: Descent");
}

void DrawEveryView(GameSession& game, const std::vector<BenchView>& views) {
    for (const BenchView& view : views) {
        thePlayer.x = view.player.x;
        thePlayer.y = view.player.y;
        thePlayer.heading = view.player.heading;
        RunGameFrame(game);
    }
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
    GameSession game = StartGame();
    const std::vector<BenchView> views = RandomGameViews(BuildLevelMap());
    DrawEveryView(game, views);

    long passes = 0;
    const Clock::time_point start = Clock::now();
    double seconds = 0.0;
    while (seconds < kMinSeconds) {
        DrawEveryView(game, views);
        ++passes;
        seconds = SecondsSince(start);
    }
    const double usPerFrame = seconds / static_cast<double>(passes * views.size()) * 1e6;
    std::printf("%-40s %10.1f us %10.1f us %10ld us_per_frame=%.3f\n", kBenchmarkName,
                usPerFrame * static_cast<double>(views.size()),
                usPerFrame * static_cast<double>(views.size()), passes, usPerFrame);
    return 0;
}
