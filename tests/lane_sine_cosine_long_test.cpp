// The lane sine and cosine against the scalar calls on every float they work out in lanes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "lane_sine_cosine_check.h"
#include "render/bit_cast.h"
#include "view_sweep.h"

namespace {

constexpr std::uint32_t kSignBit = 0x80000000u;
// Slices of the floats from 0 to the bound, which ctest can run side by side.
constexpr int kSlices = 8;
// Passing 65536 angles per LaneSineCosine call bounds the size of the vectors.
constexpr std::uint32_t kBlock = 1 << 16;

class EveryFloatUpToTheBound : public testing::TestWithParam<std::tuple<CastPath, bool, int>> {
protected:
    // Paths the processor cannot run are skipped rather than failed.
    void SetUp() override { SkipUnlessProcessorRuns(std::get<0>(GetParam())); }
};

TEST_P(EveryFloatUpToTheBound, LanesMatchTheScalarCalls) {
    const auto [path, negative, slice] = GetParam();
    // Non-negative floats order like their bit patterns, so the patterns from 0 through the
    // bound's own, inclusive, are every float from +0 to the bound.
    const std::uint64_t floats = std::uint64_t{BitCast<std::uint32_t>(kLaneAngleBound)} + 1;
    // These are counted in 64 bits so that floats * 8 cannot overflow; slice k covers [floats*k/8,
    // floats*(k+1)/8), so the eight slices abut and the last ends at floats.
    const std::uint64_t first = floats * static_cast<std::uint64_t>(slice) / kSlices;
    const std::uint64_t end = floats * static_cast<std::uint64_t>(slice + 1) / kSlices;
    // The negative run sets the sign bit on the same patterns, covering -0 down to minus the
    // bound.
    const std::uint32_t sign = negative ? kSignBit : 0u;
    std::vector<float> angles;
    for (std::uint64_t block = first; block < end; block += kBlock) {
        angles.clear();
        // The last block of a slice stops at end rather than running a full 65536 angles.
        for (std::uint64_t bits = block; bits < end && bits < block + kBlock; ++bits) {
            angles.push_back(BitCast<float>(sign | static_cast<std::uint32_t>(bits)));
        }
        // ASSERT stops the slice at the first block that has a mismatch.
        ASSERT_TRUE(LanesMatchScalarCalls(path, angles));
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, EveryFloatUpToTheBound,
                         testing::Combine(testing::ValuesIn(BuiltCastPaths()), testing::Bool(),
                                          testing::Range(0, kSlices)),
                         [](const testing::TestParamInfo<std::tuple<CastPath, bool, int>>& slice) {
                             return std::string(CastPathName(std::get<0>(slice.param))) + "_" +
                                    (std::get<1>(slice.param) ? "negative" : "positive") + "_" +
                                    std::to_string(std::get<2>(slice.param));
                         });

}  // namespace
