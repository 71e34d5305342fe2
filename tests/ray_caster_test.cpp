// Distances and edge flags of single columns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/ray_caster.h"
#include "view_test_support.h"

namespace {

constexpr int kCentreColumn = 60;  // its angle is exactly the heading when the heading is 0

TEST(RayMarch, RunningDistanceIsTheSingleStepSumNotATenth) {
    // The distances a ray reaches after k steps of 0.1, summed in single precision.
    const std::pair<int, float> known[] = {{19, 1.9000003f},  {20, 2.0000002f},  {75, 7.499995f},
                                           {76, 7.599995f},   {100, 10.000002f}, {150, 15.000021f},
                                           {299, 29.900078f}, {300, 30.000078f}};
    for (auto [steps, expected] : known) {
        float sum = 0.0f;
        for (int k = 0; k < steps; ++k) {
            sum = sum + 0.1f;
        }
        ASSERT_EQ(sum, expected) << steps << " steps";

        // A ray along +y that first meets a wall row at its k-th step stops at that distance.
        // The player stands 0.05 past the point k tenths before the wall, which may lie just
        // above the map (-1 < y < 0 is still row 0).
        LevelMap map = OpenMap();
        for (int x = 0; x < kMapColumns; ++x) {
            SetCell(map, x, 29, kWallCell);
        }
        const PlayerState viewer{.x = 15.5f,
                                 .heading = 0.0f,
                                 .y = 29.0f - static_cast<float>(steps) * 0.1f + 0.05f,
                                 .speed = 5.0f};
        const ColumnHit hit = CastColumn(map, viewer, kCentreColumn, CastMode::Game);
        EXPECT_EQ(hit.distance, expected) << steps << " steps";
        EXPECT_FALSE(hit.wallEdge) << "corners lie 0.5 to the side";
    }
}

TEST(RayMarch, AFreeRayStopsAfterThreeHundredSteps) {
    // Along the diagonal of an open map the ray stays inside for all 300 steps.
    const PlayerState viewer{.x = 0.5f, .heading = 0.785398f, .y = 0.5f, .speed = 5.0f};
    const ColumnHit hit = CastColumn(OpenMap(), viewer, kCentreColumn, CastMode::Game);
    EXPECT_EQ(hit.distance, 30.000078f);
    EXPECT_FALSE(hit.wallEdge || hit.breakableEdge || hit.phantom);
}

TEST(RayMarch, ARayLeavingTheMapGivesExactlyThirtyAndNoFlag) {
    struct Case {
        float x, y, heading;
    };
    const Case leaving[] = {{15.5f, 28.5f, 0.0f},         // out over row 29 after a few steps
                            {15.5f, 0.5f, 3.14159265f},   // up past row 0 (negative y truncates
                                                          // to row 0 first, then leaves)
                            {0.5f, 15.5f, -1.5707964f},   // out past column 0
                            {29.9f, 15.5f, 1.5707964f}};  // out at the second step
    for (const Case& c : leaving) {
        const ColumnHit hit = CastColumn(
            OpenMap(), PlayerState{.x = c.x, .heading = c.heading, .y = c.y, .speed = 5.0f}, 30,
            CastMode::Game);
        EXPECT_EQ(hit.distance, 30.0f) << c.x << "," << c.y;
        EXPECT_FALSE(hit.wallEdge || hit.breakableEdge || hit.phantom);
    }
}

TEST(RayMarch, ANaNHeadingPassesNoTestAndEndsOffTheMap) {
    const PlayerState viewer{
        .x = 6.0f, .heading = std::numeric_limits<float>::quiet_NaN(), .y = 20.0f, .speed = 5.0f};
    const ColumnHit hit = CastColumn(BuildLevelMap(), viewer, 0, CastMode::Game);
    EXPECT_EQ(hit.distance, 30.0f);
    EXPECT_FALSE(hit.wallEdge || hit.breakableEdge || hit.phantom);
}

TEST(GameStartView, EveryColumnOfTheFirstFrame) {
    // From (6.0, 20.0) at heading 0: the wall (5, 20) beside the player fills the left half;
    // the pocket's far wall (6, 22) the right half.
    const LevelMap map = BuildLevelMap();
    const PlayerState start{.x = 6.0f, .heading = 0.0f, .y = 20.0f, .speed = 5.0f};
    for (int column = 0; column < kScreenColumns; ++column) {
        ColumnHit expected{2.1000001f, false, false, false};
        if (column <= 59) {
            // Column 59 ties (5, 20) and (6, 21) at distance 1; (5, 20) was generated first
            // and is the one tested (angle 1.564), so no flag.
            expected = ColumnHit{0.1f, false, false, false};
        } else if (column == 60) {
            expected = ColumnHit{2.0000002f, true, false, false};  // corner (6, 22) on the ray
        } else if (column == 61) {
            expected = ColumnHit{2.1000001f, true, false, false};  // 0.0065 rad from it
        } else if (column >= 108) {
            // Column 108 passes 0.0076 rad from (7, 23), the farthest corner: no flag.
            expected = ColumnHit{2.2f, false, false, false};
        }
        const ColumnHit hit = CastColumn(map, start, column, CastMode::Game);
        EXPECT_EQ(hit.distance, expected.distance) << "column " << column;
        EXPECT_EQ(hit.wallEdge, expected.wallEdge) << "column " << column;
        EXPECT_FALSE(hit.breakableEdge || hit.phantom) << "column " << column;
    }
}

struct KindCase {
    char16_t kind;
    CastMode mode;
    bool wallEdge, breakableEdge, phantom;
};

class CellKindFlags : public testing::TestWithParam<KindCase> {};

TEST_P(CellKindFlags, ARayAlongTheCornerLineSetsTheFlagOfTheStoppingKind) {
    // Heading 0 from a whole-number x: column 60 runs along x = 10, through the corner (10, 7)
    // of the cell (10, 7), with cosine exactly 1. It reaches row 7 at the 20th step.
    const KindCase c = GetParam();
    LevelMap map = OpenMap();
    SetCell(map, 10, 7, c.kind);
    SetCell(map, 10, 20, kWallCell);  // whatever the ray passes, it stops here
    const ColumnHit hit =
        CastColumn(map, PlayerState{.x = 10.0f, .heading = 0.0f, .y = 5.0f, .speed = 5.0f},
                   kCentreColumn, c.mode);
    const bool stopsAtCell = c.wallEdge || c.breakableEdge || c.phantom;
    EXPECT_EQ(hit.distance, stopsAtCell ? 2.0000002f : 15.000021f);
    EXPECT_EQ(hit.wallEdge, c.wallEdge || !stopsAtCell);
    EXPECT_EQ(hit.breakableEdge, c.breakableEdge);
    EXPECT_EQ(hit.phantom, c.phantom);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CellKindFlags,
    testing::Values(KindCase{kWallCell, CastMode::Game, true, false, false},
                    KindCase{kBreakableCell, CastMode::Game, false, true, false},
                    KindCase{kPhantomCell, CastMode::Game, false, false, true},
                    KindCase{kFloorCell, CastMode::Game, false, false, false},
                    KindCase{kWallCell, CastMode::Title, true, false, false},
                    KindCase{kBreakableCell, CastMode::Title, true, false, false},
                    KindCase{kPhantomCell, CastMode::Title, false, false, false}));

TEST(TitleMode, SeesThroughPhantomCellsAndTreatsBreakableAsWall) {
    LevelMap phantomInFront = OpenMap();
    for (int x = 0; x < kMapColumns; ++x) {
        SetCell(phantomInFront, x, 12, kPhantomCell);
        SetCell(phantomInFront, x, 20, kWallCell);
    }
    LevelMap breakable = phantomInFront;
    LevelMap wall = phantomInFront;
    for (int x = 0; x < kMapColumns; ++x) {
        SetCell(breakable, x, 20, kBreakableCell);
    }
    for (float heading : {-0.3f, 0.0f, 0.2f, 0.7f}) {
        for (int column : {0, 33, 60, 119}) {
            const PlayerState viewer{.x = 14.5f, .heading = heading, .y = 10.5f, .speed = 5.0f};
            const ColumnHit title = CastColumn(phantomInFront, viewer, column, CastMode::Title);
            const ColumnHit game = CastColumn(phantomInFront, viewer, column, CastMode::Game);
            EXPECT_GT(title.distance, 9.0f) << "the title view passed the phantom row";
            EXPECT_LT(game.distance, 4.0f) << "the game view stops at the phantom row";
            EXPECT_TRUE(game.phantom);

            const ColumnHit asBreakable = CastColumn(breakable, viewer, column, CastMode::Title);
            const ColumnHit asWall = CastColumn(wall, viewer, column, CastMode::Title);
            EXPECT_EQ(asBreakable.distance, asWall.distance);
            EXPECT_EQ(asBreakable.wallEdge, asWall.wallEdge);
            EXPECT_FALSE(asBreakable.breakableEdge || asBreakable.phantom);
        }
    }
}

}  // namespace
