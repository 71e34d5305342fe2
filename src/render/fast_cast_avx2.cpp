// The AVX2 path: eight adjacent columns march side by side, one vector lane each, each lane at
// its own step. Every lane does the portable path's float operations in the same order and
// precision. Vector division rounds as scalar division does, and the vector float square root
// equals the square root rounded through double (a float's root is exact enough in double
// that rounding twice changes nothing; the long tests check it for every float).
#include "render/fast_cast.h"

#if defined(GLOOMHALL_HAS_AVX2_PATH)

#include <immintrin.h>

#include "render/corner_edges.h"
#include "render/march_steps.h"

#define GLOOMHALL_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int kLanes = 8;
static_assert(kScreenColumns % kLanes == 0, "columns split into whole vectors");

// Where the march of eight columns ended, one lane per column.
struct LaneEnds {
    __m256i step;   // the step that ended it, or 300 when the depth ran out
    __m256i cellX;  // the stopping cell, where it stopped
    __m256i cellY;
    __m256i kind;     // the StopKind of the stopping cell; 0 when it did not stop
    __m256i leftMap;  // all ones where the ray left the map
};

GLOOMHALL_AVX2 __m256i InsideMap(__m256 x, __m256 y) {
    const __m256 low = _mm256_set1_ps(-1.0f);
    const __m256 width = _mm256_set1_ps(static_cast<float>(kMapColumns));
    const __m256 height = _mm256_set1_ps(static_cast<float>(kMapRows));
    const __m256 insideX =
        _mm256_and_ps(_mm256_cmp_ps(x, low, _CMP_GT_OQ), _mm256_cmp_ps(x, width, _CMP_LT_OQ));
    const __m256 insideY =
        _mm256_and_ps(_mm256_cmp_ps(y, low, _CMP_GT_OQ), _mm256_cmp_ps(y, height, _CMP_LT_OQ));
    return _mm256_castps_si256(_mm256_and_ps(insideX, insideY));
}

// StepsInsideCell of fast_cast.cpp for eight lanes.
GLOOMHALL_AVX2 __m256 StepsInsideCell(__m256 position, __m256i cell, __m256 direction,
                                      __m256 stepsPerCell) {
    const __m256 backward = _mm256_cmp_ps(direction, _mm256_setzero_ps(), _CMP_LT_OQ);
    const __m256 lowEdge =
        _mm256_blendv_ps(_mm256_set1_ps(-1.0f), _mm256_cvtepi32_ps(cell),
                         _mm256_castsi256_ps(_mm256_cmpgt_epi32(cell, _mm256_setzero_si256())));
    const __m256 highEdge = _mm256_cvtepi32_ps(_mm256_add_epi32(cell, _mm256_set1_epi32(1)));
    const __m256 edge = _mm256_blendv_ps(highEdge, lowEdge, backward);
    const __m256 signBit = _mm256_set1_ps(-0.0f);
    const __m256 gap = _mm256_andnot_ps(signBit, _mm256_sub_ps(edge, position));
    return _mm256_mul_ps(_mm256_sub_ps(gap, _mm256_set1_ps(kSkipMargin)), stepsPerCell);
}

// NextStepToLook of fast_cast.cpp for eight lanes.
GLOOMHALL_AVX2 __m256i NextStepToLook(__m256i step, __m256 insideX, __m256 insideY) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 skipping = _mm256_and_ps(_mm256_cmp_ps(insideX, zero, _CMP_GT_OQ),
                                          _mm256_cmp_ps(insideY, zero, _CMP_GT_OQ));
    const __m256 skip = _mm256_min_ps(_mm256_min_ps(insideX, insideY),
                                      _mm256_set1_ps(static_cast<float>(kMaxMarchSteps)));
    const __m256i skipped =
        _mm256_and_si256(_mm256_cvttps_epi32(skip), _mm256_castps_si256(skipping));
    return _mm256_add_epi32(step, _mm256_add_epi32(skipped, _mm256_set1_epi32(1)));
}

// The march of eight columns, each lane at its own step.
struct LaneMarch {
    __m256 dirX;
    __m256 dirY;
    __m256 stepsPerCellX;
    __m256 stepsPerCellY;
    __m256i step;
    __m256i marching;  // all ones in lanes still marching
    LaneEnds ends;
};

GLOOMHALL_AVX2 void StartLanes(const ViewCast& view, int firstColumn, LaneMarch& march) {
    const __m256i zero = _mm256_setzero_si256();
    march.dirX = _mm256_loadu_ps(&view.dirX[firstColumn]);
    march.dirY = _mm256_loadu_ps(&view.dirY[firstColumn]);
    march.stepsPerCellX = _mm256_loadu_ps(&view.stepsPerCellX[firstColumn]);
    march.stepsPerCellY = _mm256_loadu_ps(&view.stepsPerCellY[firstColumn]);
    march.step = _mm256_set1_epi32(1);
    march.marching = _mm256_set1_epi32(-1);
    march.ends = LaneEnds{_mm256_set1_epi32(kMaxMarchSteps), zero, zero, zero, zero};
}

