// Small builders shared by the view tests.
#pragma once

#include <string>

#include "flow/level_data.h"
#include "render/screen_buffer.h"

// A 30 x 30 map of floor cells with no border.
inline LevelMap OpenMap() {
    return LevelMap(kMapCells, kFloorCell);
}

inline void SetCell(LevelMap& map, int x, int y, char16_t kind) {
    map[y * kMapColumns + x] = kind;
}

inline char16_t& ScreenCell(ScreenBuffer& buffer, int column, int row) {
    return buffer[row * kScreenColumns + column];
}

// The 40 glyphs of one column, top row first.
inline std::u16string ColumnGlyphs(const ScreenBuffer& buffer, int column) {
    std::u16string glyphs;
    for (int row = 0; row < kScreenRows; ++row) {
        glyphs += buffer[row * kScreenColumns + column];
    }
    return glyphs;
}
