// The AVX-512 path's march: sixteen adjacent columns side by side, one vector lane each, as the
// AVX2 march does with eight, the lanes' yes-or-no answers kept in mask registers. Every lane
// does the portable path's float operations in the same order and precision (vector division
// and square root round as the AVX2 path's do). 120 columns are seven and a half vectors: the
// last vector's upper eight lanes neither load, march nor store.
#include "render/fast_cast.h"

#if defined(GLOOMHALL_HAS_AVX512_PATH)

// GCC 12's own AVX-512 header starts some conversions from a deliberately undefined vector, which
// its optimiser then reports as (maybe) used uninitialized in that header, failing optimised
// builds with warnings as errors; the warning is about the header, not this file's values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <optional>

#include "render/corner_edges.h"
#include "render/march_steps.h"

namespace {

constexpr int kLanes = 16;
// A stop cell's row index by a shift.

// The lanes of the vector from `firstColumn` that hold a column.
__mmask16 ColumnLanes(int firstColumn) {
    const int columns = kScreenColumns - firstColumn;
    return columns >= kLanes ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << columns) - 1u);
}

// InsideMap of fast_cast.cpp for sixteen lanes. The conversion gives INT_MIN for NaN and floats
// out of the int range, which lies outside.
GLOOMHALL_AVX512_TARGET __mmask16 InsideMap(__m512i cellX, __m512i cellY) {
    return _mm512_cmple_epu32_mask(cellX, _mm512_set1_epi32(kMapColumns - 1)) &
           _mm512_cmple_epu32_mask(cellY, _mm512_set1_epi32(kMapRows - 1));
}

// NextStepToLook of fast_cast.cpp for sixteen lanes.
GLOOMHALL_AVX512_TARGET __m512i NextStepToLook(__m512i step, __m512i inside) {
    const __m512i skip = _mm512_min_epi32(inside, _mm512_set1_epi32(kMaxMarchSteps));
    return _mm512_add_epi32(step, _mm512_add_epi32(skip, _mm512_set1_epi32(1)));
}

// The sample of sixteen columns at their steps (each at most 300), and the cells they lie in.
struct LaneSamples {
    __m512 distance;
    __m512 x;
    __m512 y;
    __mmask16 inside;  // the lanes whose sample lies inside the map
    __m512i cellX;
    __m512i cellY;
    __m512i kind;  // the StopKind of the cell; 0 outside the map
};

// The march of sixteen columns, each lane at its own step: a lane whose march has ended keeps
// its step, the step that ended it (the last one looked at, when the depth ran out).
struct LaneMarch {
    __m512 dirX;
    __m512 dirY;
    __m512 stepsPerCellX;
    __m512 stepsPerCellY;
    __m512 skipEdgeX;
    __m512 skipEdgeY;
    __m512i step;
    __mmask16 marching;  // the lanes still marching
};

// StepsInsideCell of fast_cast.cpp for sixteen lanes, as the AVX2 path's: where std::min and
// std::max give one of two equal values (0 and -0) these may give the other, which converts to
// the same int; a NaN gives 0. A lane whose sample lies outside the map ends its march whatever
// this gives.
GLOOMHALL_AVX512_TARGET __m512i StepsInsideCell(const LaneMarch& march, __m512 x, __m512 y,
                                                __m512i cellX, __m512i cellY) {
    const __m512 alongX =
        _mm512_mul_ps(_mm512_sub_ps(_mm512_add_ps(_mm512_cvtepi32_ps(cellX), march.skipEdgeX), x),
                      march.stepsPerCellX);
    const __m512 alongY =
        _mm512_mul_ps(_mm512_sub_ps(_mm512_add_ps(_mm512_cvtepi32_ps(cellY), march.skipEdgeY), y),
                      march.stepsPerCellY);
    return _mm512_cvttps_epi32(_mm512_max_ps(_mm512_min_ps(alongX, alongY), _mm512_setzero_ps()));
}

GLOOMHALL_AVX512_TARGET LaneSamples SampleLanes(const ViewCast& view, const LaneMarch& march) {
    LaneSamples samples;
    samples.distance = _mm512_i32gather_ps(march.step, kMarchDistances.data(), 4);
    samples.x = _mm512_add_ps(_mm512_mul_ps(march.dirX, samples.distance), _mm512_set1_ps(view.px));
    samples.y = _mm512_add_ps(_mm512_mul_ps(march.dirY, samples.distance), _mm512_set1_ps(view.py));
    samples.cellX = _mm512_cvttps_epi32(samples.x);
    samples.cellY = _mm512_cvttps_epi32(samples.y);
    samples.inside = InsideMap(samples.cellX, samples.cellY);
    const __m512i index =
        _mm512_add_epi32(_mm512_slli_epi32(samples.cellY, kStopCellsStrideShift), samples.cellX);
    // Reads four bytes at each cell inside the map (the padding covers the last cells).
    samples.kind =
        _mm512_and_si512(_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), samples.inside, index,
                                                     view.cells.data(), 1),
                         _mm512_set1_epi32(0xFF));
    return samples;
}

