// The edge test of a stopping cell without sorting and without arc cosine.
//
// The literal test sorts the cell's four corners stably by distance and compares
// acos(cosine), rounded to float, with the edge angle for the two nearest. Here a corner is one
// of the two nearest when fewer than two corners come before it in that stable order, and the
// angle test is decided on the cosine itself: the edge-angle tests pin these cosine thresholds
// against the rounded arc cosine for every float from -2 to 2.
#pragma once

#include <cmath>

#include "render/exact_math.h"
#include "render/stop_cells.h"

// The largest float whose rounded arc cosine is not below kBlockEdgeAngle: a cosine passes that
// test exactly when it is above this and at most 1 (beyond 1 the arc cosine is NaN).
inline constexpr float kBlockEdgeCosine = 0x1.fff972p-1f;

// (Both halves are always evaluated: '&' rather than '&&' keeps these free of branches.)
inline bool PassesBlockEdge(float cosine) {
    return (cosine > kBlockEdgeCosine) & (cosine <= 1.0f);
}

// kAlwaysPassingEdgeAngle passes every defined angle, that is every cosine in -1..1.
inline bool HasDefinedAngle(float cosine) {
    return (cosine >= -1.0f) & (cosine <= 1.0f);
}

// Most tests are decided without dividing. A corner's cosine is a / d + b / d with the rounded
// products a = vx dirX and b = vy dirY and the distance d: as |a| and |b| are at most d (to an
// ulp), the rounded cosine lies within 2.5e-7 of (a + b) / d. So where the rounded a + b lies
// below the rounded kSureCosine d, the cosine is below kSureCosine + 4e-7, surely below
// kBlockEdgeCosine; and where its magnitude does, the cosine is surely within -1..1 (and d is not
// 0). Only the other corners need the division.
inline constexpr float kSureCosine = 0.9999f;
static_assert(kSureCosine + 1e-6f < kBlockEdgeCosine, "a margin far beyond the rounding");

// How many corners come before corner `i` when the four are sorted stably on strict
// less-than of their distances: corner j < i stays ahead of i unless i is strictly nearer;
// j > i moves ahead only when strictly nearer. The counts of the four corners are 0, 1, 2, 3
// in some order.
inline int CornersAhead(const float (&distances)[4], int i) {
    int ahead = 0;
    for (int j = 0; j < i; ++j) {
        ahead += static_cast<int>(!(distances[i] < distances[j]));
    }
    for (int j = i + 1; j < 4; ++j) {
        ahead += static_cast<int>(distances[j] < distances[i]);
    }
    return ahead;
}

// The two corners of a stopping cell that its edge test looks at: the nearest two to the
// player, found once for all the columns that stop in the cell.
struct NearestCorners {
    float vx[2];
    float vy[2];
    float distance[2];
};

// Corners and their arithmetic in the literal order: (cellX, cellY), (cellX, cellY + 1),
// (cellX + 1, cellY), (cellX + 1, cellY + 1).
inline NearestCorners FindNearestCorners(int cellX, int cellY, float px, float py) {
    float vx[4];
    float vy[4];
    float distances[4];
    int count = 0;
    for (int tx = 0; tx <= 1; ++tx) {
        for (int ty = 0; ty <= 1; ++ty) {
            vx[count] = static_cast<float>(tx + cellX) - px;
            vy[count] = static_cast<float>(ty + cellY) - py;
            distances[count] = SquareRoot(vx[count] * vx[count] + vy[count] * vy[count]);
            ++count;
        }
    }
    // Each corner goes to its place in sorted order (the places past the second are dropped).
    float sortedVx[4];
    float sortedVy[4];
    float sortedDistances[4];
    for (int i = 0; i < 4; ++i) {
        const int place = CornersAhead(distances, i);
        sortedVx[place] = vx[i];
        sortedVy[place] = vy[i];
        sortedDistances[place] = distances[i];
    }
    return NearestCorners{{sortedVx[0], sortedVx[1]},
                          {sortedVy[0], sortedVy[1]},
                          {sortedDistances[0], sortedDistances[1]}};
}

// The edge test for a ray along (dirX, dirY), with the limit that `kind` names: each of the
// two cosines as the literal computes it, each product divided by the distance separately.
inline bool PassesNearCorner(const NearestCorners& corners, float dirX, float dirY, StopKind kind) {
    const bool phantom = kind == kStopPhantom;
    bool near = false;
    for (int i = 0; i < 2; ++i) {
        const float a = corners.vx[i] * dirX;
        const float b = corners.vy[i] * dirY;
        const float sum = a + b;
        const float sureBound = kSureCosine * corners.distance[i];
        if (phantom ? std::fabs(sum) < sureBound : sum < sureBound) {
            near |= phantom;
            continue;
        }
        const float cosine = a / corners.distance[i] + b / corners.distance[i];
        near |= phantom ? HasDefinedAngle(cosine) : PassesBlockEdge(cosine);
    }
    return near;
}
