// Checks the lane sine and cosine against the scalar calls, bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/bit_cast.h"
#include "render/exact_math.h"
#include "render/lane_sine_cosine.h"

// LaneSineCosine on `path` against Sine and Cosine for every angle given; names the first angle
// that differs.
inline testing::AssertionResult LanesMatchScalarCalls(CastPath path,
                                                      const std::vector<float>& angles) {
    const int count = static_cast<int>(angles.size());
    std::vector<float> sines(angles.size());
    std::vector<float> cosines(angles.size());
    LaneSineCosine(path, angles.data(), count, sines.data(), cosines.data());
    for (int i = 0; i < count; ++i) {
        const float sine = Sine(angles[i]);
        const float cosine = Cosine(angles[i]);
        if (BitCast<std::uint32_t>(sines[i]) != BitCast<std::uint32_t>(sine) ||
            BitCast<std::uint32_t>(cosines[i]) != BitCast<std::uint32_t>(cosine)) {
            return testing::AssertionFailure()
                   << CastPathName(path) << ": angle " << std::hexfloat << angles[i] << " gives "
                   << sines[i] << ", " << cosines[i] << " instead of " << sine << ", " << cosine;
        }
    }
    return testing::AssertionSuccess();
}
