// What a ray makes of a cell that stops it: the stop in each cast mode, the limit of the cell's
// edge test and the flag of its hit.
#pragma once

#include "flow/cell_kinds.h"
#include "render/ray_caster.h"

inline constexpr StopKind RayStop(const CellKind& kind, CastMode mode) {
    return mode == CastMode::Title ? kind.titleRay : kind.gameRay;
}

// The limit of the edge test of a cell that stops a ray as `stop` (not kPassCell).
inline constexpr float EdgeAngleOf(StopKind stop) {
    return stop == kStopPhantom ? kAlwaysPassingEdgeAngle : kBlockEdgeAngle;
}

// The hit of a column whose march stopped at `distance` in a cell that stops it as `stop`, with
// `near` the outcome of the cell's edge test: the flag of that kind.
inline ColumnHit StoppedHit(float distance, StopKind stop, bool near) {
    return ColumnHit{distance, stop == kStopWallEdge && near, stop == kStopBreakableEdge && near,
                     stop == kStopPhantom && near};
}
