// One frame's core (cast and shade 120 columns, then the overlays) for fixed views and for the
// average over random views: the literal pass and each fast path side by side in one run.
//
// Counters: `us_per_frame`, the processor time of one frame; on each fast benchmark
// `literal_over_fast`, the literal frame's time for the same views divided by its own, both
// measured in this run.
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "flow/level_data.h"
#include "game/column_pass.h"
#include "game/game_flags.h"
#include "render/hud.h"
#include "render/screen_buffer.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRandomViews = 1000;
constexpr unsigned kRandomSeed = 20261212;

struct BenchView {
    PlayerState player;
    CastMode mode;
};

PlayerState At(float x, float y, float heading) {
    return PlayerState{x, heading, y, 5.0f};
}

// Positions uniformly inside random floor cells of the level, headings in [0, 2 pi).
std::vector<BenchView> RandomViews(const LevelMap& map) {
    std::mt19937 random(kRandomSeed);
    std::uniform_int_distribution<int> cell(0, kMapCells - 1);
    std::uniform_real_distribution<float> within(0.0f, 1.0f);
    std::uniform_real_distribution<float> heading(0.0f, 2.0f * kPi);
    std::vector<BenchView> views;
    while (static_cast<int>(views.size()) < kRandomViews) {
        const int index = cell(random);
        if (map[index] != kFloorCell) {
            continue;
        }
        const float x = static_cast<float>(index % kMapColumns) + within(random);
        const float y = static_cast<float>(index / kMapColumns) + within(random);
        views.push_back(BenchView{At(x, y, heading(random)), CastMode::Game});
    }
    return views;
}

std::map<std::string, std::vector<BenchView>> NamedViews(const LevelMap& map) {
    std::map<std::string, std::vector<BenchView>> named;
    named["game_start"] = {{At(6.0f, 20.0f, 0.0f), CastMode::Game}};
    named["title_camera"] = {{At(1.0f, 18.0f, 95.0f), CastMode::Title}};
    for (int eighth = 0; eighth < 8; ++eighth) {
        const float heading = static_cast<float>(eighth) * (kPi / 4.0f);
        named["big_room_" + std::to_string(eighth * 45)] = {
            {At(24.5f, 20.5f, heading), CastMode::Game}};
    }
    named["along_row_17"] = {{At(1.5f, 17.5f, kPi / 2.0f), CastMode::Game}};
    named["along_column_1"] = {{At(1.5f, 1.5f, 0.0f), CastMode::Game}};
    named["along_column_28"] = {{At(28.5f, 16.5f, 0.0f), CastMode::Game}};
    named["random_1000_average"] = RandomViews(map);
    return named;
}

using ColumnPass =
    std::function<void(ScreenBuffer&, const LevelMap&, const PlayerState&, CastMode, ShadePalette)>;

// The frame core of each view: the game's first frame (flashlight off, map and pistol shown);
// the title camera draws its own text instead of the overlays.
void DrawFrames(const ColumnPass& pass, ScreenBuffer& buffer, const LevelMap& map,
                const std::vector<BenchView>& views) {
    static const WeaponSprite pistol = BuildPistolSprite();
    static const WeaponSprite shotgun = BuildShotgunSprite();
    const GameFlags flags{};
    for (const BenchView& view : views) {
        if (view.mode == CastMode::Title) {
            pass(buffer, map, view.player, CastMode::Title, ShadePalette::Title);
            BoundedPrint(buffer.data(), kTipCapacity, u"Gloomhall: Descent");
            continue;
        }
        pass(buffer, map, view.player, CastMode::Game, ShadePalette::Dark);
        DrawHud(buffer, map, view.player.x, view.player.y, flags, pistol, shotgun);
    }
}

// Seconds per frame of the literal pass for each view set, left by the literal benchmark of
// that set, which is registered (and so runs) just before the fast ones.
std::map<std::string, double> literalSecondsPerFrame;

void RunFrames(benchmark::State& state, const std::string& views, const std::string& path,
               const ColumnPass& pass) {
    const LevelMap map = BuildLevelMap();
    const std::vector<BenchView> frames = NamedViews(map).at(views);
    ScreenBuffer buffer{};
    // Processor time rather than wall time, so that other programs on the machine disturb the
    // ratio less.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        DrawFrames(pass, buffer, map, frames);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const double elapsed = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const double frameCount =
        static_cast<double>(state.iterations()) * static_cast<double>(frames.size());
    const double secondsPerFrame = elapsed / frameCount;
    state.counters["us_per_frame"] = secondsPerFrame * 1e6;
    if (path == "literal") {
        literalSecondsPerFrame[views] = secondsPerFrame;
    } else if (literalSecondsPerFrame.count(views) != 0) {
        state.counters["literal_over_fast"] = literalSecondsPerFrame[views] / secondsPerFrame;
    }
}

void RegisterPath(const std::string& views, const std::string& path, const ColumnPass& pass) {
    benchmark::RegisterBenchmark(
        ("frame/" + views + "/" + path).c_str(),
        [views, path, pass](benchmark::State& state) { RunFrames(state, views, path, pass); })
        ->Unit(benchmark::kMicrosecond);
}

bool RegisterFrameBenchmarks() {
    const LevelMap map = BuildLevelMap();
    for (const auto& named : NamedViews(map)) {
        RegisterPath(named.first, "literal", DrawLiteralColumnPass);
        for (const CastPath path : AvailableCastPaths()) {
            RegisterPath(named.first, CastPathName(path),
                         [path](ScreenBuffer& buffer, const LevelMap& level,
                                const PlayerState& viewer, CastMode mode, ShadePalette palette) {
                             DrawColumnPassOn(path, buffer, level, viewer, mode, palette);
                         });
        }
    }
    return true;
}

const bool frameBenchmarksRegistered = RegisterFrameBenchmarks();

}  // namespace
