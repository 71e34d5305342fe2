// The level and the weapon pictures as built from their rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/level_data.h"

namespace {

// Maps are row-major with kMapColumns cells to a row, so (x, y) sits at y * kMapColumns + x. For
// example, cell (18, 1) is index 1 * 30 + 18 = 48. Nothing checks bounds, so callers keep x and y
// inside the 30 by 30 grid.
char16_t Cell(const LevelMap& map, int x, int y) {
    return map[y * kMapColumns + x];
}

// The four counts add up to 294 + 35 + 9 + 562 = 900, the whole map, so every cell is one of these
// four characters and nothing else.
TEST(LevelMap, IsThirtyRowsOfThirtyWithTheCellsTheLevelIsKnownBy) {
    const LevelMap map = BuildLevelMap();
    ASSERT_EQ(map.size(), 900u);
    EXPECT_EQ(map.substr(30 * 18, 30), u"*...............*.*..........*");  // row 18
    EXPECT_EQ(Cell(map, 18, 1), u'#');
    EXPECT_EQ(Cell(map, 8, 4), u',');
    EXPECT_EQ(Cell(map, 0, 15), u'*');
    EXPECT_EQ(Cell(map, 1, 18), u'.');
    EXPECT_EQ(std::count(map.begin(), map.end(), u'*'), 294);
    EXPECT_EQ(std::count(map.begin(), map.end(), u'#'), 35);
    EXPECT_EQ(std::count(map.begin(), map.end(), u','), 9);
    EXPECT_EQ(std::count(map.begin(), map.end(), u'.'), 562);
}

// One loop covers all four edges because the map is square: i walks the top and bottom rows and
// the left and right columns at once.
TEST(LevelMap, BorderIsAllWall) {
    const LevelMap map = BuildLevelMap();
    for (int i = 0; i < kMapColumns; ++i) {
        EXPECT_EQ(Cell(map, i, 0), u'*') << i;
        EXPECT_EQ(Cell(map, i, 29), u'*') << i;
        EXPECT_EQ(Cell(map, 0, i), u'*') << i;
        EXPECT_EQ(Cell(map, 29, i), u'*') << i;
    }
}

TEST(LevelMap, BreakableAndPhantomCellsAreWhereTheLevelPutsThem) {
    const LevelMap map = BuildLevelMap();
    std::vector<std::pair<int, int>> breakable;
    for (int y = 1; y <= 9; ++y) {
        breakable.emplace_back(18, y);
    }
    for (auto cell : {std::pair{1, 12},
                      {17, 12},
                      {3, 16},
                      {5, 16},
                      {7, 16},
                      {10, 16},
                      {12, 16},
                      {14, 16},
                      {2, 19},
                      {4, 19},
                      {6, 19},
                      {9, 19},
                      {11, 19},
                      {13, 19},
                      {17, 23},
                      {18, 26}}) {
        breakable.push_back(cell);
    }
    for (int x = 19; x <= 28; ++x) {
        breakable.emplace_back(x, 23);
    }
    // Nine cells of column 18, the sixteen listed and ten of row 23 make 35, which is the map's
    // whole count of '#', so this list names every breakable cell. Likewise, the 3 by 3 phantom
    // square below accounts for all nine ','.
    ASSERT_EQ(breakable.size(), 35u);
    for (auto [x, y] : breakable) {
        EXPECT_EQ(Cell(map, x, y), u'#') << x << "," << y;
    }
    for (int y = 4; y <= 6; ++y) {
        for (int x = 8; x <= 10; ++x) {
            EXPECT_EQ(Cell(map, x, y), u',') << x << "," << y;
        }
    }
}

// Floor cells (6, 20) and (6, 21) are ringed by wall on every side except (6, 19), which is
// breakable, so that cell is the pocket's only way out.
TEST(LevelMap, StartPocketIsClosedButForTheBreakableCellAbove) {
    const LevelMap map = BuildLevelMap();
    EXPECT_EQ(Cell(map, 6, 20), u'.');
    EXPECT_EQ(Cell(map, 6, 21), u'.');
    for (auto [x, y] : {std::pair{5, 20}, {7, 20}, {5, 21}, {7, 21}, {6, 22}, {5, 19}, {7, 19}}) {
        EXPECT_EQ(Cell(map, x, y), u'*') << x << "," << y;
    }
    EXPECT_EQ(Cell(map, 6, 19), u'#');
}

struct SpriteCase {
    const char* name;
    WeaponSprite (*build)();
    int width;
    int height;
    int backslashRow;
    int backslashColumn;
};

class WeaponSpriteShape : public testing::TestWithParam<SpriteCase> {};

// The pistol's backslash sits at 3 * 18 + 9 = 63 and the shotgun's at 2 * 25 + 12 = 62. The count
// of exactly one also catches a stray backslash elsewhere in the picture.
TEST_P(WeaponSpriteShape, HasItsSizeAndOneBackslashWhereDrawn) {
    const SpriteCase c = GetParam();
    const WeaponSprite sprite = c.build();
    ASSERT_EQ(sprite.size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(std::count(sprite.begin(), sprite.end(), u'\\'), 1);
    EXPECT_EQ(sprite[c.backslashRow * c.width + c.backslashColumn], u'\\');
}

INSTANTIATE_TEST_SUITE_P(Sprites, WeaponSpriteShape,
                         testing::Values(SpriteCase{"pistol", BuildPistolSprite, 18, 8, 3, 9},
                                         SpriteCase{"shotgun", BuildShotgunSprite, 25, 13, 2, 12}),
                         [](const auto& test) { return std::string(test.param.name); });

// Leading and trailing spaces are kept in the rows, so row r starts at r * width; row 7 of the
// pistol starts at 126.
TEST(WeaponSprite, SpacesArePartOfThePicture) {
    const WeaponSprite pistol = BuildPistolSprite();
    EXPECT_EQ(pistol.substr(0, 18), u"     -            ");
    EXPECT_EQ(pistol.substr(7 * 18, 18), u"       ########...");
    const WeaponSprite shotgun = BuildShotgunSprite();
    EXPECT_EQ(shotgun.substr(6 * 25, 25), u".............----#       ");
    EXPECT_EQ(shotgun.substr(12 * 25, 25), u"                ########.");
}

}  // namespace
