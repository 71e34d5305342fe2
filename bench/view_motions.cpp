/*
 * Draws game frames from a fixed level with the dark palette and the HUD, and builds each motion's
 * sequence from a fixed start view. The level and sprites are built once, on the first call, and
 * kept in statics.
 */
#include "view_motions.h"

#include "flow/level_data.h"
#include "game/column_pass.h"
#include "game/game_flags.h"
#include "render/hud.h"

namespace {

constexpr int kFramesPerWay = 90;
constexpr float kSlowTurnPerFrame = 0.005f;    // radians
constexpr float kFastTurnPerFrame = 0.07f;     // radians
constexpr float kWalkPerFrame = 5.0f / 60.0f;  // cells: walking speed at 60 frames a second
// In the large room at the top of the level, looking along it toward increasing x.
constexpr PlayerState kStartView{.x = 2.0f, .heading = 1.5707964f, .y = 5.5f, .speed = 5.0f};

}  // namespace

ScreenBuffer DrawGameFrame(const PlayerState& viewer) {
    static const LevelMap map = BuildLevelMap();
    static const WeaponSprite pistol = BuildPistolSprite();
    static const WeaponSprite shotgun = BuildShotgunSprite();
    ScreenBuffer buffer{};
    DrawColumnPass(buffer, map, viewer, CastMode::Game, ShadePalette::Dark);
    DrawHud(buffer, map, viewer.x, viewer.y, GameFlags{}, pistol, shotgun);
    // Every frame drawn here ends with a zero cell, whatever the pass and HUD wrote there.
    buffer[kScreenCells - 1] = 0;
    return buffer;
}

std::vector<ScreenBuffer> MakeFrames(Motion motion) {
    std::vector<ScreenBuffer> frames;
    PlayerState viewer = kStartView;
    // Each way pushes 90 frames, each drawn before its step, 180 in all. For Walk, x climbs from
    // 2.0 to 9.5 over the first 90 frames, then falls back to about 2.08, one step short of
    // frames[0], so wrapping around is one ordinary step.
    for (int way = 0; way < 2; ++way) {
        const float sign = way == 0 ? 1.0f : -1.0f;
        for (int frame = 0; frame < kFramesPerWay; ++frame) {
            frames.push_back(DrawGameFrame(viewer));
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
