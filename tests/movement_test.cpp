// Turning, walking, running and collisions, including frames far longer than usual.
#include <cmath>

#include "game/frame_clock.h"
#include "game/map_cells.h"
#include "game/movement.h"
#include "game_test_support.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.14159274f;

using Movement = GameFrames;

// The player starts at (6, 20) facing heading 0 in the start pocket. Sixty frames of W at 5 cells
// per second would carry it 5 cells, far past the wall row at y 22, so it must stay below 22 on
// every frame and end within one frame's step of it.
TEST_F(Movement, HoldingWAgainstAWallStopsLessThanAStepShortOfIt) {
    StartGame("0\n" + FrameLines(60, kSixtiethTicks, "+W"));
    const float step = 5.0f * FrameSeconds(kSixtiethTicks);
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(Frame(), -1);
        EXPECT_EQ(thePlayer.x, 6.0f) << "heading 0 moves along y only";
        EXPECT_LT(thePlayer.y, 22.0f);
    }
    EXPECT_GT(thePlayer.y, 22.0f - step);
}

TEST_F(Movement, WalkingDiagonallyIntoAWallStopsWithoutSliding) {
    StartGame("0\n" + FrameLines(30, kSixtiethTicks, "+W"));
    PlacePlayer(6.5f, 20.5f, 0.785398f);  // toward (7, 21): both axes lead into walls
    float blockedX = -1.0f;
    float blockedY = -1.0f;
    for (int frame = 0; frame < 30; ++frame) {
        const float x = thePlayer.x;
        const float y = thePlayer.y;
        ASSERT_EQ(Frame(), -1);
        // The first frame in which x stops changing marks reaching the wall. y must stop in that
        // same frame, and from then on neither coordinate may move.
        if (blockedX < 0.0f && std::fabs(thePlayer.x - x) < 1e-5f) {
            blockedX = x;
            blockedY = y;
            EXPECT_NEAR(thePlayer.y, y, 1e-5f) << "neither axis moves on alone";
        }
    }
    ASSERT_GT(blockedX, 0.0f) << "the wall was reached";
    EXPECT_NEAR(thePlayer.x, blockedX, 1e-5f);
    EXPECT_NEAR(thePlayer.y, blockedY, 1e-5f);
    EXPECT_LT(thePlayer.x, 7.0f);
}

TEST_F(Movement, PhantomAndFloorCellsAreWalkedThrough) {
    StartGame("0\n" + FrameLines(30, kSixtiethTicks, "+W"));
    PlacePlayer(7.5f, 5.5f, kHalfPi);  // east through the phantom square (8..10, 5)
    Frames(30);
    // Thirty frames at 5 cells per second cover 2.5 cells from x 7.5, so passing 9.9 means the
    // phantom cells from x 8 to 10 did not block.
    EXPECT_GT(thePlayer.x, 9.9f);
}

TEST_F(Movement, ShiftRunsFromTheFrameAfterItIsSeen) {
    // Each line is one 166667-tick frame. Shift is pressed with W on the first frame and released
    // on the third, so the expected speeds are 5, 10, 10, 5: running both starts and ends one
    // frame late.
    StartGame("0\n166667 +W +LSHIFT\n166667\n166667 -LSHIFT\n166667\n");
    const float dt = FrameSeconds(kSixtiethTicks);
    float y = 20.0f;
    for (float speed : {5.0f, 10.0f, 10.0f, 5.0f}) {
        ASSERT_EQ(Frame(), -1);
        // The sum is grouped as (1 * speed) * dt and added frame by frame, because EXPECT_EQ
        // compares floats exactly and another order could round differently.
        y = y + (1.0f * speed) * dt;
        EXPECT_EQ(thePlayer.y, y) << "at speed " << speed;
    }
}

TEST_F(Movement, RightShiftDoesNotRun) {
    StartGame("0\n166667 +W +RSHIFT\n166667\n");
    Frames(2);
    // With the right shift held, speed stays at walking's 5, and y after two frames is exactly two
    // walking steps from 20.
    EXPECT_EQ(thePlayer.speed, 5.0f);
    const float step = (1.0f * 5.0f) * FrameSeconds(kSixtiethTicks);
    EXPECT_EQ(thePlayer.y, (20.0f + step) + step);
}

