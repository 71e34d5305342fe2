// The map cell that contains a position.
#pragma once

#include <optional>

#include "flow/level_data.h"
#include "render/exact_math.h"

// Whether (cellX, cellY) is one of the map's cells.
inline bool IsMapCell(int cellX, int cellY) {
    return cellX >= 0 && cellX < kMapColumns && cellY >= 0 && cellY < kMapRows;
}

struct MapCell {
    int x;
    int y;
};

// The cell (trunc(x), trunc(y)), or none when that lies outside the map.
inline std::optional<MapCell> MapCellAt(float x, float y) {
    const MapCell cell{TruncateToInt(x), TruncateToInt(y)};
    if (!IsMapCell(cell.x, cell.y)) {
        return std::nullopt;
    }
    return cell;
}

// Index of that cell, or -1 when it lies outside the map.
inline int CellIndexAt(float x, float y) {
    const std::optional<MapCell> cell = MapCellAt(x, y);
    return cell ? cell->y * kMapColumns + cell->x : -1;
}

// The character of that cell. Outside the map counts as wall, so no step can end there.
inline char16_t CellCharacterAt(const LevelMap& map, float x, float y) {
    const int index = CellIndexAt(x, y);
    return index < 0 ? kWallCell : map[index];
}
