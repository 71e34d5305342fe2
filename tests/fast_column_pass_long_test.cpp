// The long checks of the fast column pass: a sweep of many random views, and every float that
// the short cuts of the edge test could meet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "render/bit_cast.h"
#include "render/corner_edges.h"
#include "render/exact_math.h"
#include "view_sweep.h"

namespace {

constexpr int kLongSweepViews = 100000;
constexpr std::uint32_t kSignBit = 0x80000000u;
constexpr std::uint32_t kTwoBits = 0x40000000u;       // 2.0f
constexpr std::uint32_t kInfinityBits = 0x7f800000u;  // +infinity

class LongSweepPasses : public OnEachBuiltPath {};

TEST_P(LongSweepPasses, FastPassMatchesLiteralPassOnRandomViews) {
    EXPECT_TRUE(FastPassMatchesLiteralOnSweep(2, kLongSweepViews, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Paths, LongSweepPasses, testing::ValuesIn(BuiltCastPaths()),
                         CastPathTestName);

// A corner's cosine is the sum of two quotients of magnitude at most about 1, so it lies
// within -2..2; every float there, both signs, gives the same decision as the rounded arc
// cosine for both edge angles.
TEST(EdgeCosine, DecidesLikeTheRoundedArcCosineForEveryFloatFromMinusTwoToTwo) {
    for (const std::uint32_t sign : {0u, kSignBit}) {
        for (std::uint32_t magnitude = 0; magnitude <= kTwoBits; ++magnitude) {
            const float cosine = BitCast<float>(sign | magnitude);
            const float angle = ArcCosine(cosine);
            if (PassesBlockEdge(cosine) != (angle < kBlockEdgeAngle) ||
                HasDefinedAngle(cosine) != (angle < kAlwaysPassingEdgeAngle)) {
                FAIL() << "cosine " << cosine << " (0x" << std::hex << (sign | magnitude)
                       << "): angle " << angle;
            }
        }
    }
}

// The vector path takes float square roots; for every float that is not negative, that is the
// square root rounded through double.
TEST(CornerDistance, FloatSquareRootEqualsTheRootRoundedThroughDouble) {
    for (std::uint32_t bits = 0; bits <= kInfinityBits; ++bits) {
        const float square = BitCast<float>(bits);
        const float direct = std::sqrt(square);
        if (BitCast<std::uint32_t>(direct) != BitCast<std::uint32_t>(SquareRoot(square))) {
            FAIL() << "square " << square << " (0x" << std::hex << bits << ")";
        }
    }
}

}  // namespace