TEST_F(Movement, OpposedKeysCancelUpToRounding) {
    StartGame("0\n" + FrameLines(20, kSixtiethTicks, "+W +S +LEFT +RIGHT"));
    PlacePlayer(3.5f, 17.5f, 1.0f);
    Frames(20);
    EXPECT_NEAR(thePlayer.x, 3.5f, 1e-5f);
    EXPECT_NEAR(thePlayer.y, 17.5f, 1e-5f);
    // Forward and back, and both turns, are all held together. Position and heading may drift only
    // by rounding, within 1e-5.
    EXPECT_NEAR(thePlayer.heading, 1.0f, 1e-5f);
}

TEST_F(Movement, ShortTurnsSetTheWalkingDirection) {
    for (auto [key, sign] : {std::pair{"RIGHT", 1.0f}, {"LEFT", -1.0f}}) {
        // The first frame turns with RIGHT or LEFT and the second walks. A right turn must give +x
        // and a left turn -x, while y still grows from 20.5, so the turn stays within a quarter
        // turn of heading 0.
        StartGame("0\n166667 ^" + std::string(key) + "\n166667 +W\n");
        PlacePlayer(24.5f, 20.5f, 0.0f);  // the big room
        Frames(2);
        EXPECT_EQ(std::signbit(thePlayer.x - 24.5f), sign < 0.0f) << key;
        EXPECT_GT(thePlayer.y, 20.5f);
    }
}

// Frames of a cell or more: a stall, a suspended process, a clock jump.
struct LongFrameCase {
    const char* where;
    float x, y, heading;
    const char* keys;
    // Frame length in 100 ns ticks; negative values model the clock going back.
    long long ticks;
    // The rectangle the player must stay in (a room or corridor it cannot legally leave).
    float minX, maxX, minY, maxY;
};

class LongFrames : public GameFrames, public testing::WithParamInterface<LongFrameCase> {};

TEST_P(LongFrames, NeverCrossAWallNorLeaveTheLevelNorCarryFarther) {
    const LongFrameCase c = GetParam();
    StartGame("0\n" + FrameLines(4, c.ticks, c.keys));
    PlacePlayer(c.x, c.y, c.heading);
    for (int frame = 0; frame < 4; ++frame) {
        const float x = thePlayer.x;
        const float y = thePlayer.y;
        ASSERT_EQ(Frame(), -1);
        const float travel = std::hypot(thePlayer.x - x, thePlayer.y - y);
        // A frame's travel may not exceed kMaxFrameTravel, plus one part in ten thousand for
        // rounding, however long the frame.
        EXPECT_LE(travel, kMaxFrameTravel * 1.0001f) << c.where;
        EXPECT_NE(CellCharacterAt(game_->map, thePlayer.x, thePlayer.y), kWallCell) << c.where;
        EXPECT_NE(CellCharacterAt(game_->map, thePlayer.x, thePlayer.y), kBreakableCell) << c.where;
        EXPECT_GE(thePlayer.x, c.minX) << c.where;
        EXPECT_LT(thePlayer.x, c.maxX) << c.where;
        EXPECT_GE(thePlayer.y, c.minY) << c.where;
        EXPECT_LT(thePlayer.y, c.maxY) << c.where;
    }
    // The column 1 case runs into the breakable block at (1, 12). The block must still be there
    // afterwards, since no case presses SPACE.
    EXPECT_EQ(MapCell(1, 12), kBreakableCell) << "no block is shot without SPACE";
}

// At 10,000 ticks a millisecond, these are 0.5 s, 5 s and a million seconds.
constexpr long long kHalfSecond = 5000000;
constexpr long long kFiveSeconds = 50000000;
constexpr long long kMillionSeconds = 10000000000000;

