// The AVX2 path: eight adjacent columns march side by side, one vector lane each, each lane at
// its own step. Every lane does the portable path's float operations in the same order and
// precision. Vector division rounds as scalar division does, and the vector float square root
// equals the square root rounded through double (a float's root is exact enough in double
// that rounding twice changes nothing; the long tests check it for every float).
#include "render/fast_cast.h"

#if defined(GLOOMHALL_HAS_AVX2_PATH)

#include <immintrin.h>

#include <optional>

#include "render/corner_edges.h"
#include "render/march_steps.h"

#define GLOOMHALL_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int kLanes = 8;
// A stop cell's row index by a shift.
static_assert(kScreenColumns % kLanes == 0, "columns split into whole vectors");

// InsideMap of fast_cast.cpp for eight lanes. The conversion gives INT_MIN for NaN and floats
// out of the int range, which lies outside.
GLOOMHALL_AVX2 __m256i InsideMap(__m256i cellX, __m256i cellY) {
    const __m256i lastX = _mm256_set1_epi32(kMapColumns - 1);
    const __m256i lastY = _mm256_set1_epi32(kMapRows - 1);
    return _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(cellX, lastX), cellX),
                            _mm256_cmpeq_epi32(_mm256_min_epu32(cellY, lastY), cellY));
}

// NextStepToLook of fast_cast.cpp for eight lanes.
GLOOMHALL_AVX2 __m256i NextStepToLook(__m256i step, __m256i inside) {
    const __m256i skip = _mm256_min_epi32(inside, _mm256_set1_epi32(kMaxMarchSteps));
    return _mm256_add_epi32(step, _mm256_add_epi32(skip, _mm256_set1_epi32(1)));
}

// The sample of eight columns at their steps (each at most 300), and the cells they lie in.
struct LaneSamples {
    __m256 distance;
    __m256 x;
    __m256 y;
    __m256i inside;  // all ones where the sample lies inside the map
    __m256i cellX;
    __m256i cellY;
    __m256i kind;  // the StopKind of the cell; 0 outside the map
};

// The march of eight columns, each lane at its own step: a lane whose march has ended keeps
// its step, the step that ended it (the last one looked at, when the depth ran out).
struct LaneMarch {
    __m256 dirX;
    __m256 dirY;
    __m256 stepsPerCellX;
    __m256 stepsPerCellY;
    __m256 skipEdgeX;
    __m256 skipEdgeY;
    __m256i step;
    __m256i marching;  // all ones in lanes still marching
};

// StepsInsideCell of fast_cast.cpp for eight lanes. Where std::min and std::max give one of two
// equal values (0 and -0) these may give the other, which converts to the same int; a NaN gives
// 0. A lane whose sample lies outside the map, where the way may be beyond the int range, ends
// its march whatever this gives.
GLOOMHALL_AVX2 __m256i StepsInsideCell(const LaneMarch& march, __m256 x, __m256 y, __m256i cellX,
                                       __m256i cellY) {
    const __m256 alongX =
        _mm256_mul_ps(_mm256_sub_ps(_mm256_add_ps(_mm256_cvtepi32_ps(cellX), march.skipEdgeX), x),
                      march.stepsPerCellX);
    const __m256 alongY =
        _mm256_mul_ps(_mm256_sub_ps(_mm256_add_ps(_mm256_cvtepi32_ps(cellY), march.skipEdgeY), y),
                      march.stepsPerCellY);
    return _mm256_cvttps_epi32(_mm256_max_ps(_mm256_min_ps(alongX, alongY), _mm256_setzero_ps()));
}

GLOOMHALL_AVX2 LaneSamples SampleLanes(const ViewCast& view, const LaneMarch& march) {
    LaneSamples samples;
    samples.distance = _mm256_i32gather_ps(kMarchDistances.data(), march.step, 4);
    samples.x = _mm256_add_ps(_mm256_mul_ps(march.dirX, samples.distance), _mm256_set1_ps(view.px));
    samples.y = _mm256_add_ps(_mm256_mul_ps(march.dirY, samples.distance), _mm256_set1_ps(view.py));
    samples.cellX = _mm256_cvttps_epi32(samples.x);
    samples.cellY = _mm256_cvttps_epi32(samples.y);
    samples.inside = InsideMap(samples.cellX, samples.cellY);
    const __m256i index =
        _mm256_add_epi32(_mm256_slli_epi32(samples.cellY, kStopCellsStrideShift), samples.cellX);
    // Reads four bytes at each cell inside the map (the padding covers the last cells).
    const int* cells = reinterpret_cast<const int*>(view.cells.data());
    samples.kind = _mm256_and_si256(
        _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), cells, index, samples.inside, 1),
        _mm256_set1_epi32(0xFF));
    return samples;
}

