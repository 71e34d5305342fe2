// Whole game frames on the counting platform, whose calls only count: what the game itself
// spends on a frame, the frame rate in the window title being one over it plus the platform's
// own costs (painting, sound). Beside them the same frame cut after each of its stages, in the
// game's order, on each cast path: a stage costs the difference between the frame cut after it
// and the frame cut before it.
//
// Counters: `us_per_frame`, the processor time of one frame; `platform_calls_per_frame`.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame_views.h"
#include "game/game_loop.h"
#include "platform/counting/counting_platform.h"
#include "render/fast_cast.h"
#include "render/hud.h"
#include "render/row_shading.h"
#include "render/window_title.h"

using namespace counting;

namespace {

// What the stages of one frame work on.
struct FrameWork {
    GameSession game;
    CastPath path;
    float dt = 0.0f;
    ViewCast view{};
    ColumnHits hits{};
};

GameSession StartGame() {
    return SetUpGame(BuildLevelMap(), BuildPistolSprite(), BuildShotgunSprite(),
                     u"Gloomhall: Descent");
}

// The stages of RunGameFrame, one by one.
void ClockAndKeys(FrameWork& work) {
    work.dt = NextFrameTime(work.game.clock);
    HandleGameKeys(work.game, work.dt);
}
void StopCellsStage(FrameWork& work) {
    BuildStopCells(work.path, work.game.map, CastMode::Game, work.view.cells);
}
void AimStage(FrameWork& work) {
    AimColumns(work.path, thePlayer, work.view);
}
void MarchStage(FrameWork& work) {
    CastColumns(work.path, work.view, work.hits);
}
void ShadeStage(FrameWork& work) {
    const ShadePalette palette =
        work.game.flags.flashlightOn ? ShadePalette::Lit : ShadePalette::Dark;
    ShadeRows(*work.game.target.buffer, work.hits, palette, work.path);
}
void HudStage(FrameWork& work) {
    GameSession& game = work.game;
    DrawHud(*game.target.buffer, game.map, thePlayer.x, thePlayer.y, game.flags, game.pistol,
            game.shotgun);
}
void TitleStage(FrameWork& work) {
    UpdateWindowTitle(work.game.title, work.dt);
}
void PresentStage(FrameWork& work) {
    PresentFrame(*work.game.target.buffer, work.game.target.screen);
}

struct FrameStage {
    const char* name;
    void (*run)(FrameWork&);
};
const std::vector<FrameStage> kFrameStages{
    {"1_clock_and_keys", ClockAndKeys}, {"2_stop_cells", StopCellsStage},
    {"3_aim_columns", AimStage},        {"4_march", MarchStage},
    {"5_shade_rows", ShadeStage},       {"6_hud", HudStage},
    {"7_window_title", TitleStage},     {"8_present", PresentStage},
};

void Place(const BenchView& view) {
    thePlayer.x = view.player.x;
    thePlayer.y = view.player.y;
    thePlayer.heading = view.player.heading;
}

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
            Place(view);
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
    GameSession game = StartGame();
    TimeFrames(state, [&game] { RunGameFrame(game); });
}

void FrameCutAfter(benchmark::State& state, int stages, CastPath path) {
    FrameWork work{StartGame(), path};
    TimeFrames(state, [&work, stages] {
        for (int stage = 0; stage < stages; ++stage) {
            kFrameStages[stage].run(work);
        }
    });
}

bool RegisterWholeFrameBenchmarks() {
    benchmark::RegisterBenchmark("whole_frame/random_1000_average/game", WholeFrame)
        ->Unit(benchmark::kMicrosecond);
    for (const CastPath path : AvailableCastPaths()) {
        for (int stages = 1; stages <= static_cast<int>(kFrameStages.size()); ++stages) {
            const std::string name = std::string("frame_cut_after/") +
                                     kFrameStages[stages - 1].name + "/" + CastPathName(path);
            benchmark::RegisterBenchmark(name.c_str(), [stages, path](benchmark::State& state) {
                FrameCutAfter(state, stages, path);
            })->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}

const bool wholeFrameBenchmarksRegistered = RegisterWholeFrameBenchmarks();

}  // namespace
