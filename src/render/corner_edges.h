// The edge test of a stopping cell without sorting and without arc cosine.
//
// The literal test sorts the cell's four corners stably by distance and compares
// acos(cosine), rounded to float, with the edge angle for the two nearest. Here a corner is one
// of the two nearest when fewer than two corners come before it in that stable order, and the
// angle test is decided on the cosine itself: the edge-angle tests pin these cosine thresholds
// against the rounded arc cosine for every float from -2 to 2.
#pragma once

#include "render/exact_math.h"
#include "render/stop_cells.h"

// The largest float whose rounded arc cosine is not below 0.01: a cosine passes the 0.01 test
// exactly when it is above this and at most 1 (beyond 1 the arc cosine is NaN).
inline constexpr float kSolidEdgeCosine = 0x1.fff972p-1f;

// The 10.0 test passes every defined angle, that is every cosine in -1..1.
// (Both halves are always evaluated: '&' rather than '&&' keeps these free of branches.)
inline bool PassesPhantomEdge(float cosine) {
    return (cosine >= -1.0f) & (cosine <= 1.0f);
}

inline bool PassesSolidEdge(float cosine) {
    return (cosine > kSolidEdgeCosine) & (cosine <= 1.0f);
}

// True when corner `i` is among the first two after a stable sort on strict less-than.
// Corner j < i stays ahead of i unless i is strictly nearer; j > i moves ahead only when
// strictly nearer.
inline bool IsAmongNearestTwo(const float (&distances)[4], int i) {
    int ahead = 0;
    for (int j = 0; j < i; ++j) {
        ahead += static_cast<int>(!(distances[i] < distances[j]));
    }
    for (int j = i + 1; j < 4; ++j) {
        ahead += static_cast<int>(distances[j] < distances[i]);
    }
    return ahead < 2;
}

// The edge test of the cell (cellX, cellY) for a ray along (dirX, dirY) from (px, py), with the
// limit that `kind` names. Corners and their arithmetic in the literal order.
inline bool PassesNearCornerFast(int cellX, int cellY, float px, float py, float dirX, float dirY,
                                 StopKind kind) {
    float distances[4];
    float cosines[4];
    int count = 0;
    for (int tx = 0; tx <= 1; ++tx) {
        for (int ty = 0; ty <= 1; ++ty) {
            const float vx = static_cast<float>(tx + cellX) - px;
            const float vy = static_cast<float>(ty + cellY) - py;
            const float distance = SquareRoot(vx * vx + vy * vy);
            distances[count] = distance;
            cosines[count] = (vx * dirX) / distance + (vy * dirY) / distance;
            ++count;
        }
    }
    bool near = false;
    for (int i = 0; i < 4; ++i) {
        const bool passes =
            kind == kStopPhantom ? PassesPhantomEdge(cosines[i]) : PassesSolidEdge(cosines[i]);
        near = near || (passes && IsAmongNearestTwo(distances, i));
    }
    return near;
}
