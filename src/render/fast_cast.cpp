#include "render/fast_cast.h"

#include <algorithm>
#include <cmath>

#include "render/corner_edges.h"
#include "render/exact_math.h"
#include "render/lane_sine_cosine.h"
#include "render/march_steps.h"

namespace {

constexpr float kStepsPerCell = 1.0f / kRayStep;
// At most this in place of up to infinite: products with it stay well within the int range, and
// along an axis the ray does not move (or hardly), a gap of 3e-4 cells is still worth all steps.
constexpr float kMostStepsPerCell = 1e6f;

// (i / 120) * 0.785398 of each column i, rounded at each operation as CastColumn rounds it
// (the compiler's float arithmetic rounds exactly as the processor's does).
constexpr std::array<float, kScreenColumns> kColumnOffsets = [] {
    std::array<float, kScreenColumns> offsets{};
    for (int column = 0; column < kScreenColumns; ++column) {
        offsets[column] =
            (static_cast<float>(column) / static_cast<float>(kScreenColumns)) * kFieldOfView;
    }
    return offsets;
}();

// 10 / direction, signed, at most kMostStepsPerCell in magnitude (NaN stays NaN).
GLOOMHALL_INLINE_IN_EACH_PATH float StepsPerCell(float direction) {
    const float steps = kStepsPerCell / direction;
    const float atMost = steps < kMostStepsPerCell ? steps : kMostStepsPerCell;
    return atMost > -kMostStepsPerCell ? atMost : -kMostStepsPerCell;
}

// Where skipping stops, from the cell's low edge: the margin short of the edge ahead, which is
// 1 for a ray toward higher coordinates and 0 for one toward lower ones. (In cell 0, which
// reaches down to -1 because samples truncate toward zero, that skips fewer steps than it
// could, never more.)
GLOOMHALL_INLINE_IN_EACH_PATH float SkipEdge(float direction) {
    constexpr float kHalfCell = 0.5f;
    return kHalfCell + std::copysign(kHalfCell - kSkipMargin, direction);
}

// A sample in cell (cellX, cellY) lies inside the map exactly when both truncate into 0..29:
// below -1 or at 30 and above they do not, and from -1 to 0 they truncate to 0.
inline bool InsideMap(int cellX, int cellY) {
    return (static_cast<unsigned>(cellX) < kMapColumns) & (static_cast<unsigned>(cellY) < kMapRows);
}

// Samples lie within the depth limit of the player, so from a player near the map facing a
// defined direction every sample converts to int. From anywhere else every column's first sample
// (NaN, or 0.9 cells or more past -1 or 30) truncates outside the map, where CastColumn stops
// with 30.0.
inline bool SamplesConvert(const ViewCast& view) {
    constexpr float kLow = -2.0f;
    constexpr float kHighX = static_cast<float>(kMapColumns) + 1.0f;
    constexpr float kHighY = static_cast<float>(kMapRows) + 1.0f;
    const bool nearMap = view.px > kLow && view.px < kHighX && view.py > kLow && view.py < kHighY;
    return nearMap && std::isfinite(view.dirX[0]);  // one NaN direction means a NaN heading
}

// How many of the following steps surely keep the sample (x, y) of `column` in its cell (0 for
// none): the way to the nearer skip edge, in steps, at most about 3.3e7. The smaller way is taken
// before the conversion to int, which truncates and so keeps the order: the same as converting
// each way and taking the smaller.
inline int StepsInsideCell(const ViewCast& view, int column, float x, float y, int cellX,
                           int cellY) {
    const float alongX =
        ((static_cast<float>(cellX) + view.skipEdgeX[column]) - x) * view.stepsPerCellX[column];
    const float alongY =
        ((static_cast<float>(cellY) + view.skipEdgeY[column]) - y) * view.stepsPerCellY[column];
    return static_cast<int>(std::max(0.0f, std::min(alongX, alongY)));  // NaN would give 0
}

// The next step worth looking at after `step`, given the steps that surely stay in the cell.
inline int NextStepToLook(int step, int inside) {
    return step + 1 + std::min(inside, kMaxMarchSteps);
}

// The first step worth looking at from the player's own open cell (see OpenCellOfPlayer).
inline int FirstStepToLook(const ViewCast& view, int column, MapCell start) {
    const int inside = StepsInsideCell(view, column, view.px, view.py, start.x, start.y);
    return std::min(NextStepToLook(0, inside), kMaxMarchSteps);
}

// A group of columns march side by side, so that the processor can overlap their chains of
// dependent operations; each column on its own would mostly wait for the one before. Every lane
// works out a step in every round, without branches, which way they go being hard to predict,
// and a lane whose march has ended keeps its step: the step that ended it (the last one looked
// at, when the depth ran out). A round's arithmetic goes over all lanes in loops apart from the
// two table lookups; twelve lanes are enough for compilers to do those loops in vectors (a
// loop of eight or fewer they unroll into scalar code).
constexpr int kPortableLanes = 12;
static_assert(kScreenColumns % kPortableLanes == 0, "columns split into whole groups");

// The samples of a group's lanes at their steps: the cells they lie in, and how many following
// steps surely keep each in its cell.
struct LaneSamples {
    float distance[kPortableLanes];
    int cellX[kPortableLanes];
    int cellY[kPortableLanes];
    int inside[kPortableLanes];
    int open[kPortableLanes];
};

// Kept apart: Clang vectorises this loop only where it stands alone (inlined into the march, its
// loads are shared across rounds and the loop is left scalar), and in WebAssembly the scalar
// conversions to int cost a range check each.
[[gnu::noinline]] void SampleLanes(const ViewCast& view, int firstColumn, LaneSamples& samples) {
    for (int lane = 0; lane < kPortableLanes; ++lane) {
        const int column = firstColumn + lane;
        const float x = view.dirX[column] * samples.distance[lane] + view.px;
        const float y = view.dirY[column] * samples.distance[lane] + view.py;
        samples.cellX[lane] = static_cast<int>(x);
        samples.cellY[lane] = static_cast<int>(y);
        samples.inside[lane] =
            StepsInsideCell(view, column, x, y, samples.cellX[lane], samples.cellY[lane]);
    }
}

void MarchLanes(const ViewCast& view, int firstColumn, const std::optional<MapCell>& openStart,
                int* steps) {
    int marching[kPortableLanes];
    for (int lane = 0; lane < kPortableLanes; ++lane) {
        steps[lane] = openStart ? FirstStepToLook(view, firstColumn + lane, *openStart) : 1;
        marching[lane] = 1;
    }
    LaneSamples samples;
    for (bool any = true; any;) {
        for (int lane = 0; lane < kPortableLanes; ++lane) {
            samples.distance[lane] = kMarchDistances[steps[lane]];
        }
        SampleLanes(view, firstColumn, samples);
        for (int lane = 0; lane < kPortableLanes; ++lane) {
            const int cellX = samples.cellX[lane];
            const int cellY = samples.cellY[lane];
            const bool inside = InsideMap(cellX, cellY);
            const int index = inside ? StopCellIndex(cellX, cellY) : 0;
            samples.open[lane] = inside & (view.cells[index] == kPassCell);
        }
        any = false;
        for (int lane = 0; lane < kPortableLanes; ++lane) {
            const int next = NextStepToLook(steps[lane], samples.inside[lane]);
            const int goesOn = marching[lane] & samples.open[lane] & (next <= kMaxMarchSteps);
            steps[lane] = goesOn ? next : steps[lane];
            marching[lane] = goesOn;
            any |= goesOn != 0;
        }
    }
}

// The hits from the steps the marches ended at, left to right; neighbouring columns often stop
// in the same cell and share its nearest corners.
void ResolveHits(const ViewCast& view, const int* steps, ColumnHits& hits) {
    NearestCorners corners{};
    int cornersOfIndex = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
        const float distance = kMarchDistances[steps[column]];
        const int cellX = static_cast<int>(view.dirX[column] * distance + view.px);
        const int cellY = static_cast<int>(view.dirY[column] * distance + view.py);
        hits.flag[column] = kPassCell;
        if (!InsideMap(cellX, cellY)) {
            hits.distance[column] = kDepthLimit;
            continue;
        }
        const auto kind = static_cast<StopKind>(view.cells[StopCellIndex(cellX, cellY)]);
        if (kind == kPassCell) {  // the march ran out of depth
            hits.distance[column] = kMarchDistances[kMaxMarchSteps];
            continue;
        }
        const int index = StopCellIndex(cellX, cellY);
        if (index != cornersOfIndex) {
            corners = FindNearestCorners(cellX, cellY, view.px, view.py);
            cornersOfIndex = index;
        }
        const bool near = PassesNearCorner(corners, view.dirX[column], view.dirY[column], kind);
        hits.distance[column] = distance;
        hits.flag[column] = near ? kind : kPassCell;
    }
}

