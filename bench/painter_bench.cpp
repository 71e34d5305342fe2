// Terminal painting: bytes and time per frame for typical motions of the game's view, painting
// only what changed against repainting everything. The frames come from the real column pass
// and HUD; only the painting is timed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "flow/level_data.h"
#include "game/column_pass.h"
#include "game/game_flags.h"
#include "platform/posix/frame_diff.h"
#include "render/hud.h"

namespace {

constexpr int kFramesPerWay = 90;
constexpr float kSlowTurnPerFrame = 0.005f;    // radians
constexpr float kFastTurnPerFrame = 0.07f;     // radians
constexpr float kWalkPerFrame = 5.0f / 60.0f;  // cells: walking speed at 60 frames a second
// In the large room at the top of the level, looking along it toward increasing x.
constexpr PlayerState kStartView{2.0f, 1.5707964f, 5.5f, 5.0f};

enum class Motion { Still, SlowTurn, FastTurn, Walk };

ScreenBuffer DrawFrame(const PlayerState& viewer) {
    static const LevelMap map = BuildLevelMap();
    static const WeaponSprite pistol = BuildPistolSprite();
    static const WeaponSprite shotgun = BuildShotgunSprite();
    ScreenBuffer buffer{};
    DrawColumnPass(buffer, map, viewer, CastMode::Game, ShadePalette::Dark);
    DrawHud(buffer, map, viewer.x, viewer.y, GameFlags{}, pistol, shotgun);
    buffer[kScreenCells - 1] = 0;
    return buffer;
}

// The motion forth and back again, so the sequence loops without a jump.
std::vector<ScreenBuffer> MakeFrames(Motion motion) {
    std::vector<ScreenBuffer> frames;
    PlayerState viewer = kStartView;
    for (int way = 0; way < 2; ++way) {
        const float sign = way == 0 ? 1.0f : -1.0f;
        for (int frame = 0; frame < kFramesPerWay; ++frame) {
            frames.push_back(DrawFrame(viewer));
            switch (motion) {
                case Motion::Still:
                    break;
                case Motion::SlowTurn:
                    viewer.heading += sign * kSlowTurnPerFrame;
                    break;
                case Motion::FastTurn:
                    viewer.heading += sign * kFastTurnPerFrame;
                    break;
                case Motion::Walk:
                    viewer.x += sign * kWalkPerFrame;
                    break;
            }
        }
    }
    return frames;
}

void PaintFrames(benchmark::State& state, Motion motion, bool diff) {
    const std::vector<ScreenBuffer> frames = MakeFrames(motion);
    const TerminalSize size{kScreenColumns, kScreenRows};
    ShownScreen shown;
    std::string bytes;
    ComposeFrameUpdate(shown, frames.back().data(), size, false, bytes);
    std::size_t next = 0;
    double totalBytes = 0;
    for (auto _ : state) {
        shown.valid = shown.valid && diff;
        bytes.clear();
        ComposeFrameUpdate(shown, frames[next].data(), size, false, bytes);
        benchmark::DoNotOptimize(bytes.data());
        totalBytes += static_cast<double>(bytes.size());
        next = (next + 1) % frames.size();
    }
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