GLOOMHALL_AVX2 void StartLanes(const ViewCast& view, int firstColumn,
                               const std::optional<MapCell>& openStart, LaneMarch& march) {
    march.dirX = _mm256_loadu_ps(&view.dirX[firstColumn]);
    march.dirY = _mm256_loadu_ps(&view.dirY[firstColumn]);
    march.stepsPerCellX = _mm256_loadu_ps(&view.stepsPerCellX[firstColumn]);
    march.stepsPerCellY = _mm256_loadu_ps(&view.stepsPerCellY[firstColumn]);
    march.skipEdgeX = _mm256_loadu_ps(&view.skipEdgeX[firstColumn]);
    march.skipEdgeY = _mm256_loadu_ps(&view.skipEdgeY[firstColumn]);
    march.step = _mm256_set1_epi32(1);
    if (openStart) {
        const __m256i inside =
            StepsInsideCell(march, _mm256_set1_ps(view.px), _mm256_set1_ps(view.py),
                            _mm256_set1_epi32(openStart->x), _mm256_set1_epi32(openStart->y));
        const __m256i first = NextStepToLook(_mm256_setzero_si256(), inside);
        march.step = _mm256_min_epi32(first, _mm256_set1_epi32(kMaxMarchSteps));
    }
    march.marching = _mm256_set1_epi32(-1);
}

// One step of every marching lane, as MarchLanes of fast_cast.cpp takes it. Returns whether any
// lane is still marching.
GLOOMHALL_AVX2 bool AdvanceLanes(const ViewCast& view, LaneMarch& march) {
    const LaneSamples samples = SampleLanes(view, march);
    const __m256i openCell =
        _mm256_and_si256(samples.inside, _mm256_cmpeq_epi32(samples.kind, _mm256_setzero_si256()));
    const __m256i next = NextStepToLook(
        march.step, StepsInsideCell(march, samples.x, samples.y, samples.cellX, samples.cellY));
    const __m256i withinDepth = _mm256_cmpgt_epi32(_mm256_set1_epi32(kMaxMarchSteps + 1), next);
    march.marching = _mm256_and_si256(march.marching, _mm256_and_si256(openCell, withinDepth));
    march.step = _mm256_blendv_epi8(march.step, next, march.marching);
    return !_mm256_testz_si256(march.marching, march.marching);
}

GLOOMHALL_AVX2 __m256 PassesEdge(__m256 cosine, __m256 phantomLanes) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 atMostOne = _mm256_cmp_ps(cosine, one, _CMP_LE_OQ);
    const __m256 block = _mm256_and_ps(
        _mm256_cmp_ps(cosine, _mm256_set1_ps(kBlockEdgeCosine), _CMP_GT_OQ), atMostOne);
    const __m256 phantom =
        _mm256_and_ps(_mm256_cmp_ps(cosine, _mm256_set1_ps(-1.0f), _CMP_GE_OQ), atMostOne);
    return _mm256_blendv_ps(block, phantom, phantomLanes);
}

