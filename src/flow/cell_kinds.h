// What each kind of map cell does: to a ray in each cast mode, to a step, and to a shot. Any
// character not listed acts as floor. The data of the level's cells; what a ray makes of a stop
// is the renderer's (render/ray_stops.h).
#pragma once

#include <cstdint>

#include "flow/level_data.h"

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
