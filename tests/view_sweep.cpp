/*
 * Generates a fixed sequence of views from a seeded mt19937 and checks that a fast cast path
 * matches the literal caster in every column's hit bits and every screen cell. ViewSweep::Next
 * chooses a map every kViewsPerMap views, cycling through the level, the level with some breakable
 * cells shot, and random maps. It then places the player and draws the mode and palette.
 * FastPassMatchesLiteralOnSweep feeds the first N views to FastPassMatchesLiteral and adds the
 * view index and seed to any failure. Because every draw comes from one generator in a fixed
 * order, the seed and index are enough to rebuild a failing view.
 */
#include "view_sweep.h"

#include <cmath>
#include <sstream>

#include "game/column_pass.h"
#include "render/bit_cast.h"
#include "render/ray_caster.h"
#include "render/screen_buffer.h"

namespace {

// The number of consecutive views drawn on one map before NextMap is called again.
constexpr int kViewsPerMap = 40;
// pi/4 to double precision, used by NextHeading for headings at whole quarter turns.
constexpr double kQuarterPi = 0.78539816339744830962;
constexpr float kHeadingRange = 1000.0f;
// The share of open cells in a random map; the rest are split between the three other kinds.
constexpr double kOpenShare = 0.7;
// A cell that no pass ever writes, to show cells left unwritten.
constexpr char16_t kUnwritten = u'?';

// Only inner cells are drawn, so the border stays wall. Each inner cell is floor with probability
// 0.7, otherwise one of the three solid kinds with equal chance.
LevelMap RandomOpenMap(std::mt19937& random) {
    std::uniform_real_distribution<double> share(0.0, 1.0);
    const char16_t solid[] = {kWallCell, kBreakableCell, kPhantomCell};
    std::uniform_int_distribution<int> solidKind(0, 2);
    LevelMap map(kMapCells, kWallCell);
    for (int y = 1; y < kMapRows - 1; ++y) {
        for (int x = 1; x < kMapColumns - 1; ++x) {
            map[y * kMapColumns + x] =
                share(random) < kOpenShare ? kFloorCell : solid[solidKind(random)];
        }
    }
    // Forcing cell (1, 1) to floor guarantees PlaceIn's search finds a cell.
    map[kMapColumns + 1] = kFloorCell;  // at least one floor cell to stand in
    return map;
}

// Each breakable cell turns to floor independently with probability 1/2. The map is taken by
// value, so level_ itself is never changed.
LevelMap WithBlocksShot(LevelMap map, std::mt19937& random) {
    std::bernoulli_distribution shoot(0.5);
    for (char16_t& cell : map) {
        if (cell == kBreakableCell && shoot(random)) {
            cell = kFloorCell;
        }
    }
    return map;
}

// Prints the raw bits beside the value, so results that differ only in the last bit, or 0 against
// -0, can be told apart.
std::string Bits(float value) {
    std::ostringstream text;
    text << value << " (0x" << std::hex << BitCast<std::uint32_t>(value) << ")";
    return text.str();
}

std::string DescribeHit(const ColumnHit& hit) {
    return Bits(hit.distance) + (hit.wallEdge ? " wallEdge" : "") +
           (hit.breakableEdge ? " breakableEdge" : "") + (hit.phantom ? " phantom" : "");
}

// Compares distance bit patterns rather than using ==. This makes 0.0 and -0.0 differ, and lets
// two identical NaNs match.
bool SameHit(const ColumnHit& a, const ColumnHit& b) {
    return BitCast<std::uint32_t>(a.distance) == BitCast<std::uint32_t>(b.distance) &&
           a.wallEdge == b.wallEdge && a.breakableEdge == b.breakableEdge && a.phantom == b.phantom;
}

}  // namespace

std::string DescribeView(const SweepView& view) {
    std::ostringstream text;
    text << "x " << Bits(view.player.x) << ", y " << Bits(view.player.y) << ", heading "
         << Bits(view.player.heading) << ", mode "
         << (view.mode == CastMode::Title ? "Title" : "Game") << ", palette "
         << static_cast<int>(view.palette) << ", map:\n";
    for (int y = 0; y < kMapRows; ++y) {
        for (int x = 0; x < kMapColumns; ++x) {
            text << static_cast<char>(view.map[y * kMapColumns + x]);
        }
        text << "\n";
    }
    return text.str();
}

ViewSweep::ViewSweep(std::uint32_t seed) : random_(seed), level_(BuildLevelMap()) {}

LevelMap ViewSweep::NextMap() {
    // NextMap only runs when count_ is a multiple of 40. Views 0 to 39 use the level, 40 to 79 the
    // level with blocks shot, 80 to 119 a random map, and view 120 returns to the level.
    switch (count_ / kViewsPerMap % 3) {
        case 0:
            return level_;
        case 1:
            return WithBlocksShot(level_, random_);
        default:
            return RandomOpenMap(random_);
    }
}

