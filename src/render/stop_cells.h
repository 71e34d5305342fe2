// What each map cell does to a ray in one cast mode, as one byte per cell.
#pragma once

#include <array>
#include <cstdint>

#include "flow/level_data.h"
#include "render/cast_paths.h"
#include "render/ray_caster.h"
#include "render/ray_stops.h"

// The map's rows at a stride of 32 bytes, so that a cell's index is a shift and an add; the two
// bytes after each row, and three after the last, let a vector gather read four bytes at any
// cell. Cell (x, y) is at index StopCellIndex(x, y).
inline constexpr int kStopCellsStrideShift = 5;
inline constexpr int kStopCellsStride = 1 << kStopCellsStrideShift;
inline constexpr int kStopCellsPadding = 3;
using StopCells = std::array<std::uint8_t, kMapRows * kStopCellsStride + kStopCellsPadding>;

inline int StopCellIndex(int cellX, int cellY) {
    return cellY * kStopCellsStride + cellX;
}

// Built anew for every frame from the map as it is then, so a block shot down in this frame is
// already open. A branch-free loop over 900 cells, which compilers vectorise for `path`.
void BuildStopCells(CastPath path, const LevelMap& map, CastMode mode, StopCells& cells);

#if defined(GLOOMHALL_HAS_AVX2_PATH)
void BuildStopCellsAvx2(const LevelMap& map, CastMode mode, StopCells& cells);
#endif
#if defined(GLOOMHALL_HAS_AVX512_PATH)
void BuildStopCellsAvx512(const LevelMap& map, CastMode mode, StopCells& cells);
#endif
