// The fast column pass against the literal one: named views, a sweep of random views, and the
// facts its short cuts rest on.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "game/column_pass.h"
#include "render/bit_cast.h"
#include "render/corner_edges.h"
#include "render/exact_math.h"
#include "render/march_steps.h"
#include "view_sweep.h"

namespace {

constexpr int kDefaultSweepViews = 3000;
// NaN and infinity feed the named views and the edge-test specials.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct NamedView {
    const char* name;
    float x;
    float y;
    float heading;
    CastMode mode;
};

// Views where rounding, ties and degenerate directions decide the result.
const NamedView kNamedViews[] = {
    {"game start", 6.0f, 20.0f, 0.0f, CastMode::Game},
    {"title camera", 1.0f, 18.0f, 95.0f, CastMode::Title},
    {"big room middle looking right", 24.5f, 20.5f, 1.5707964f, CastMode::Game},
    {"along row 17", 1.5f, 17.5f, 1.5707964f, CastMode::Game},
    {"along column 1", 1.5f, 1.5f, 0.0f, CastMode::Game},
    {"along column 28 backwards", 28.5f, 28.5f, 3.1415927f, CastMode::Game},
    {"on a corner looking along a grid line", 20.0f, 20.0f, 0.0f, CastMode::Game},
    {"on a corner looking diagonally", 20.0f, 20.0f, 0.7853982f, CastMode::Game},
    {"on the diagonal of a wall block", 19.0f, 11.0f, 3.926991f, CastMode::Game},
    {"next to the map's edge", 1.0f, 1.0f, -2.3561945f, CastMode::Title},
    {"phantom cells ahead", 9.5f, 2.5f, 0.0f, CastMode::Game},
    {"phantom cells seen through", 9.5f, 2.5f, 0.0f, CastMode::Title},
    {"huge heading", 24.5f, 20.5f, 1.0e30f, CastMode::Game},
    {"outside the map", -5.0f, 10.0f, 1.0f, CastMode::Game},
    {"far outside the map", 3.0e9f, -3.0e9f, 1.0f, CastMode::Game},
    {"NaN heading", 24.5f, 20.5f, kNaN, CastMode::Game},
    {"NaN position", kNaN, 20.5f, 0.0f, CastMode::Game},
    {"infinite position", kInfinity, 20.5f, 0.0f, CastMode::Title},
};

class NamedViewPasses
    : public testing::TestWithParam<std::tuple<NamedView, CastPath, ShadePalette>> {
protected:
    void SetUp() override { SkipUnlessProcessorRuns(std::get<1>(GetParam())); }
};

TEST_P(NamedViewPasses, FastPassMatchesLiteralPass) {
    const auto [named, path, palette] = GetParam();
    // Designators must follow PlayerState's member order, hence x, heading, y; the level is built
    // anew for each case.
    const SweepView view{
        BuildLevelMap(),
        PlayerState{.x = named.x, .heading = named.heading, .y = named.y, .speed = 5.0f},
        named.mode, palette};
    EXPECT_TRUE(FastPassMatchesLiteral(view, path)) << named.name;
}

// Test names in gtest may hold only letters, digits and underscores, so "game start" becomes
// "game_start", followed by the path name and the palette.
std::string NamedViewTestName(
    const testing::TestParamInfo<std::tuple<NamedView, CastPath, ShadePalette>>& info) {
    std::string name = std::get<0>(info.param).name;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    // Indexed by the ShadePalette value, so the order must stay Title, Lit, Dark as the enum
    // declares it.
    const char* const palettes[] = {"Title", "Lit", "Dark"};
    return name + "_" + CastPathName(std::get<1>(info.param)) + "_" +
           palettes[static_cast<int>(std::get<2>(info.param))];
}

// Every named view (18) on every built path in all three palettes: 54 cases per path.
INSTANTIATE_TEST_SUITE_P(
    Views, NamedViewPasses,
    testing::Combine(testing::ValuesIn(kNamedViews), testing::ValuesIn(BuiltCastPaths()),
                     testing::Values(ShadePalette::Title, ShadePalette::Lit, ShadePalette::Dark)),
    NamedViewTestName);

class SweepPasses : public OnEachBuiltPath {};

TEST_P(SweepPasses, FastPassMatchesLiteralPassOnRandomViews) {
    EXPECT_TRUE(FastPassMatchesLiteralOnSweep(1, kDefaultSweepViews, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Paths, SweepPasses, testing::ValuesIn(BuiltCastPaths()), CastPathTestName);

TEST(FastCastPaths, PortableIsAlwaysAvailableAndTheFastestIsOffered) {
    const std::vector<CastPath> paths = AvailableCastPaths();
    // An empty list fails here at once, before front() and back() are read.
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), CastPath::Portable);
    EXPECT_EQ(FastestCastPath(), paths.back());
}

TEST(MarchDistances, AreTheRunningSumOfSteps) {
    // volatile keeps the compiler from folding the sum, so each addition rounds in float as
    // CastColumn's distance = distance + kRayStep does, and bit equality holds the table to that.
    volatile float step = kRayStep;  // summed at run time, not by the compiler
    float distance = 0.0f;
    EXPECT_EQ(kMarchDistances[0], 0.0f);
    for (int k = 1; k <= kMaxMarchSteps; ++k) {
        distance = distance + step;
        ASSERT_EQ(BitCast<std::uint32_t>(kMarchDistances[k]), BitCast<std::uint32_t>(distance))
            << "step " << k;
    }
    // The last distance reaches 30 only just, at 30.000078, and the one before is below 30, so
    // CastColumn's loop runs exactly kMaxMarchSteps steps when nothing stops the ray.
    EXPECT_FLOAT_EQ(kMarchDistances[kMaxMarchSteps], 30.000078f);
    EXPECT_GE(kMarchDistances[kMaxMarchSteps], kDepthLimit);
    EXPECT_LT(kMarchDistances[kMaxMarchSteps - 1], kDepthLimit);
}

