#include "game/movement.h"

#include <algorithm>
#include <cmath>

#include "flow/cell_kinds.h"
#include "game/key_queries.h"
#include "game/map_cells.h"
#include "game/weapons.h"
#include "render/exact_math.h"

namespace {

// One forward step of dt seconds, taken back where the cell blocks it. Returns whether it stood.
bool TryStepForward(PlayerState& player, LevelMap& map, const GameFlags& flags, float dt) {
    const float sx = (Sine(player.heading) * player.speed) * dt;
    player.x = player.x + sx;
    const float sy = (Cosine(player.heading) * player.speed) * dt;
    player.y = player.y + sy;
    const CellKind entered = KindOfCell(CellCharacterAt(map, player.x, player.y));
    if (entered.opensToShot) {
        ShootBlock(map[CellIndexAt(player.x, player.y)], flags);
    }
    if (entered.blocksStep) {
        player.x = player.x - sx;
        player.y = player.y - sy;
        return false;
    }
    return true;
}

// One backward step of dt seconds, taken back where the cell blocks it. Returns whether it
// stood.
bool TryStepBackward(PlayerState& player, const LevelMap& map, float dt) {
    const float sx = (Sine(player.heading) * player.speed) * dt;
    player.x = player.x - sx;
    const float sy = (Cosine(player.heading) * player.speed) * dt;
    player.y = player.y - sy;
    if (KindOfCell(CellCharacterAt(map, player.x, player.y)).blocksStep) {
        player.x = player.x + sx;
        player.y = player.y + sy;
        return false;
    }
    return true;
}

// Runs `step` once for dt when the frame's travel is under one cell, exactly as a step is
// defined. Otherwise the travel is capped at kMaxFrameTravel and split into equal sub-steps of
// at most kMaxSubStep, ending at the first sub-step that is taken back (no sliding on).
template <typename Step>
void MoveBy(float speed, float dt, Step step) {
    const float travel = std::fabs(speed * dt);
    if (travel < 1.0f) {
        step(dt);
        return;
    }
    const float cappedTravel = std::min(travel, kMaxFrameTravel);
    const int subSteps = static_cast<int>(std::ceil(cappedTravel / kMaxSubStep));
    const float subDt = std::copysign(cappedTravel / speed, dt) / static_cast<float>(subSteps);
    for (int i = 0; i < subSteps; ++i) {
        if (!step(subDt)) {
            return;
        }
    }
}

}  // namespace

void TurnPlayer(PlayerState& player, float dt) {
    const float turn = dt * kTurnRate;
    if (KeyNonzero(kKeyLeft)) {
        player.heading = player.heading - turn;
    }
    if (KeyNonzero(kKeyRight)) {
        player.heading = turn + player.heading;
    }
}

void WalkForward(PlayerState& player, LevelMap& map, const GameFlags& flags, float dt) {
    MoveBy(player.speed, dt,
           [&](float stepDt) { return TryStepForward(player, map, flags, stepDt); });
}

void WalkBackward(PlayerState& player, const LevelMap& map, float dt) {
    MoveBy(player.speed, dt, [&](float stepDt) { return TryStepBackward(player, map, stepDt); });
}

void ChooseSpeed(PlayerState& player) {
    player.speed = KeyNonzero(kKeyLeftShift) ? kRunningSpeed : kWalkingSpeed;
}