// Loops which compilers vectorise, compiled for each path.
GLOOMHALL_INLINE_IN_EACH_PATH void PrepareSkips(ViewCast& view) {
    for (int column = 0; column < kScreenColumns; ++column) {
        view.stepsPerCellX[column] = StepsPerCell(view.dirX[column]);
        view.stepsPerCellY[column] = StepsPerCell(view.dirY[column]);
    }
    for (int column = 0; column < kScreenColumns; ++column) {
        view.skipEdgeX[column] = SkipEdge(view.dirX[column]);
        view.skipEdgeY[column] = SkipEdge(view.dirY[column]);
    }
}

#if defined(GLOOMHALL_HAS_AVX2_PATH)
__attribute__((target("avx2"))) void PrepareSkipsAvx2(ViewCast& view) {
    PrepareSkips(view);
}
#endif
#if defined(GLOOMHALL_HAS_AVX512_PATH)
GLOOMHALL_AVX512_TARGET void PrepareSkipsAvx512(ViewCast& view) {
    PrepareSkips(view);
}
#endif

void PrepareSkipsOn(CastPath path, ViewCast& view) {
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    if (path == CastPath::Avx512) {
        PrepareSkipsAvx512(view);
        return;
    }
#endif
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    if (path == CastPath::Avx2) {
        PrepareSkipsAvx2(view);
        return;
    }
#endif
    (void)path;
    PrepareSkips(view);
}

}  // namespace