GLOOMHALL_AVX512_TARGET void StartLanes(const ViewCast& view, int firstColumn,
                                        const std::optional<MapCell>& openStart, LaneMarch& march) {
    const __mmask16 columns = ColumnLanes(firstColumn);
    march.dirX = _mm512_maskz_loadu_ps(columns, &view.dirX[firstColumn]);
    march.dirY = _mm512_maskz_loadu_ps(columns, &view.dirY[firstColumn]);
    march.stepsPerCellX = _mm512_maskz_loadu_ps(columns, &view.stepsPerCellX[firstColumn]);
    march.stepsPerCellY = _mm512_maskz_loadu_ps(columns, &view.stepsPerCellY[firstColumn]);
    march.skipEdgeX = _mm512_maskz_loadu_ps(columns, &view.skipEdgeX[firstColumn]);
    march.skipEdgeY = _mm512_maskz_loadu_ps(columns, &view.skipEdgeY[firstColumn]);
    march.step = _mm512_set1_epi32(1);
    if (openStart) {
        const __m512i inside =
            StepsInsideCell(march, _mm512_set1_ps(view.px), _mm512_set1_ps(view.py),
                            _mm512_set1_epi32(openStart->x), _mm512_set1_epi32(openStart->y));
        const __m512i first = NextStepToLook(_mm512_setzero_si512(), inside);
        march.step = _mm512_min_epi32(first, _mm512_set1_epi32(kMaxMarchSteps));
    }
    march.marching = columns;
}

// One step of every marching lane, as MarchLanes of fast_cast.cpp takes it. Returns whether any
// lane is still marching.
GLOOMHALL_AVX512_TARGET bool AdvanceLanes(const ViewCast& view, LaneMarch& march) {
    const LaneSamples samples = SampleLanes(view, march);
    const __mmask16 openCell =
        samples.inside & _mm512_cmpeq_epi32_mask(samples.kind, _mm512_setzero_si512());
    const __m512i next = NextStepToLook(
        march.step, StepsInsideCell(march, samples.x, samples.y, samples.cellX, samples.cellY));
    const __mmask16 withinDepth =
        _mm512_cmplt_epi32_mask(next, _mm512_set1_epi32(kMaxMarchSteps + 1));
    march.marching = march.marching & openCell & withinDepth;
    march.step = _mm512_mask_blend_epi32(march.marching, march.step, next);
    return march.marching != 0;
}

GLOOMHALL_AVX512_TARGET __mmask16 PassesEdge(__m512 cosine, __mmask16 phantomLanes) {
    const __mmask16 atMostOne = _mm512_cmp_ps_mask(cosine, _mm512_set1_ps(1.0f), _CMP_LE_OQ);
    const __mmask16 block =
        _mm512_cmp_ps_mask(cosine, _mm512_set1_ps(kBlockEdgeCosine), _CMP_GT_OQ) & atMostOne;
    const __mmask16 phantom =
        _mm512_cmp_ps_mask(cosine, _mm512_set1_ps(-1.0f), _CMP_GE_OQ) & atMostOne;
    return (block & ~phantomLanes) | (phantom & phantomLanes);
}