INSTANTIATE_TEST_SUITE_P(
    Cases, LongFrames,
    testing::Values(
        // The start pocket: x 6..7, y 20..22, whatever the frame time and direction.
        LongFrameCase{"pocket W 0.5s", 6.0f, 20.0f, 0.0f, "+W", kHalfSecond, 6, 7, 20, 22},
        LongFrameCase{"pocket W 5s run", 6.0f, 20.0f, 0.0f, "+W +LSHIFT", kFiveSeconds, 6, 7, 20,
                      22},
        LongFrameCase{"pocket W 1e6s", 6.5f, 21.5f, kPi, "+W", kMillionSeconds, 6, 7, 20, 22},
        LongFrameCase{"pocket S -5s", 6.5f, 20.5f, 0.0f, "+S", -kFiveSeconds, 6, 7, 20, 22},
        LongFrameCase{"pocket W -1e6s", 6.5f, 20.5f, 0.0f, "+W", -kMillionSeconds, 6, 7, 20, 22},
        // The corridor of rows 17 and 18, columns 1..15.
        LongFrameCase{"corridor east 0.5s", 2.5f, 17.5f, kHalfPi, "+W", kHalfSecond, 1, 16, 17, 19},
        LongFrameCase{"corridor east 5s run", 2.5f, 17.5f, kHalfPi, "+W +LSHIFT", kFiveSeconds, 1,
                      16, 17, 19},
        LongFrameCase{"corridor west -0.5s", 14.5f, 18.5f, kHalfPi, "+W", -kHalfSecond, 1, 16, 17,
                      19},
        // Column 1 up to the breakable block (1, 12): it stops the walk without being shot.
        LongFrameCase{"column 1 north 1e6s", 1.5f, 17.5f, kPi, "+W +LSHIFT", kMillionSeconds, 1, 2,
                      13, 19},
        // Into the border from its inner cells.
        LongFrameCase{"border west 1e6s", 1.5f, 1.5f, -kHalfPi, "+W +LSHIFT", kMillionSeconds, 1,
                      29, 1, 29},
        LongFrameCase{"border north S 5s", 1.5f, 1.5f, 0.0f, "+S", kFiveSeconds, 1, 29, 1, 29},
        LongFrameCase{"border south -1e6s", 27.5f, 28.5f, kPi, "+W +LSHIFT", -kMillionSeconds, 1,
                      29, 1, 29},
        LongFrameCase{"border corner 5s", 28.5f, 28.5f, 0.785398f, "+W", kFiveSeconds, 1, 29, 1,
                      29}),
    [](const auto& test) {
        // Test names allow only letters, digits and underscores, so "pocket W 0.5s" becomes
        // "pocket_W_0_5s".
        std::string name = test.param.where;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(Movement, ALongFrameCarriesAtMostTheCapAlongAnOpenCorridor) {
    StartGame("0\n" + FrameLines(1, kFiveSeconds, "+W"));
    PlacePlayer(2.5f, 17.5f, kHalfPi);
    Frames(1);
    // Five seconds at 5 cells per second asks for 25 cells, more than the 13.5 cells from x 2.5 to
    // the corridor's end at 16. The capped distance is open floor, so the player ends exactly
    // kMaxFrameTravel east of 2.5.
    EXPECT_NEAR(thePlayer.x, 2.5f + kMaxFrameTravel, 1e-4f);
    EXPECT_NEAR(thePlayer.y, 17.5f, 1e-4f);
}

TEST_F(Movement, AStepJustUnderOneCellIsTheOrdinaryStep) {
    // 0.199 s walking is 0.995 cells: one step, tested once at its destination. That
    // destination (1.5 + 0.995, 17.5) is floor, so the step stands exactly.
    StartGame("0\n1990000 +W\n");
    PlacePlayer(1.5f, 17.5f, kHalfPi);
    Frames(1);
    const float dt = FrameSeconds(1990000);
    // sin is taken in double and narrowed, then multiplied by speed and dt in that order. The
    // exact comparison therefore matches one uncapped step of about 0.995 cells, landing near x
    // 2.495.
    const float sx = (static_cast<float>(std::sin(static_cast<double>(kHalfPi))) * 5.0f) * dt;
    EXPECT_EQ(thePlayer.x, 1.5f + sx);
}

}  // namespace
