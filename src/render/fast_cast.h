// All 120 columns of a view cast at once, bit for bit as CastColumn casts them one by one.
#pragma once

#include <array>
#include <vector>

#include "flow/level_data.h"
#include "game/player_state.h"
#include "platform/platform.h"
#include "render/ray_caster.h"
#include "render/stop_cells.h"

using ColumnHits = std::array<ColumnHit, kScreenColumns>;

// Everything a cast of the whole view reads, worked out once per frame: the stop cells of the
// map and each column's direction (one sine and one cosine per column, as CastColumn takes them).
struct ViewCast {
    StopCells cells;
    std::array<float, kScreenColumns> dirX;
    std::array<float, kScreenColumns> dirY;
    // About how many ray steps move the sample by one cell along x (along y): 10 / |dir|,
    // infinite for a ray parallel to the other axis. Only used to skip steps with a margin.
    std::array<float, kScreenColumns> stepsPerCellX;
    std::array<float, kScreenColumns> stepsPerCellY;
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

// The ways of casting a view. Each gives the same bits; they differ only in speed.
enum class CastPath {
    Portable,  // plain C++, on any processor
    Avx2,      // eight columns per 256-bit vector (x86-64 processors with AVX2 only)
};

// The columns' directions and the player's position, for a cast from `player`.
void AimColumns(const PlayerState& player, ViewCast& view);

// The stop cells of `map` in `mode`, then AimColumns.
void PrepareViewCast(const LevelMap& map, const PlayerState& player, CastMode mode, ViewCast& view);

void CastColumnsPortable(const ViewCast& view, ColumnHits& hits);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GLOOMHALL_HAS_AVX2_PATH 1
void CastColumnsAvx2(const ViewCast& view, ColumnHits& hits);
#endif

// "portable" or "avx2", for reports and test names.
const char* CastPathName(CastPath path);

// The paths this processor can run, portable first.
std::vector<CastPath> AvailableCastPaths();
// The fastest of them, decided once when first asked.
CastPath FastestCastPath();

void CastColumns(CastPath path, const ViewCast& view, ColumnHits& hits);

// The hit of a column whose march stopped at `distance` in a cell of `kind`, with `near` the
// outcome of the cell's edge test.
inline ColumnHit StoppedHit(float distance, StopKind kind, bool near) {
    return ColumnHit{distance, kind == kStopWallEdge && near, kind == kStopBreakableEdge && near,
                     kind == kStopPhantom && near};
}