// LookAtStep of fast_cast.cpp for eight lanes. Returns whether any lane is still marching.
GLOOMHALL_AVX2 bool AdvanceLanes(const ViewCast& view, LaneMarch& march) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lastStep = _mm256_set1_epi32(kMaxMarchSteps);
    // Lanes that ended keep a step within the table, so the gather needs no mask.
    const __m256 distance =
        _mm256_i32gather_ps(kMarchDistances.data(), _mm256_min_epi32(march.step, lastStep), 4);
    const __m256 x = _mm256_add_ps(_mm256_mul_ps(march.dirX, distance), _mm256_set1_ps(view.px));
    const __m256 y = _mm256_add_ps(_mm256_mul_ps(march.dirY, distance), _mm256_set1_ps(view.py));
    const __m256i inside = InsideMap(x, y);
    const __m256i cellX = _mm256_cvttps_epi32(x);
    const __m256i cellY = _mm256_cvttps_epi32(y);
    const __m256i index =
        _mm256_add_epi32(_mm256_mullo_epi32(cellY, _mm256_set1_epi32(kMapColumns)), cellX);
    // Reads four bytes at each cell inside the map (the padding covers the last cells).
    const int* cells = reinterpret_cast<const int*>(view.cells.data());
    const __m256i kind = _mm256_and_si256(
        _mm256_mask_i32gather_epi32(zero, cells, index, inside, 1), _mm256_set1_epi32(0xFF));
    const __m256i looking = _mm256_and_si256(march.marching, inside);
    const __m256i stopping = _mm256_andnot_si256(_mm256_cmpeq_epi32(kind, zero), looking);
    const __m256i leaving = _mm256_andnot_si256(inside, march.marching);
    const __m256i ending = _mm256_or_si256(stopping, leaving);
    LaneEnds& ends = march.ends;
    ends.step = _mm256_blendv_epi8(ends.step, march.step, ending);
    ends.cellX = _mm256_blendv_epi8(ends.cellX, cellX, stopping);
    ends.cellY = _mm256_blendv_epi8(ends.cellY, cellY, stopping);
    ends.kind = _mm256_blendv_epi8(ends.kind, kind, stopping);
    ends.leftMap = _mm256_or_si256(ends.leftMap, leaving);
    march.step =
        NextStepToLook(march.step, StepsInsideCell(x, cellX, march.dirX, march.stepsPerCellX),
                       StepsInsideCell(y, cellY, march.dirY, march.stepsPerCellY));
    // Past the last step the ray ran out of depth: its end stays step 300, no stop.
    const __m256i pastDepth = _mm256_cmpgt_epi32(march.step, lastStep);
    march.marching = _mm256_andnot_si256(_mm256_or_si256(ending, pastDepth), march.marching);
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
// corners at once; lanes that did not stop give a meaningless result.
GLOOMHALL_AVX2 __m256 NearCorners(const ViewCast& view, const LaneEnds& ends, __m256 dirX,
                                  __m256 dirY) {
    const __m256 px = _mm256_set1_ps(view.px);
    const __m256 py = _mm256_set1_ps(view.py);
    __m256 distances[4];
    __m256 cosines[4];
    int count = 0;
    for (int tx = 0; tx <= 1; ++tx) {
        for (int ty = 0; ty <= 1; ++ty) {
            const __m256 cornerX =
                _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(tx), ends.cellX));
            const __m256 cornerY =
                _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(ty), ends.cellY));
            const __m256 vx = _mm256_sub_ps(cornerX, px);
            const __m256 vy = _mm256_sub_ps(cornerY, py);
            const __m256 distance =
                _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(vx, vx), _mm256_mul_ps(vy, vy)));
            distances[count] = distance;
            cosines[count] = _mm256_add_ps(_mm256_div_ps(_mm256_mul_ps(vx, dirX), distance),
                                           _mm256_div_ps(_mm256_mul_ps(vy, dirY), distance));
            ++count;
        }
    }
    const __m256 phantomLanes =
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(ends.kind, _mm256_set1_epi32(kStopPhantom)));
    __m256 near = _mm256_setzero_ps();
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
        near = _mm256_or_ps(near, _mm256_and_ps(nearestTwo, PassesEdge(cosines[i], phantomLanes)));
    }
    return near;
}

GLOOMHALL_AVX2 void FinishLanes(const ViewCast& view, int firstColumn, const LaneMarch& march,
                                ColumnHits& hits) {
    const LaneEnds& ends = march.ends;
    const __m256 near = NearCorners(view, ends, march.dirX, march.dirY);
    alignas(32) int steps[kLanes];
    alignas(32) int kinds[kLanes];
    alignas(32) int leftMap[kLanes];
    alignas(32) int nearCorner[kLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(steps), ends.step);
    _mm256_store_si256(reinterpret_cast<__m256i*>(kinds), ends.kind);
    _mm256_store_si256(reinterpret_cast<__m256i*>(leftMap), ends.leftMap);
    _mm256_store_si256(reinterpret_cast<__m256i*>(nearCorner), _mm256_castps_si256(near));
    for (int lane = 0; lane < kLanes; ++lane) {
        const float distance = leftMap[lane] != 0 ? kDepthLimit : kMarchDistances[steps[lane]];
        hits[firstColumn + lane] =
            StoppedHit(distance, static_cast<StopKind>(kinds[lane]), nearCorner[lane] != 0);
    }
}

// Several groups of eight lanes march together, so that the processor can overlap their
// chains of dependent operations (a gather waits long for its loads).
constexpr int kGroupsTogether = 5;
static_assert(kScreenColumns % (kLanes * kGroupsTogether) == 0, "columns split into whole sets");

GLOOMHALL_AVX2 void CastGroups(const ViewCast& view, int firstColumn, ColumnHits& hits) {
    LaneMarch marches[kGroupsTogether];
    bool marching[kGroupsTogether];
    for (int group = 0; group < kGroupsTogether; ++group) {
        StartLanes(view, firstColumn + group * kLanes, marches[group]);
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
    for (int column = 0; column < kScreenColumns; column += kLanes * kGroupsTogether) {
        CastGroups(view, column, hits);
    }
}

#endif