void AimColumns(CastPath path, const PlayerState& player, ViewCast& view) {
    // The angle of each column in CastColumn's order of operations.
    const float leftEdge = player.heading - kFieldOfView / 2.0f;
    std::array<float, kScreenColumns> angles;
    for (int column = 0; column < kScreenColumns; ++column) {
        angles[column] = kColumnOffsets[column] + leftEdge;
    }
    LaneSineCosine(path, angles.data(), kScreenColumns, view.dirX.data(), view.dirY.data());
    PrepareSkipsOn(path, view);
    view.px = player.x;
    view.py = player.y;
}

void PrepareViewCast(CastPath path, const LevelMap& map, const PlayerState& player, CastMode mode,
                     ViewCast& view) {
    BuildStopCells(path, map, mode, view.cells);
    AimColumns(path, player, view);
}

std::optional<MapCell> OpenCellOfPlayer(const ViewCast& view) {
    const std::optional<MapCell> cell = MapCellAt(view.px, view.py);
    if (!cell || view.cells[StopCellIndex(cell->x, cell->y)] != kPassCell) {
        return std::nullopt;
    }
    return cell;
}

void CastColumnsPortable(const ViewCast& view, ColumnHits& hits) {
    if (!SamplesConvert(view)) {
        hits.distance.fill(kDepthLimit);
        hits.flag.fill(kPassCell);
        return;
    }
    const std::optional<MapCell> openStart = OpenCellOfPlayer(view);
    int steps[kScreenColumns];
    for (int column = 0; column < kScreenColumns; column += kPortableLanes) {
        MarchLanes(view, column, openStart, &steps[column]);
    }
    ResolveHits(view, steps, hits);
}

void CastColumns(CastPath path, const ViewCast& view, ColumnHits& hits) {
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    if (path == CastPath::Avx512) {
        CastColumnsAvx512(view, hits);
        return;
    }
#endif
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    if (path == CastPath::Avx2) {
        CastColumnsAvx2(view, hits);
        return;
    }
#endif
    // Builds without a vector path never offer one (AvailableCastPaths): only Portable is here.
    (void)path;
    CastColumnsPortable(view, hits);
}
