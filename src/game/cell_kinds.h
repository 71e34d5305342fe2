// What each kind of map cell does: to a ray in each cast mode, to a step, and to a shot. Any
// character not listed acts as floor.
#pragma once

#include <cstdint>

#include "flow/level_data.h"
#include "render/ray_caster.h"

// What a cell does to a ray: lets it pass (0), or stops it, naming the flag its edge test sets.
enum StopKind : std::uint8_t {
    kPassCell = 0,
    kStopWallEdge = 1,
    kStopBreakableEdge = 2,
    kStopPhantom = 3,
};

struct CellKind {
    char16_t cell;
    StopKind titleRay;  // on the title screen
    StopKind gameRay;   // in the game
    bool blocksStep;    // a step into it is taken back
    bool opensToShot;   // entered while SPACE was pressed, it becomes floor
};

inline constexpr CellKind kCellKinds[] = {
    {kWallCell, kStopWallEdge, kStopWallEdge, true, false},
    {kBreakableCell, kStopWallEdge, kStopBreakableEdge, true, true},
    {kPhantomCell, kPassCell, kStopPhantom, false, false},
    {kFloorCell, kPassCell, kPassCell, false, false},
};

inline constexpr CellKind KindOfCell(char16_t cell) {
    for (const CellKind& kind : kCellKinds) {
        if (kind.cell == cell) {
            return kind;
        }
    }
    return CellKind{cell, kPassCell, kPassCell, false, false};
}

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
