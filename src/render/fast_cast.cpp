#include "render/fast_cast.h"

#include <cmath>

#include "render/corner_edges.h"
#include "render/exact_math.h"
#include "render/march_steps.h"

namespace {

constexpr float kMapWidth = static_cast<float>(kMapColumns);
constexpr float kMapHeight = static_cast<float>(kMapRows);
constexpr float kStepsPerCell = 1.0f / kRayStep;

// A sample truncates into 0..29 exactly when it lies in (-1, 30): below, it truncates to a
// negative number; at or above 30, to 30 or more; NaN and far values fail both tests, as their
// truncation (INT_MIN) fails the literal's unsigned test.
inline bool InsideMap(float x, float y) {
    return x > -1.0f && x < kMapWidth && y > -1.0f && y < kMapHeight;
}

// How many of the following steps surely leave the sample in its cell along one axis (NaN or
// not above 0 for none). Cell 0 reaches from -1 to 1, since samples truncate toward zero.
inline float StepsInsideCell(float position, int cell, float direction, float stepsPerCell) {
    const float edge = direction < 0.0f ? (cell >= 1 ? static_cast<float>(cell) : -1.0f)
                                        : static_cast<float>(cell + 1);
    return (std::fabs(edge - position) - kSkipMargin) * stepsPerCell;
}

// The next step worth looking at after `step`, given the steps that stay along each axis.
inline int NextStepToLook(int step, float insideX, float insideY) {
    if (!(insideX > 0.0f && insideY > 0.0f)) {
        return step + 1;
    }
    float skip = insideX < insideY ? insideX : insideY;
    skip = skip < static_cast<float>(kMaxMarchSteps) ? skip : static_cast<float>(kMaxMarchSteps);
    return step + 1 + static_cast<int>(skip);
}

ColumnHit CastOneColumn(const ViewCast& view, int column) {
    const float dirX = view.dirX[column];
    const float dirY = view.dirY[column];
    int step = 1;
    while (step <= kMaxMarchSteps) {
        const float distance = kMarchDistances[step];
        const float x = dirX * distance + view.px;
        const float y = dirY * distance + view.py;
        if (!InsideMap(x, y)) {
            return ColumnHit{kDepthLimit, false, false, false};
        }
        const int cellX = static_cast<int>(x);
        const int cellY = static_cast<int>(y);
        const auto kind = static_cast<StopKind>(view.cells[cellY * kMapColumns + cellX]);
        if (kind != kPassCell) {
            const bool near =
                PassesNearCornerFast(cellX, cellY, view.px, view.py, dirX, dirY, kind);
            return StoppedHit(distance, kind, near);
        }
        step = NextStepToLook(step, StepsInsideCell(x, cellX, dirX, view.stepsPerCellX[column]),
                              StepsInsideCell(y, cellY, dirY, view.stepsPerCellY[column]));
    }
    return ColumnHit{kMarchDistances[kMaxMarchSteps], false, false, false};
}

bool ProcessorHasAvx2() {
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

void PrepareViewCast(const LevelMap& map, const PlayerState& player, CastMode mode,
                     ViewCast& view) {
    BuildStopCells(map, mode, view.cells);
    // The angle of each column in CastColumn's order of operations.
    const float leftEdge = player.heading - kFieldOfView / 2.0f;
    for (int column = 0; column < kScreenColumns; ++column) {
        const float fromLeftEdge =
            (static_cast<float>(column) / static_cast<float>(kScreenColumns)) * kFieldOfView;
        const float angle = fromLeftEdge + leftEdge;
        view.dirX[column] = Sine(angle);
        view.dirY[column] = Cosine(angle);
        view.stepsPerCellX[column] = kStepsPerCell / std::fabs(view.dirX[column]);
        view.stepsPerCellY[column] = kStepsPerCell / std::fabs(view.dirY[column]);
    }
    view.px = player.x;
    view.py = player.y;
}

void CastColumnsPortable(const ViewCast& view, ColumnHits& hits) {
    for (int column = 0; column < kScreenColumns; ++column) {
        hits[column] = CastOneColumn(view, column);
    }
}

const char* CastPathName(CastPath path) {
    return path == CastPath::Avx2 ? "avx2" : "portable";
}

std::vector<CastPath> AvailableCastPaths() {
    std::vector<CastPath> paths{CastPath::Portable};
    if (ProcessorHasAvx2()) {
        paths.push_back(CastPath::Avx2);
    }
    return paths;
}

CastPath FastestCastPath() {
    static const CastPath fastest = AvailableCastPaths().back();
    return fastest;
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