// A random floor cell; inside it, on its left or top grid line, or on its top-left corner.
// (The right and bottom lines of a cell are the left and top lines of its neighbours.)
PlayerState ViewSweep::PlaceIn(const LevelMap& map) {
    std::uniform_int_distribution<int> anyCell(0, kMapCells - 1);
    int cell = anyCell(random_);
    // Redraws until it lands on a floor cell. This ends only if the map has at least one floor
    // cell.
    while (map[cell] != kFloorCell) {
        cell = anyCell(random_);
    }
    std::uniform_real_distribution<float> within(0.0f, 1.0f);
    float x = static_cast<float>(cell % kMapColumns);
    float y = static_cast<float>(cell / kMapColumns);
    // Placement 0 is inside the cell, 1 on its top line (y stays whole), 2 on its left line (x
    // stays whole) and 3 on its top-left corner. within draws from [0, 1), so the position never
    // reaches the next cell.
    const int placement = std::uniform_int_distribution<int>(0, 3)(random_);
    if (placement == 0 || placement == 1) {
        x += within(random_);
    }
    if (placement == 0 || placement == 2) {
        y += within(random_);
    }
    return PlayerState{.x = x, .heading = NextHeading(), .y = y, .speed = 5.0f};
}

float ViewSweep::NextHeading() {
    if (std::bernoulli_distribution(0.5)(random_)) {
        std::uniform_real_distribution<float> any(-kHeadingRange, kHeadingRange);
        return any(random_);
    }
    // 1000 / 0.785398 truncates to 1273. Headings therefore run from -1273 to 1273 quarter turns,
    // about ±999.8 rad.
    const int mostQuarters = static_cast<int>(kHeadingRange / kQuarterPi);
    std::uniform_int_distribution<int> quarters(-mostQuarters, mostQuarters);
    return static_cast<float>(quarters(random_) * kQuarterPi);
}

SweepView ViewSweep::Next() {
    if (viewsOnMap_ == 0) {
        // A new map is drawn only when viewsOnMap_ has wrapped back to 0.
        currentMap_ = NextMap();
    }
    // Wraps to 0 after every 40 views, so the next call draws a new map.
    viewsOnMap_ = (viewsOnMap_ + 1) % kViewsPerMap;
    const PlayerState player = PlaceIn(currentMap_);
    const bool game = std::bernoulli_distribution(0.5)(random_);
    // Three values cast to ShadePalette cover all three palettes.
    const int palette = std::uniform_int_distribution<int>(0, 2)(random_);
    SweepView view{currentMap_, player, game ? CastMode::Game : CastMode::Title,
                   static_cast<ShadePalette>(palette)};
    ++count_;
    return view;
}

std::string CastPathTestName(const testing::TestParamInfo<CastPath>& info) {
    return CastPathName(info.param);
}

void SkipUnlessProcessorRuns(CastPath path) {
    if (!ProcessorRuns(path)) {
        GTEST_SKIP() << "this processor (or its operating system) cannot run the "
                     << CastPathName(path) << " path";
    }
}

testing::AssertionResult FastPassMatchesLiteral(const SweepView& view, CastPath path) {
    ViewCast cast;
    // PrepareViewCast and CastColumns fill every column's hit on the fast path first. Each column
    // is then recomputed with CastColumn and compared, and the first mismatch is reported with the
    // whole view.
    PrepareViewCast(path, view.map, view.player, view.mode, cast);
    ColumnHits hits;
    CastColumns(path, cast, hits);
    for (int column = 0; column < kScreenColumns; ++column) {
        const ColumnHit literal = CastColumn(view.map, view.player, column, view.mode);
        const ColumnHit fast = HitOfColumn(hits, column);
        if (!SameHit(fast, literal)) {
            return testing::AssertionFailure()
                   << "column " << column << ": fast " << DescribeHit(fast) << ", literal "
                   << DescribeHit(literal) << "\n"
                   << DescribeView(view);
        }
    }
    ScreenBuffer fast;
    ScreenBuffer literal;
    // Both buffers start as '?'. Comparing the two alone would let a cell that neither pass writes
    // go unnoticed, so a '?' left in the fast buffer also fails.
    fast.fill(kUnwritten);
    literal.fill(kUnwritten);
    DrawColumnPassOn(path, fast, view.map, view.player, view.mode, view.palette);
    DrawLiteralColumnPass(literal, view.map, view.player, view.mode, view.palette);
    for (int cell = 0; cell < kScreenCells; ++cell) {
        if (fast[cell] != literal[cell] || fast[cell] == kUnwritten) {
            return testing::AssertionFailure()
                   << "cell (column " << cell % kScreenColumns << ", row " << cell / kScreenColumns
                   << "): fast U+" << std::hex << static_cast<int>(fast[cell]) << ", literal U+"
                   << static_cast<int>(literal[cell]) << std::dec << "\n"
                   << DescribeView(view);
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult FastPassMatchesLiteralOnSweep(std::uint32_t seed, int views,
                                                       CastPath path) {
    ViewSweep sweep(seed);
    for (int i = 0; i < views; ++i) {
        testing::AssertionResult result = FastPassMatchesLiteral(sweep.Next(), path);
        if (!result) {
            // Adds the view index and seed to the first failure's message.
            return result << "(view " << i << " of the sweep from seed " << seed << ")";
        }
    }
    return testing::AssertionSuccess();
}
