// The map cell that contains a position.
#pragma once

#include "flow/level_data.h"
#include "render/exact_math.h"

// Index of the cell at (trunc(x), trunc(y)), or -1 when that lies outside the map.
inline int CellIndexAt(float x, float y) {
    const int cellX = TruncateToInt(x);
    const int cellY = TruncateToInt(y);
    if (cellX < 0 || cellX >= kMapColumns || cellY < 0 || cellY >= kMapRows) {
        return -1;
    }
    return cellY * kMapColumns + cellX;
}

// The character of that cell. Outside the map counts as wall, so no step can end there.
inline char16_t CellKindAt(const LevelMap& map, float x, float y) {
    const int index = CellIndexAt(x, y);
    return index < 0 ? kWallCell : map[index];
}
