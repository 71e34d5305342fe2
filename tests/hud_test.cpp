// The overlays of a game frame and the window title's frame rate.
#include <gtest/gtest.h>

#include <limits>

#include "game/frame_clock.h"
#include "render/hud.h"
#include "render/window_title.h"
#include "view_test_support.h"

namespace {

constexpr char16_t kView = u'~';  // stands for whatever the column pass drew

// Each Draw refills the whole buffer with kView before DrawHud, so any cell still holding kView
// afterwards was not written by the HUD.
struct HudFixture : testing::Test {
    ScreenBuffer buffer;
    LevelMap map = BuildLevelMap();
    WeaponSprite pistol = BuildPistolSprite();
    WeaponSprite shotgun = BuildShotgunSprite();

    void Draw(float x, float y, GameFlags flags) {
        buffer.fill(kView);
        DrawHud(buffer, map, x, y, flags, pistol, shotgun);
    }
    int CountOf(char16_t glyph) const {
        return static_cast<int>(std::count(buffer.begin(), buffer.end(), glyph));
    }
};

TEST_F(HudFixture, TipLineThenItsZeroThenTheViewWhetherOrNotTheMapIsShown) {
    for (bool mapShown : {true, false}) {
        // Row 0 must come out the same whether or not the map is shown.
        Draw(6.0f, 20.0f, GameFlags{false, mapShown, true, false});
        // Row 0 holds 64 tip characters, a '\0' at column 64, then 55 untouched view cells, which
        // makes 64 + 1 + 55 columns.
        const std::u16string row0(buffer.begin(), buffer.begin() + kScreenColumns);
        EXPECT_EQ(row0.substr(0, 64), kTipText);
        EXPECT_EQ(row0[64], u'\0');
        EXPECT_EQ(row0.substr(65), std::u16string(55, kView));
    }
}

TEST_F(HudFixture, MiniMapCopiesTheLevelWithTheMarkOnThePlayersCell) {
    map[19 * 30 + 6] = kFloorCell;  // a shot block shows as floor
    // Both positions truncate to cell (6, 20), so the mark lands in the same place.
    for (auto [x, y] : {std::pair{6.0f, 20.0f}, {6.99f, 20.5f}}) {
        Draw(x, y, GameFlags{});
        for (int row = 0; row < kMapRows; ++row) {
            for (int col = 0; col < kMapColumns; ++col) {
                const char16_t expected =
                    (col == 6 && row == 20) ? kPlayerMark : map[row * kMapColumns + col];
                // The mini map starts at screen row 10, so map row r is screen row r + 10.
                EXPECT_EQ(ScreenCell(buffer, col, row + 10), expected) << col << "," << row;
            }
        }
        // Cell (6, 20) is therefore screen cell (6, 30), and it is the only 'X' on the screen.
        EXPECT_EQ(ScreenCell(buffer, 6, 30), u'X');
        EXPECT_EQ(CountOf(u'X'), 1);
        EXPECT_EQ(ScreenCell(buffer, 8, 14), u',') << "a phantom cell shows as ','";
    }
}

TEST_F(HudFixture, HiddenMapLeavesTheViewAndNoMark) {
    Draw(6.0f, 20.0f, GameFlags{false, false, true, false});
    // With the map hidden, every cell below the tip where the map would be keeps the view.
    for (int row = 10; row < kScreenRows; ++row) {
        for (int col = 0; col < kMapColumns; ++col) {
            EXPECT_EQ(ScreenCell(buffer, col, row), kView) << col << "," << row;
        }
    }
    EXPECT_EQ(CountOf(u'X'), 0);
}

TEST_F(HudFixture, WeaponPicturesAreOpaqueRectanglesOnTheBottomRow) {
    // Pistol: 18 x 8 at columns 80..97, rows 32..39; the rest of the shotgun's rectangle shows
    // the view.
    Draw(6.0f, 20.0f, GameFlags{false, false, true, false});
    // Both pictures end on the bottom row, 39: the pistol's 8 rows start at 32 and the shotgun's
    // 13 rows start at 27.
    for (int row = 27; row < kScreenRows; ++row) {
        for (int col = 80; col <= 104; ++col) {
            const bool inPistol = row >= 32 && col <= 97;
            const char16_t expected =
                inPistol ? pistol[(row - 32) * kPistolWidth + (col - 80)] : kView;
            EXPECT_EQ(ScreenCell(buffer, col, row), expected) << col << "," << row;
        }
    }
    EXPECT_EQ(ScreenCell(buffer, 80, 32), u' ') << "the sprite's blanks cover the view";

    // Shotgun: the whole 25 x 13 rectangle at columns 80..104, rows 27..39.
    Draw(6.0f, 20.0f, GameFlags{false, false, false, true});
    for (int row = 27; row < kScreenRows; ++row) {
        for (int col = 80; col <= 104; ++col) {
            EXPECT_EQ(ScreenCell(buffer, col, row), shotgun[(row - 27) * kShotgunWidth + col - 80])
                << col << "," << row;
        }
    }
    // Only the tip, its 0 and the picture were written.
    EXPECT_EQ(CountOf(kView), kScreenCells - 65 - kShotgunWidth * kShotgunHeight);
}

TEST_F(HudFixture, NoWeaponFlagDrawsNoPicture) {
    Draw(6.0f, 20.0f, GameFlags{false, false, false, false});
    // With neither weapon flag set, only the 65 tip cells change.
    EXPECT_EQ(CountOf(kView), kScreenCells - 65);
}

TEST_F(HudFixture, AMarkOffTheMapIsNeverWrittenOutsideIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Positions left of, right of, above and below the map, huge values and NaN must all leave the
    // mark out.
    for (auto [x, y] : {std::pair{-5.0f, 20.0f},
                        {31.0f, 20.0f},
                        {6.0f, -3.0f},
                        {6.0f, 30.0f},
                        {1e9f, 1e9f},
                        {-1e9f, 5.0f},
                        {nan, 5.0f}}) {
        Draw(x, y, GameFlags{});
        EXPECT_EQ(CountOf(u'X'), 0) << x << "," << y;
        // The map and the pistol are still drawn whole, and only the mark is dropped.
        EXPECT_EQ(CountOf(kView), kScreenCells - 65 - kMapCells - kPistolWidth * kPistolHeight);
    }
    Draw(-0.5f, 0.5f, GameFlags{});  // -0.5 truncates to column 0: still on the map
    // Map row 0 is screen row 10, so the mark shows at (0, 10).
    EXPECT_EQ(ScreenCell(buffer, 0, 10), u'X');
}

struct RateCase {
    std::int64_t ticks;
    const char16_t* rate;
};

class WindowTitleRate : public testing::TestWithParam<RateCase> {};

// The rate is 1 over the frame's seconds, formatted to six significant digits as a default wide
// stream does.
TEST_P(WindowTitleRate, FormatsLikeAWideStreamsDefaultFloat) {
    const RateCase c = GetParam();
    EXPECT_EQ(FormatFrameRate(FrameSeconds(c.ticks)), c.rate) << c.ticks;
}

// 1000000 ticks give 10, so a tick is 100 ns and 10 ticks are 1e-6 s, a rate of 1e+06; 0 ticks
// give inf and negative ticks a negative rate; 2e11 ticks are 20000 s, which gives 0.00005 and
// switches to exponent form as 5e-05.
INSTANTIATE_TEST_SUITE_P(FrameTimes, WindowTitleRate,
                         testing::Values(RateCase{1000000, u"10"}, RateCase{200000, u"50"},
                                         RateCase{166667, u"59.9999"}, RateCase{123456, u"81.0005"},
                                         RateCase{30000, u"333.333"}, RateCase{10, u"1e+06"},
                                         RateCase{0, u"inf"}, RateCase{-200000, u"-50"},
                                         RateCase{1, u"1e+07"}, RateCase{30000000, u"0.333333"},
                                         RateCase{20000000000, u"0.0005"},
                                         RateCase{200000000000, u"5e-05"}));

}  // namespace