// The edge test of FindNearestCorners and PassesNearCorner for sixteen lanes, on all four
// corners at once; lanes that did not stop give a meaningless result. The divisions are made
// only when a lane that stopped needs them.
GLOOMHALL_AVX512_TARGET __mmask16 NearCorners(const ViewCast& view, const LaneSamples& ends,
                                              __m512 dirX, __m512 dirY) {
    const __m512 px = _mm512_set1_ps(view.px);
    const __m512 py = _mm512_set1_ps(view.py);
    __m512 distances[4];
    __m512 a[4];
    __m512 b[4];
    int count = 0;
    for (int tx = 0; tx <= 1; ++tx) {
        for (int ty = 0; ty <= 1; ++ty) {
            const __m512 cornerX =
                _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(tx), ends.cellX));
            const __m512 cornerY =
                _mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(ty), ends.cellY));
            const __m512 vx = _mm512_sub_ps(cornerX, px);
            const __m512 vy = _mm512_sub_ps(cornerY, py);
            distances[count] =
                _mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(vx, vx), _mm512_mul_ps(vy, vy)));
            a[count] = _mm512_mul_ps(vx, dirX);
            b[count] = _mm512_mul_ps(vy, dirY);
            ++count;
        }
    }
    const __mmask16 phantomLanes =
        _mm512_cmpeq_epi32_mask(ends.kind, _mm512_set1_epi32(kStopPhantom));
    const __mmask16 stoppedLanes = _mm512_cmpneq_epi32_mask(ends.kind, _mm512_setzero_si512());
    const __m512 signBit = _mm512_set1_ps(-0.0f);
    __mmask16 near = 0;
    __mmask16 undecided[4];
    __mmask16 anyUndecided = 0;
    for (int i = 0; i < 4; ++i) {
        // As CornersAhead: count the corners that a stable sort puts ahead of corner i.
        __m512i ahead = _mm512_setzero_si512();
        for (int j = 0; j < 4; ++j) {
            if (j == i) {
                continue;
            }
            const __mmask16 before =
                j < i ? _mm512_cmp_ps_mask(distances[i], distances[j], _CMP_NLT_UQ)
                      : _mm512_cmp_ps_mask(distances[j], distances[i], _CMP_LT_OQ);
            ahead = _mm512_mask_add_epi32(ahead, before, ahead, _mm512_set1_epi32(1));
        }
        const __mmask16 nearestTwo = _mm512_cmplt_epi32_mask(ahead, _mm512_set1_epi32(2));
        // The test without dividing, as PassesNearCorner makes it.
        const __m512 sum = _mm512_add_ps(a[i], b[i]);
        const __m512 sureBound = _mm512_mul_ps(_mm512_set1_ps(kSureCosine), distances[i]);
        const __mmask16 sureBlock = _mm512_cmp_ps_mask(sum, sureBound, _CMP_LT_OQ);
        const __mmask16 surePhantom =
            _mm512_cmp_ps_mask(_mm512_andnot_ps(signBit, sum), sureBound, _CMP_LT_OQ);
        const __mmask16 sure = (sureBlock & ~phantomLanes) | (surePhantom & phantomLanes);
        near |= nearestTwo & sure & phantomLanes;
        undecided[i] = nearestTwo & ~sure;
        anyUndecided |= undecided[i];
    }
    if ((anyUndecided & stoppedLanes) == 0) {
        return near;
    }
    for (int i = 0; i < 4; ++i) {
        const __m512 cosine =
            _mm512_add_ps(_mm512_div_ps(a[i], distances[i]), _mm512_div_ps(b[i], distances[i]));
        near = _kor_mask16(near, _kand_mask16(undecided[i], PassesEdge(cosine, phantomLanes)));
    }
    return near;
}

// The hits of the vector's columns from the steps their marches ended at.
GLOOMHALL_AVX512_TARGET void FinishLanes(const ViewCast& view, int firstColumn,
                                         const LaneMarch& march, ColumnHits& hits) {
    const __mmask16 columns = ColumnLanes(firstColumn);
    const LaneSamples ends = SampleLanes(view, march);
    const __mmask16 near = NearCorners(view, ends, march.dirX, march.dirY);
    // Inside the map in an open cell, the march ran out of depth.
    const __mmask16 open = _mm512_cmpeq_epi32_mask(ends.kind, _mm512_setzero_si512());
    __m512 distance =
        _mm512_mask_blend_ps(open, ends.distance, _mm512_set1_ps(kMarchDistances[kMaxMarchSteps]));
    distance = _mm512_mask_blend_ps(ends.inside, _mm512_set1_ps(kDepthLimit), distance);
    _mm512_mask_storeu_ps(&hits.distance[firstColumn], columns, distance);
    // Each lane's flag is its low byte.
    const __m512i flag = _mm512_maskz_mov_epi32(near, ends.kind);
    _mm512_mask_cvtepi32_storeu_epi8(&hits.flag[firstColumn], columns, flag);
}

// All vectors march together, so that the processor can overlap their chains of dependent
// operations (a gather waits long for its loads); sets of two or four vectors were slower.
constexpr int kVectors = (kScreenColumns + kLanes - 1) / kLanes;

GLOOMHALL_AVX512_TARGET void MarchAllColumns(const ViewCast& view, ColumnHits& hits) {
    const std::optional<MapCell> openStart = OpenCellOfPlayer(view);
    LaneMarch marches[kVectors];
    bool marching[kVectors];
    for (int vector = 0; vector < kVectors; ++vector) {
        StartLanes(view, vector * kLanes, openStart, marches[vector]);
        marching[vector] = true;
    }
    for (bool any = true; any;) {
        any = false;
        for (int vector = 0; vector < kVectors; ++vector) {
            if (marching[vector]) {
                marching[vector] = AdvanceLanes(view, marches[vector]);
                any = any || marching[vector];
            }
        }
    }
    for (int vector = 0; vector < kVectors; ++vector) {
        FinishLanes(view, vector * kLanes, marches[vector], hits);
    }
}

}  // namespace

void CastColumnsAvx512(const ViewCast& view, ColumnHits& hits) {
    MarchAllColumns(view, hits);
}

#endif
