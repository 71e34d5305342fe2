// Glyphs of single columns and of the game's first view.
#include <gtest/gtest.h>

#include "game/column_pass.h"
#include "render/shading.h"
#include "view_test_support.h"

namespace {

constexpr char16_t kSentinel = u'?';

// A column made of bands: `ceilingRows` ceiling glyphs, then wall glyphs down to row 39 or to
// the first floor row, then the floor glyphs of the palette for the remaining rows.
std::u16string Bands(int ceilingRows, int wallRows, char16_t ceiling, char16_t wall,
                     const std::u16string& floorRows) {
    std::u16string column(static_cast<std::size_t>(ceilingRows), ceiling);
    column += std::u16string(static_cast<std::size_t>(wallRows), wall);
    column += floorRows.substr(floorRows.size() - static_cast<std::size_t>(40 - column.size()));
    return column;
}

// Floor rows 23..39 by palette: b falls from 0.85 to 0.05 down the rows.
const std::u16string kBrightFloor = u"░░░▒▒▒▒▒▓▓▓▓▓████";
const std::u16string kDarkFloor = u"        ░░░░░▒▒▒▒";

std::u16string ShadeOne(float distance, ShadePalette palette, bool wallEdge = false,
                        bool breakableEdge = false, bool phantom = false) {
    ScreenBuffer buffer;
    buffer.fill(kSentinel);
    ShadeColumn(buffer, 7, ColumnHit{distance, wallEdge, breakableEdge, phantom}, palette);
    for (int column = 0; column < kScreenColumns; ++column) {
        if (column != 7) {
            EXPECT_EQ(ColumnGlyphs(buffer, column), std::u16string(40, kSentinel))
                << "column " << column << " was written";
        }
    }
    return ColumnGlyphs(buffer, 7);
}

struct BandCase {
    float distance;
    int ceilingRows;  // rows 0..ceiling
    int wallRows;
    char16_t litWall;
    char16_t darkWall;
};

class ColumnBands : public testing::TestWithParam<BandCase> {};

TEST_P(ColumnBands, CeilingWallAndFloorRowsFollowTheDistance) {
    const BandCase c = GetParam();
    EXPECT_EQ(ShadeOne(c.distance, ShadePalette::Lit),
              Bands(c.ceilingRows, c.wallRows, u'▒', c.litWall, kBrightFloor));
    EXPECT_EQ(ShadeOne(c.distance, ShadePalette::Title),
              Bands(c.ceilingRows, c.wallRows, u'▒', c.litWall, kBrightFloor));
    EXPECT_EQ(ShadeOne(c.distance, ShadePalette::Dark),
              Bands(c.ceilingRows, c.wallRows, u'░', c.darkWall, kDarkFloor));
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ColumnBands,
    testing::Values(
        // Off the map: ceiling 18, wall rows 19..22 blank, floor from row 23.
        BandCase{30.0f, 19, 4, u' ', u' '}, BandCase{30.000078f, 19, 4, u' ', u' '},
        // A block at the first step: ceiling -380, all wall.
        BandCase{0.1f, 0, 40, u'█', u'▒'},
        // The 19th step: ceiling -1; the 20th: ceiling 0, so row 0 alone is ceiling.
        BandCase{1.9000003f, 0, 40, u'█', u'▒'}, BandCase{2.0000002f, 1, 39, u'█', u'▒'},
        // The 100th step: 20 - 40 / d rounds to exactly 16.
        BandCase{10.000002f, 17, 8, u'▒', u' '},
        // Wall glyph thresholds at the 75th, 76th, 150th and 299th steps.
        BandCase{7.499995f, 15, 12, u'█', u'▒'}, BandCase{7.599995f, 15, 12, u'▓', u' '},
        BandCase{15.000021f, 18, 6, u'░', u' '}, BandCase{29.900078f, 19, 4, u'░', u' '}));

TEST(ColumnEdges, OverrideOnlyTheWallBandInEveryPalette) {
    for (ShadePalette palette : {ShadePalette::Title, ShadePalette::Lit, ShadePalette::Dark}) {
        const char16_t ceiling = palette == ShadePalette::Dark ? u'░' : u'▒';
        const std::u16string& floor = palette == ShadePalette::Dark ? kDarkFloor : kBrightFloor;
        // 10.000002: ceiling rows 0..16, wall rows 17..24, floor rows 25..39.
        EXPECT_EQ(ShadeOne(10.000002f, palette, true, false, false),
                  Bands(17, 8, ceiling, u' ', floor));
        EXPECT_EQ(ShadeOne(10.000002f, palette, false, false, true),
                  Bands(17, 8, ceiling, u' ', floor));
        // '#' even where the dark wall would be blank.
        EXPECT_EQ(ShadeOne(10.000002f, palette, false, true, false),
                  Bands(17, 8, ceiling, u'#', floor));
        // The overrides apply in order: wall edge, phantom, breakable edge last.
        EXPECT_EQ(ShadeOne(3.0f, palette, true, true, true), Bands(7, 28, ceiling, u'#', floor));
    }
}

TEST(FloorRows, RowTwentyTwoWouldBeLightShadeSinceBIsBelowPointNine) {
    // b of row 22 is 0.9 in single precision, 0.89999998: below 0.9 in double. A distance of
    // 40 (never returned by a cast) is the one that makes row 22 a floor row.
    EXPECT_EQ(ShadeOne(40.0f, ShadePalette::Lit)[22], u'░');
    EXPECT_EQ(ShadeOne(40.0f, ShadePalette::Lit)[21], u' ');  // the wall row: 40 >= 30
}

// The game's first view from (6.0, 20.0) at heading 0, before any overlay.
ScreenBuffer FirstGameView(ShadePalette palette) {
    ScreenBuffer buffer;
    buffer.fill(kSentinel);
    DrawColumnPass(buffer, BuildLevelMap(),
                   PlayerState{.x = 6.0f, .heading = 0.0f, .y = 20.0f, .speed = 5.0f},
                   CastMode::Game, palette);
    return buffer;
}

TEST(GameStartView, DarkAndLitGlyphsCellByCell) {
    struct PaletteCase {
        ShadePalette palette;
        char16_t ceiling;
        char16_t wall;
    };
    for (const PaletteCase c : {PaletteCase{ShadePalette::Dark, u'░', u'▒'},
                                PaletteCase{ShadePalette::Lit, u'▒', u'█'}}) {
        const ScreenBuffer view = FirstGameView(c.palette);
        for (int column = 0; column < kScreenColumns; ++column) {
            std::u16string expected;
            if (column <= 59) {
                expected = std::u16string(40, c.wall);  // the wall beside the player
            } else if (column <= 61) {
                expected = c.ceiling + std::u16string(39, u' ');  // the corner (6, 22)
            } else if (column <= 107) {
                expected = c.ceiling + std::u16string(39, c.wall);
            } else {
                expected = std::u16string(2, c.ceiling) + std::u16string(38, c.wall);
            }
            EXPECT_EQ(ColumnGlyphs(view, column), expected) << "column " << column;
        }
    }
}

}  // namespace