// The edge test of FindNearestCorners and PassesNearCorner for eight lanes, on all four
// corners at once; lanes that did not stop give a meaningless result. The divisions are made
// only when a lane that stopped needs them.
GLOOMHALL_AVX2 __m256 NearCorners(const ViewCast& view, const LaneSamples& ends, __m256 dirX,
                                  __m256 dirY) {
    const __m256 px = _mm256_set1_ps(view.px);
    const __m256 py = _mm256_set1_ps(view.py);
    __m256 distances[4];
    __m256 a[4];
    __m256 b[4];
    int count = 0;
    for (int tx = 0; tx <= 1; ++tx) {
        for (int ty = 0; ty <= 1; ++ty) {
            const __m256 cornerX =
                _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(tx), ends.cellX));
            const __m256 cornerY =
                _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(ty), ends.cellY));
            const __m256 vx = _mm256_sub_ps(cornerX, px);
            const __m256 vy = _mm256_sub_ps(cornerY, py);
            distances[count] =
                _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(vx, vx), _mm256_mul_ps(vy, vy)));
            a[count] = _mm256_mul_ps(vx, dirX);
            b[count] = _mm256_mul_ps(vy, dirY);
            ++count;
        }
    }
    const __m256 phantomLanes =
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(ends.kind, _mm256_set1_epi32(kStopPhantom)));
    const __m256 stoppedLanes = _mm256_castsi256_ps(_mm256_xor_si256(
        _mm256_cmpeq_epi32(ends.kind, _mm256_setzero_si256()), _mm256_set1_epi32(-1)));
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    __m256 near = _mm256_setzero_ps();
    __m256 undecided[4];
    __m256 anyUndecided = _mm256_setzero_ps();
    for (int i = 0; i < 4; ++i) {
        // As CornersAhead: count the corners that a stable sort puts ahead of corner i.
        __m256i ahead = _mm256_setzero_si256();
        for (int j = 0; j < 4; ++j) {
            if (j == i) {
                continue;
            }
            const __m256 before = j < i ? _mm256_cmp_ps(distances[i], distances[j], _CMP_NLT_UQ)
                                        : _mm256_cmp_ps(distances[j], distances[i], _CMP_LT_OQ);
            ahead = _mm256_sub_epi32(ahead, _mm256_castps_si256(before));
        }
        const __m256 nearestTwo =
            _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(2), ahead));
        // The test without dividing, as PassesNearCorner makes it.
        const __m256 sum = _mm256_add_ps(a[i], b[i]);
        const __m256 sureBound = _mm256_mul_ps(_mm256_set1_ps(kSureCosine), distances[i]);
        const __m256 sureBlock = _mm256_cmp_ps(sum, sureBound, _CMP_LT_OQ);
        const __m256 surePhantom =
            _mm256_cmp_ps(_mm256_andnot_ps(signBit, sum), sureBound, _CMP_LT_OQ);
        const __m256 sure = _mm256_blendv_ps(sureBlock, surePhantom, phantomLanes);
        near = _mm256_or_ps(near, _mm256_and_ps(nearestTwo, _mm256_and_ps(sure, phantomLanes)));
        undecided[i] = _mm256_andnot_ps(sure, nearestTwo);
        anyUndecided = _mm256_or_ps(anyUndecided, undecided[i]);
    }
    if (_mm256_testz_ps(_mm256_and_ps(anyUndecided, stoppedLanes),
                        _mm256_and_ps(anyUndecided, stoppedLanes)) != 0) {
        return near;
    }
    for (int i = 0; i < 4; ++i) {
        const __m256 cosine =
            _mm256_add_ps(_mm256_div_ps(a[i], distances[i]), _mm256_div_ps(b[i], distances[i]));
        near = _mm256_or_ps(near, _mm256_and_ps(undecided[i], PassesEdge(cosine, phantomLanes)));
    }
    return near;
}

// The hits of eight columns from the steps their marches ended at.
GLOOMHALL_AVX2 void FinishLanes(const ViewCast& view, int firstColumn, const LaneMarch& march,
                                ColumnHits& hits) {
    const LaneSamples ends = SampleLanes(view, march);
    const __m256 near = NearCorners(view, ends, march.dirX, march.dirY);
    // Inside the map in an open cell, the march ran out of depth.
    const __m256i open = _mm256_cmpeq_epi32(ends.kind, _mm256_setzero_si256());
    __m256 distance = _mm256_blendv_ps(
        ends.distance, _mm256_set1_ps(kMarchDistances[kMaxMarchSteps]), _mm256_castsi256_ps(open));
    distance =
        _mm256_blendv_ps(_mm256_set1_ps(kDepthLimit), distance, _mm256_castsi256_ps(ends.inside));
    _mm256_storeu_ps(&hits.distance[firstColumn], distance);
    // The low byte of each lane's flag, in lane order: the first four bytes of each half, then
    // the halves side by side.
    const __m256i flag = _mm256_and_si256(ends.kind, _mm256_castps_si256(near));
    const __m256i lowBytes = _mm256_shuffle_epi8(
        flag, _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8,
                               12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    const __m256i inOrder =
        _mm256_permutevar8x32_epi32(lowBytes, _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&hits.flag[firstColumn]),
                     _mm256_castsi256_si128(inOrder));
}

// Several groups of eight lanes march together, so that the processor can overlap their
// chains of dependent operations (a gather waits long for its loads).
constexpr int kGroupsTogether = 5;
static_assert(kScreenColumns % (kLanes * kGroupsTogether) == 0, "columns split into whole sets");

GLOOMHALL_AVX2 void CastGroups(const ViewCast& view, int firstColumn,
                               const std::optional<MapCell>& openStart, ColumnHits& hits) {
    LaneMarch marches[kGroupsTogether];
    bool marching[kGroupsTogether];
    for (int group = 0; group < kGroupsTogether; ++group) {
        StartLanes(view, firstColumn + group * kLanes, openStart, marches[group]);
        marching[group] = true;
    }
    for (bool any = true; any;) {
        any = false;
        for (int group = 0; group < kGroupsTogether; ++group) {
            if (marching[group]) {
                marching[group] = AdvanceLanes(view, marches[group]);
                any = any || marching[group];
            }
        }
    }
    for (int group = 0; group < kGroupsTogether; ++group) {
        FinishLanes(view, firstColumn + group * kLanes, marches[group], hits);
    }
}

}  // namespace

void CastColumnsAvx2(const ViewCast& view, ColumnHits& hits) {
    const std::optional<MapCell> openStart = OpenCellOfPlayer(view);
    for (int column = 0; column < kScreenColumns; column += kLanes * kGroupsTogether) {
        CastGroups(view, column, openStart, hits);
    }
}

#endif
