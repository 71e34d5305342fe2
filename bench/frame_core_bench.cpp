// One frame's core (cast and shade 120 columns, then the overlays) for fixed views and for the
// average over random views: the literal pass and each fast path side by side in one run.
//
// Counters: `us_per_frame`, the processor time of one frame; on each fast benchmark
// `literal_over_fast`, the literal frame's time for the same views, measured by that benchmark
// right after its own frames, divided by its own.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flow/level_data.h"
#include "frame_views.h"
#include "game/column_pass.h"
#include "game/game_flags.h"
#include "render/hud.h"
#include "render/screen_buffer.h"

namespace {

constexpr float kPi = 3.14159265f;
// The literal pass runs at least this long for each fast benchmark's ratio.
constexpr double kLiteralReferenceSeconds = 0.25;

std::map<std::string, std::vector<BenchView>> NamedViews(const LevelMap& map) {
    std::map<std::string, std::vector<BenchView>> named;
    named["game_start"] = {GameView(6.0f, 20.0f, 0.0f)};
    named["title_camera"] = {
        {PlayerState{.x = 1.0f, .heading = 95.0f, .y = 18.0f, .speed = 5.0f}, CastMode::Title}};
    for (int eighth = 0; eighth < 8; ++eighth) {
        const float heading = static_cast<float>(eighth) * (kPi / 4.0f);
        named["big_room_" + std::to_string(eighth * 45)] = {GameView(24.5f, 20.5f, heading)};
    }
    named["along_row_17"] = {GameView(1.5f, 17.5f, kPi / 2.0f)};
    named["along_column_1"] = {GameView(1.5f, 1.5f, 0.0f)};
    named["along_column_28"] = {GameView(28.5f, 16.5f, 0.0f)};
    named["random_1000_average"] = RandomGameViews(map);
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
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

// Processor seconds per frame of the literal pass over `views`, drawn for at least
// kLiteralReferenceSeconds.
double LiteralSecondsPerFrame(const LevelMap& map, const std::vector<BenchView>& views) {
    ScreenBuffer buffer{};
    const double start = ProcessorSeconds();
    double elapsed = 0.0;
    double frames = 0.0;
    while (elapsed < kLiteralReferenceSeconds) {
        DrawFrames(DrawLiteralColumnPass, buffer, map, views);
        frames += static_cast<double>(views.size());
        elapsed = ProcessorSeconds() - start;
    }
    return elapsed / frames;
}

void RunFrames(benchmark::State& state, const std::string& views, bool literal,
               const ColumnPass& pass) {
    const LevelMap map = BuildLevelMap();
    const std::vector<BenchView> frames = NamedViews(map).at(views);
    ScreenBuffer buffer{};
    const double start = ProcessorSeconds();
    for (auto _ : state) {
        DrawFrames(pass, buffer, map, frames);
    }
    const double frameCount =
        static_cast<double>(state.iterations()) * static_cast<double>(frames.size());
    const double secondsPerFrame = (ProcessorSeconds() - start) / frameCount;
    state.counters["us_per_frame"] = secondsPerFrame * 1e6;
    if (!literal) {
        state.counters["literal_over_fast"] = LiteralSecondsPerFrame(map, frames) / secondsPerFrame;
    }
}

void RegisterPath(const std::string& views, const std::string& path, const ColumnPass& pass) {
    const bool literal = path == "literal";
    benchmark::RegisterBenchmark(
        ("frame/" + views + "/" + path).c_str(),
        [views, literal, pass](benchmark::State& state) { RunFrames(state, views, literal, pass); })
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
