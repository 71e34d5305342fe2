// The lane sine and cosine against the scalar calls where it matters most: angles the game
// meets, the bound where lanes give way to the scalar call, and values that are not angles.
// (The long tests check every float up to the bound.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "lane_sine_cosine_check.h"
#include "render/bit_cast.h"
#include "view_sweep.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class LaneSineCosinePaths : public OnEachBuiltPath {};

TEST_P(LaneSineCosinePaths, MatchScalarCallsOnEveryThousandthFloatBeyondTheBound) {
    std::vector<float> angles;
    const std::uint32_t last = BitCast<std::uint32_t>(kLaneAngleBound) + (1u << 24);
    for (std::uint32_t bits = 0; bits <= last; bits += 1009) {
        angles.push_back(BitCast<float>(bits));
        angles.push_back(-BitCast<float>(bits));
    }
    EXPECT_TRUE(LanesMatchScalarCalls(GetParam(), angles));
}

// Multiples of pi/2 (where the reduction cancels most), the bound and its neighbours, huge and
// infinite angles and NaN; also counts that are not a multiple of any vector width.
TEST_P(LaneSineCosinePaths, MatchScalarCallsAtTheEdges) {
    std::vector<float> angles;
    for (int k = -2000; k <= 2000; ++k) {
        const float multiple = static_cast<float>(k * 1.5707963267948966);
        angles.push_back(multiple);
        angles.push_back(std::nextafter(multiple, kInfinity));
        angles.push_back(std::nextafter(multiple, -kInfinity));
    }
    for (const float value :
         {kLaneAngleBound, -kLaneAngleBound, 1.0e30f, kInfinity, -kInfinity, kNaN, 0.0f, -0.0f,
          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()}) {
        angles.push_back(value);
        angles.push_back(std::nextafter(value, kInfinity));
        angles.push_back(std::nextafter(value, -kInfinity));
    }
    for (int count = 0; count <= 19; ++count) {
        EXPECT_TRUE(LanesMatchScalarCalls(GetParam(),
                                          std::vector<float>(angles.end() - count, angles.end())));
    }
    EXPECT_TRUE(LanesMatchScalarCalls(GetParam(), angles));
}

INSTANTIATE_TEST_SUITE_P(Paths, LaneSineCosinePaths, testing::ValuesIn(BuiltCastPaths()),
                         CastPathTestName);

}  // namespace
