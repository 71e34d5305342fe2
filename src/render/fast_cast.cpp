#include "render/fast_cast.h"

#include <cmath>

#include "render/corner_edges.h"
#include "render/exact_math.h"
#include "render/lane_sine_cosine.h"
#include "render/march_steps.h"

namespace {

constexpr float kMapWidth = static_cast<float>(kMapColumns);
constexpr float kMapHeight = static_cast<float>(kMapRows);
constexpr float kStepsPerCell = 1.0f / kRayStep;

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

// A sample truncates into 0..29 exactly when it lies in (-1, 30): below, it truncates to a
// negative number; at or above 30, to 30 or more; NaN and far values fail both tests, as their
// truncation (INT_MIN) fails the literal's unsigned test.
inline bool InsideMap(float x, float y) {
    return x > -1.0f && x < kMapWidth && y > -1.0f && y < kMapHeight;
}

// How many of the following steps surely leave the sample in its cell along one axis (NaN or
// not above 0 for none). Cell 0 reaches from -1 to 1, since samples truncate toward zero.
// Written with selects rather than branches: which way they go is hard to predict.
inline float StepsInsideCell(float position, int cell, float direction, float stepsPerCell) {
    const float lowEdge = cell >= 1 ? static_cast<float>(cell) : -1.0f;
    const float highEdge = static_cast<float>(cell + 1);
    const float edge = direction < 0.0f ? lowEdge : highEdge;
    return (std::fabs(edge - position) - kSkipMargin) * stepsPerCell;
}

// The next step worth looking at after `step`, given the steps that stay along each axis.
inline int NextStepToLook(int step, float insideX, float insideY) {
    const bool skipping = (insideX > 0.0f) & (insideY > 0.0f);
    float skip = insideX < insideY ? insideX : insideY;
    skip = skip < static_cast<float>(kMaxMarchSteps) ? skip : static_cast<float>(kMaxMarchSteps);
    return step + 1 + static_cast<int>(skipping ? skip : 0.0f);
}

// Where a column's march ended.
struct MarchEnd {
    int step;  // the step that ended it; 300 when the depth ran out
    int cellX;
    int cellY;
    StopKind kind;  // of the stopping cell; kPassCell when the ray did not stop
    bool leftMap;
};

// One looked-at step of a column's march: true when the march ended there, with its end;
// otherwise `step` moves on to the next step worth looking at.
inline bool LookAtStep(const ViewCast& view, int column, int& step, MarchEnd& end) {
    if (step > kMaxMarchSteps) {
        end = MarchEnd{kMaxMarchSteps, 0, 0, kPassCell, false};
        return true;
    }
    const float dirX = view.dirX[column];
    const float dirY = view.dirY[column];
    const float distance = kMarchDistances[step];
    const float x = dirX * distance + view.px;
    const float y = dirY * distance + view.py;
    if (!InsideMap(x, y)) {
        end = MarchEnd{step, 0, 0, kPassCell, true};
        return true;
    }
    const int cellX = static_cast<int>(x);
    const int cellY = static_cast<int>(y);
    const auto kind = static_cast<StopKind>(view.cells[cellY * kMapColumns + cellX]);
    if (kind != kPassCell) {
        end = MarchEnd{step, cellX, cellY, kind, false};
        return true;
    }
    step = NextStepToLook(step, StepsInsideCell(x, cellX, dirX, view.stepsPerCellX[column]),
                          StepsInsideCell(y, cellY, dirY, view.stepsPerCellY[column]));
    return false;
}

// A few columns march side by side, so that the processor can overlap their chains of
// dependent operations; each column on its own would mostly wait for the one before.
constexpr int kPortableLanes = 8;
static_assert(kScreenColumns % kPortableLanes == 0, "columns split into whole groups");

void MarchLanes(const ViewCast& view, int firstColumn, MarchEnd* ends) {
    int steps[kPortableLanes];
    bool marching[kPortableLanes];
    for (int lane = 0; lane < kPortableLanes; ++lane) {
        steps[lane] = 1;
        marching[lane] = true;
    }
    for (int remaining = kPortableLanes; remaining > 0;) {
        for (int lane = 0; lane < kPortableLanes; ++lane) {
            const int column = firstColumn + lane;
            if (marching[lane] && LookAtStep(view, column, steps[lane], ends[column])) {
                marching[lane] = false;
                --remaining;
            }
        }
    }
}

// The hits from the ends, left to right; neighbouring columns often stop in the same cell and
// share its nearest corners.
void ResolveHits(const ViewCast& view, const MarchEnd* ends, ColumnHits& hits) {
    NearestCorners corners{};
    int cornersOfIndex = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
        const MarchEnd& end = ends[column];
        if (end.leftMap) {
            hits[column] = ColumnHit{kDepthLimit, false, false, false};
            continue;
        }
        if (end.kind == kPassCell) {
            hits[column] = ColumnHit{kMarchDistances[kMaxMarchSteps], false, false, false};
            continue;
        }
        const int index = end.cellY * kMapColumns + end.cellX;
        if (index != cornersOfIndex) {
            corners = FindNearestCorners(end.cellX, end.cellY, view.px, view.py);
            cornersOfIndex = index;
        }
        const bool near = PassesNearCorner(corners, view.dirX[column], view.dirY[column], end.kind);
        hits[column] = StoppedHit(kMarchDistances[end.step], end.kind, near);
    }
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
    for (int column = 0; column < kScreenColumns; ++column) {
        view.stepsPerCellX[column] = kStepsPerCell / std::fabs(view.dirX[column]);
        view.stepsPerCellY[column] = kStepsPerCell / std::fabs(view.dirY[column]);
    }
    view.px = player.x;
    view.py = player.y;
}

void PrepareViewCast(CastPath path, const LevelMap& map, const PlayerState& player, CastMode mode,
                     ViewCast& view) {
    BuildStopCells(path, map, mode, view.cells);
    AimColumns(path, player, view);
}

void CastColumnsPortable(const ViewCast& view, ColumnHits& hits) {
    MarchEnd ends[kScreenColumns];
    for (int column = 0; column < kScreenColumns; column += kPortableLanes) {
        MarchLanes(view, column, ends);
    }
    ResolveHits(view, ends, hits);
}

void CastColumns(CastPath path, const ViewCast& view, ColumnHits& hits) {
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    if (path == CastPath::Avx2) {
        CastColumnsAvx2(view, hits);
        return;
    }
#endif
    // Builds without the AVX2 path never offer it (AvailableCastPaths), so only Portable is here.
    (void)path;
    CastColumnsPortable(view, hits);
}
