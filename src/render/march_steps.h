// The running distances of the ray march, worked out once instead of summed per column.
#pragma once

#include <array>

#include "render/ray_caster.h"

// A march takes at most this many steps: the running sum first reaches the depth limit at the
// 300th step (30.000078).
inline constexpr int kMaxMarchSteps = 300;

// Entry k is the running single-precision sum of k ray steps; entry 0 is 0. Each entry is
// rounded exactly as the march's own `d = d + step` rounds, so looking it up changes no bit.
inline constexpr std::array<float, kMaxMarchSteps + 1> kMarchDistances = [] {
    std::array<float, kMaxMarchSteps + 1> distances{};
    float distance = 0.0f;
    for (int step = 1; step <= kMaxMarchSteps; ++step) {
        distance = distance + kRayStep;
        distances[step] = distance;
    }
    return distances;
}();
