// One ray per screen column, marched through the level in fixed steps.
#pragma once

#include "flow/level_data.h"
#include "game/player_state.h"

enum class CastMode { Title, Game };

struct ColumnHit {
    float distance;  // never 0: the running distance where the ray stopped, or 30.0 off the map
    bool wallEdge;
    bool breakableEdge;
    bool phantom;
};

// One corner of the stopping cell, as seen from the player.
struct CornerSample {
    float distance;
    float cosine;  // of the angle between the ray and the direction to the corner
};

inline constexpr float kFieldOfView = 0.785398f;
inline constexpr float kRayStep = 0.1f;
inline constexpr float kDepthLimit = 30.0f;
// The limits of the edge test: a block's edge shows where the ray passes within 0.01 radians of
// one of its two nearest corners. A phantom cell's limit, 10 radians, lies above every angle an
// arc cosine gives (0 to pi): its flag is set unless both corners give NaN.
inline constexpr float kBlockEdgeAngle = 0.01f;
inline constexpr float kAlwaysPassingEdgeAngle = 10.0f;
static_assert(kAlwaysPassingEdgeAngle > 3.1415927f, "passes every angle from 0 to pi");

// The distance and edge flags of screen column `column` (0..119) seen from `player`.
ColumnHit CastColumn(const LevelMap& map, const PlayerState& player, int column, CastMode mode);
