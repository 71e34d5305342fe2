// All 120 columns of a view cast at once, bit for bit as CastColumn casts them one by one.
#pragma once

#include <array>
#include <optional>

#include "flow/level_data.h"
#include "game/map_cells.h"
#include "game/player_state.h"
#include "platform/platform.h"
#include "render/cast_paths.h"
#include "render/ray_caster.h"
#include "render/stop_cells.h"

// The hits of all columns, in arrays that the row shader reads as vectors: each column's
// distance, and the stop kind whose flag its edge test set (kPassCell for none).
struct ColumnHits {
    std::array<float, kScreenColumns> distance;
    std::array<StopKind, kScreenColumns> flag;
};

// The ColumnHit of `column`.
inline ColumnHit HitOfColumn(const ColumnHits& hits, int column) {
    return StoppedHit(hits.distance[column], hits.flag[column], true);
}

// Everything a cast of the whole view reads, worked out once per frame: the stop cells of the
// map and each column's direction (the sine and cosine of its angle, as CastColumn takes them).
struct ViewCast {
    StopCells cells;
    std::array<float, kScreenColumns> dirX;
    std::array<float, kScreenColumns> dirY;
    // For skipping steps along x (along y): about how many ray steps move the sample by one
    // cell, 10 / dir, signed as the direction and very large (not infinite) for a ray parallel
    // to the other axis; and where skipping stops, as an offset from the cell's low edge.
    std::array<float, kScreenColumns> stepsPerCellX;
    std::array<float, kScreenColumns> stepsPerCellY;
    std::array<float, kScreenColumns> skipEdgeX;
    std::array<float, kScreenColumns> skipEdgeY;
    float px;
    float py;
};

// Skipping steps. The march only needs the steps whose sample lands in a new cell: the others
// lie in a cell already found open. From a sample in an open cell, the following steps that
// surely stay in that cell are skipped: the sample moves at most 0.1 * |dir| per step, and the
// rounding of the running distance, the product and the sum move it by less than 2e-4 cells
// over a whole march, well inside this margin. Each step that is taken is worked out exactly
// as CastColumn works it out, so the result does not change.
inline constexpr float kSkipMargin = 1e-3f;

// The columns' directions and the player's position, for a cast from `player`.
void AimColumns(CastPath path, const PlayerState& player, ViewCast& view);

// The stop cells of `map` in `mode`, then AimColumns.
void PrepareViewCast(CastPath path, const LevelMap& map, const PlayerState& player, CastMode mode,
                     ViewCast& view);

// The player's cell when it is an open cell of the map; none otherwise. The march may start
// past the steps that surely keep the sample in that cell: the player's position is the ray's
// point at distance 0, from which skipping holds as from any looked step.
std::optional<MapCell> OpenCellOfPlayer(const ViewCast& view);

void CastColumnsPortable(const ViewCast& view, ColumnHits& hits);
#if defined(GLOOMHALL_HAS_AVX2_PATH)
void CastColumnsAvx2(const ViewCast& view, ColumnHits& hits);
#endif
#if defined(GLOOMHALL_HAS_AVX512_PATH)
void CastColumnsAvx512(const ViewCast& view, ColumnHits& hits);
#endif

void CastColumns(CastPath path, const ViewCast& view, ColumnHits& hits);