// The skipping of steps counts on the running distance staying close to k / 10.
TEST(MarchDistances, StayWithinATenthOfTheSkipMarginOfWholeSteps) {
    for (int k = 0; k <= kMaxMarchSteps; ++k) {
        // The drift of the float running sum from the exact k / 10, in double; it must stay under
        // kSkipMargin / 10 at every step.
        const double drift = static_cast<double>(kMarchDistances[k]) - k / 10.0;
        ASSERT_LT(std::fabs(drift), kSkipMargin / 10.0) << "step " << k;
    }
}

// The special values and the floats around each threshold; every float from -2 to 2 is checked
// by the long tests.
TEST(EdgeCosine, DecidesLikeTheRoundedArcCosineAroundTheThresholds) {
    // The non-finite values, the ends of the -2..2 range every cosine lies in, and both signed
    // zeros, each checked against ArcCosine itself.
    const float specials[] = {kNaN, kInfinity, -kInfinity, 2.0f, -2.0f, 0.0f, -0.0f};
    for (const float cosine : specials) {
        EXPECT_EQ(PassesBlockEdge(cosine), ArcCosine(cosine) < kBlockEdgeAngle) << cosine;
        EXPECT_EQ(HasDefinedAngle(cosine), ArcCosine(cosine) < kAlwaysPassingEdgeAngle) << cosine;
    }
    // Around kBlockEdgeCosine the block decision changes; just beyond 1 and -1 the arc cosine
    // turns NaN, where the phantom decision changes. Each centre is walked 100000 floats in both
    // directions with nextafter.
    const float centres[] = {kBlockEdgeCosine, 1.0f, -1.0f};
    constexpr int kNeighbours = 100000;
    for (const float centre : centres) {
        float below = centre;
        float above = centre;
        for (int i = 0; i < kNeighbours; ++i) {
            for (const float cosine : {below, above}) {
                // ASSERT stops at the first mismatching float instead of reporting up to 600000
                // failures.
                ASSERT_EQ(PassesBlockEdge(cosine), ArcCosine(cosine) < kBlockEdgeAngle) << cosine;
                ASSERT_EQ(HasDefinedAngle(cosine), ArcCosine(cosine) < kAlwaysPassingEdgeAngle)
                    << cosine;
            }
            below = std::nextafter(below, -kInfinity);
            above = std::nextafter(above, kInfinity);
        }
    }
}

// The edge test decides most corners without dividing; it must decide every corner as the cosine
// itself does. Corners seen from random points of a cell, rays aimed within 0.02 radians of a
// corner (where the block test turns) and straight at or away from it (where the phantom test
// turns), and the corner at the player itself.
TEST(EdgeTestWithoutDividing, DecidesAsTheDividedCosineDoes) {
    // Fixed seed, so a failing case number reproduces.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<float> within(0.0f, 1.0f);
    std::uniform_real_distribution<float> aside(-0.02f, 0.02f);
    std::uniform_int_distribution<int> offset(-6, 6);
    for (int i = 0; i < 200000; ++i) {
        const float px = 10.0f + within(random);
        const float py = 10.0f + within(random);
        NearestCorners corners{};
        for (int c = 0; c < 2; ++c) {
            // Every 97th case puts the first corner at the player: vx = vy = 0 and distance 0, so
            // the cosine is 0/0, NaN.
            const bool atPlayer = i % 97 == 0 && c == 0;
            // Corners are grid points up to 6 cells from (10, 10), seen from a random point in the
            // cell at (10, 10).
            corners.vx[c] = atPlayer ? 0.0f : static_cast<float>(10 + offset(random)) - px;
            corners.vy[c] = atPlayer ? 0.0f : static_cast<float>(10 + offset(random)) - py;
            corners.distance[c] =
                SquareRoot(corners.vx[c] * corners.vx[c] + corners.vy[c] * corners.vy[c]);
        }
        // atan2 takes x first because a direction at angle a is (Sine(a), Cosine(a)), so this
        // angle points at the first corner.
        const float towardFirst = std::atan2(corners.vx[0], corners.vy[0]);
        // One third aims within 0.02 of the first corner, one third straight at it (even i) or
        // away from it (odd i), and one third anywhere.
        const float angle = i % 3 == 0   ? towardFirst + aside(random)
                            : i % 3 == 1 ? towardFirst + (i % 2 == 0 ? 0.0f : 3.1415927f)
                                         : 6.2831853f * within(random);
        const float dirX = Sine(angle);
        const float dirY = Cosine(angle);
        // The wall edge stands for every block kind, which share the 0.01 limit through
        // EdgeAngleOf; the phantom kind is the only other limit.
        for (const StopKind kind : {kStopWallEdge, kStopPhantom}) {
            bool divided = false;
            for (int c = 0; c < 2; ++c) {
                // The cosine as ray_caster's PassesNearCorner computes it, with two divisions by
                // the distance; the reference passes when either corner does.
                const float cosine = (corners.vx[c] * dirX) / corners.distance[c] +
                                     (corners.vy[c] * dirY) / corners.distance[c];
                divided |= kind == kStopPhantom ? HasDefinedAngle(cosine) : PassesBlockEdge(cosine);
            }
            ASSERT_EQ(PassesNearCorner(corners, dirX, dirY, kind), divided)
                << "case " << i << ", kind " << static_cast<int>(kind);
        }
    }
}

}  // namespace
