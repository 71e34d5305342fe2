// The cells drawn into pixels: where the grid lies in the window, blocks and shades that tile
// without a gap or a seam at every size, text inside its cell, and whole frames read back cell
// for cell.
#include <gtest/gtest.h>

#include <string>

#include "cell_reader.h"
#include "platform/window/window_cells.h"
#include "render/shading.h"
#include "window_frames.h"

using namespace window;

namespace {

// Tests compare pixels against these two values exactly, so the painter must draw ink in the
// foreground grey and leave everything else in the background grey, with no blending.
const std::uint32_t kLit = GreyPixel(kForegroundLevel);
const std::uint32_t kUnlit = GreyPixel(kBackgroundLevel);

// Each case pairs a window size and cell aspect (width over height) with the layout LayOutGrid
// must return; for example, 1001 x 700 at 0.5 gives a grid aspect of 120 x 0.5 / 40 = 1.5, so the
// full width of 1001 gives a height of 667.3, rounded to 667, and (700 - 667) / 2 = 16.5 puts the
// origin at 16.
struct GridLayoutCase {
    const char* what;
    int windowWidth;
    int windowHeight;
    double cellAspect;
    CellLayout expected;
};

// A cell half as wide as high makes a grid 1.5 times as wide as high.
const GridLayoutCase kGridLayouts[] = {
    {"the window's own shape: filled", 1200, 800, 0.5, {0, 0, 1200, 800}},
    {"too wide: full height, centred across", 1600, 800, 0.5, {200, 0, 1200, 800}},
    {"too high: full width, centred down", 1200, 1000, 0.5, {0, 100, 1200, 800}},
    {"odd sizes: rounded, centred", 1001, 700, 0.5, {0, 16, 1001, 667}},
    {"a wider cell: 666.7 rounded up, the half pixel of margin left above",
     1200,
     1000,
     0.6,
     {0, 166, 1200, 667}},
    {"no room", 0, 0, 0.5, {0, 0, 0, 0}},
};

TEST(GridLayout, KeepsTheCellsAspectFillsOneSideAndIsCentred) {
    // EXPECT_EQ does not stop the loop, so every case is checked, and each failure carries the
    // case's description.
    for (const GridLayoutCase& layout : kGridLayouts) {
        const CellLayout got =
            LayOutGrid(layout.windowWidth, layout.windowHeight, layout.cellAspect);
        EXPECT_EQ(got.originX, layout.expected.originX) << layout.what;
        EXPECT_EQ(got.originY, layout.expected.originY) << layout.what;
        EXPECT_EQ(got.width, layout.expected.width) << layout.what;
        EXPECT_EQ(got.height, layout.expected.height) << layout.what;
    }
}

// The pixel size of the grid painted at origin 0, 0, and patternUnit, the side in pixels of one
// dot of the shade pattern.
struct GridSize {
    const char* what;
    int width;
    int height;
    int patternUnit;
};

// The descriptions follow from width / 120 and height / 40; for example, 1001 / 120 = 8.3 gives
// columns of 8 or 9 pixels, and 667 / 40 = 16.7 gives rows of 16 or 17.
const GridSize kGridSizes[] = {
    {"8 x 16 cells", 960, 640, 1},
    {"cells of 8 or 9 by 16 or 17 pixels", 1001, 667, 1},
    {"the smallest window, 2 x 4 cells", 240, 160, 1},
    {"a high-density display, 16 x 32 cells of 2-pixel dots", 1920, 1280, 2},
    {"cells of 11 or 12 by 21 or 22 pixels", 1322, 853, 1},
};

// Named in test lists by what it is, not by its bytes.
void PrintTo(const GridSize& size, std::ostream* out) {
    *out << size.what;
}

// The font is opened once per suite and shared through the static font_, while SetUp sizes a fresh
// painter_ for each test from its GridSize.
class CellPainting : public testing::TestWithParam<GridSize> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(OpenWindowFont(font_, error)) << error;
    }

    static void TearDownTestSuite() { CloseWindowFont(font_); }

    void SetUp() override {
        SizeCellPainter(painter_, font_, CellLayout{0, 0, GetParam().width, GetParam().height},
                        GetParam().patternUnit);
    }

    // The pixels are read row by row with the layout width as the stride; nothing checks bounds,
    // so x and y must lie inside the grid.
    std::uint32_t Pixel(int x, int y) const {
        return painter_.pixels[static_cast<std::size_t>(y) * painter_.layout.width + x];
    }

    PixelRect Paint(const FrameCells& cells) { return PaintCells(painter_, font_, cells.data()); }

    // A second painter of the same layout serves as scratch for ReadCells, so painter_'s pixels
    // under test are only read, never drawn over.
    CellRows ReadBack() {
        CellPainter reference;
        SizeCellPainter(reference, font_, painter_.layout, painter_.patternUnit);
        return ReadCells(reference, font_, painter_.pixels.data(), painter_.layout.width);
    }

    static WindowFont font_;
    CellPainter painter_;
};

WindowFont CellPainting::font_;

FrameCells Filled(char16_t glyph) {
    FrameCells cells;
    cells.fill(glyph);
    return cells;
}

// Cell edges must start at 0, end exactly at the grid's width and height, and step by the floor or
// one more; for example, width 1001 gives columns of 8 or 9 pixels, so no pixel column is skipped
// or shared.
TEST_P(CellPainting, CellEdgesShareTheGridOutEvenly) {
    const CellLayout& layout = painter_.layout;
    EXPECT_EQ(CellLeft(layout, 0), 0);
    EXPECT_EQ(CellLeft(layout, kScreenColumns), layout.width);
    EXPECT_EQ(CellTop(layout, 0), 0);
    EXPECT_EQ(CellTop(layout, kScreenRows), layout.height);
    const int narrowest = layout.width / kScreenColumns;
    for (int column = 0; column < kScreenColumns; ++column) {
        const int width = CellLeft(layout, column + 1) - CellLeft(layout, column);
        EXPECT_TRUE(width == narrowest || width == narrowest + 1) << "column " << column;
    }
    const int lowest = layout.height / kScreenRows;
    for (int row = 0; row < kScreenRows; ++row) {
        const int height = CellTop(layout, row + 1) - CellTop(layout, row);
        EXPECT_TRUE(height == lowest || height == lowest + 1) << "row " << row;
    }
}

TEST_P(CellPainting, FullBlocksCoverEveryPixel) {
    Paint(Filled(kFullBlock));
    for (int y = 0; y < painter_.layout.height; ++y) {
        for (int x = 0; x < painter_.layout.width; ++x) {
            // ASSERT_EQ ends the test at the first gap, so a failure is reported once rather than
            // once per pixel.
            ASSERT_EQ(Pixel(x, y), kLit) << "gap at pixel (" << x << ", " << y << ")";
        }
    }
}

struct ShadeCase {
    char16_t glyph;
    int litDotsOfFour;
};

const ShadeCase kShades[] = {{kLightShade, 1}, {kMediumShade, 2}, {kDarkShade, 3}};

// Every 2 x 2 square of dots, wherever it lies across cell edges, lights the shade's count:
// the pattern runs on across cells without a seam.
TEST_P(CellPainting, ShadesTileWithoutSeams) {
    const int unit = painter_.patternUnit;
    for (const ShadeCase& shade : kShades) {
        // The flag is cleared before each shade, as ReadCell also does after using a painter as
        // scratch.
        painter_.shownValid = false;
        Paint(Filled(shade.glyph));
        // The window steps one dot at a time and stops where a whole 2 x 2 square of dots still
        // fits; for example, with unit 2 and width 1920, x runs 0, 2, …, 1916.
        for (int y = 0; y + 2 * unit <= painter_.layout.height; y += unit) {
            for (int x = 0; x + 2 * unit <= painter_.layout.width; x += unit) {
                int lit = 0;
                for (int dot = 0; dot < 4; ++dot) {
                    const std::uint32_t pixel = Pixel(x + (dot % 2) * unit, y + (dot / 2) * unit);
                    // Each sampled pixel must be exactly lit or unlit, since shades are drawn
                    // without any grey in between.
                    ASSERT_TRUE(pixel == kLit || pixel == kUnlit);
                    lit += pixel == kLit ? 1 : 0;
                }
                ASSERT_EQ(lit, shade.litDotsOfFour)
                    << "glyph U+" << std::hex << static_cast<int>(shade.glyph) << std::dec
                    << " at pixel (" << x << ", " << y << ")";
            }
        }
    }
}

// A dot is square: all pixels of one dot are alike.
TEST_P(CellPainting, ShadeDotsArePatternUnitsSquare) {
    const int unit = painter_.patternUnit;
    Paint(Filled(kMediumShade));
    for (int y = 0; y < painter_.layout.height; ++y) {
        for (int x = 0; x < painter_.layout.width; ++x) {
            // x - x % unit is the dot's top-left pixel; for example, with unit 2, pixel (5, 3)
            // must equal (4, 2).
            ASSERT_EQ(Pixel(x, y), Pixel(x - x % unit, y - y % unit)) << x << ", " << y;
        }
    }
}

TEST_P(CellPainting, EachShadeCellLightsItsShareOfPixels) {
    constexpr double kTolerance = 0.07;  // cells of odd sizes cut the pattern unevenly
    for (const ShadeCase& shade : kShades) {
        painter_.shownValid = false;
        Paint(Filled(shade.glyph));
        // Each cell is measured between its own edges from CellTop and CellLeft, so uneven cells
        // are counted as they were painted.
        for (int row = 0; row < kScreenRows; ++row) {
            for (int column = 0; column < kScreenColumns; ++column) {
                int lit = 0;
                int all = 0;
                for (int y = CellTop(painter_.layout, row); y < CellTop(painter_.layout, row + 1);
                     ++y) {
                    for (int x = CellLeft(painter_.layout, column);
                         x < CellLeft(painter_.layout, column + 1); ++x) {
                        lit += Pixel(x, y) == kLit ? 1 : 0;
                        ++all;
                    }
                }
                // For example, a medium shade in an 8 x 16 cell covers 32 whole 2 x 2 squares of
                // two lit dots each, so 64 of 128 pixels are lit, exactly 0.5.
                ASSERT_NEAR(static_cast<double>(lit) / all, shade.litDotsOfFour / 4.0, kTolerance)
                    << "cell (" << column << ", " << row << ")";
            }
        }
    }
}

// A W alone in a blank frame must leave every pixel outside its cell unlit and ink at least one
// pixel inside it.
TEST_P(CellPainting, TextIsDrawnInsideItsCellOnly) {
    constexpr int kColumn = 57;
    constexpr int kRow = 21;
    FrameCells cells = Filled(kBlank);
    cells[kRow * kScreenColumns + kColumn] = u'W';
    Paint(cells);
    const int left = CellLeft(painter_.layout, kColumn);
    const int right = CellLeft(painter_.layout, kColumn + 1);
    const int top = CellTop(painter_.layout, kRow);
    const int bottom = CellTop(painter_.layout, kRow + 1);
    int inked = 0;
    for (int y = 0; y < painter_.layout.height; ++y) {
        for (int x = 0; x < painter_.layout.width; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (!inside) {
                ASSERT_EQ(Pixel(x, y), kUnlit) << "ink outside the cell at " << x << ", " << y;
            } else if (Pixel(x, y) != kUnlit) {
                ++inked;
            }
        }
    }
    EXPECT_GT(inked, 0);
}

// The first paint reports the whole grid, repainting the same frame reports an empty rectangle,
// and changing one cell reports exactly that cell's pixel bounds.
TEST_P(CellPainting, OnlyChangedCellsAreRepaintedAndReported) {
    const FrameCells first = FirstGameFrame();
    const PixelRect whole = Paint(first);
    EXPECT_EQ(whole.width, painter_.layout.width);
    EXPECT_EQ(whole.height, painter_.layout.height);
    const PixelRect unchanged = Paint(first);
    EXPECT_EQ(unchanged.width, 0);
    EXPECT_EQ(unchanged.height, 0);
    FrameCells second = first;
    constexpr int kColumn = 90;
    constexpr int kRow = 30;
    // Whichever of the two glyphs the cell does not already hold is chosen, so the cell surely
    // changes.
    second[kRow * kScreenColumns + kColumn] =
        second[kRow * kScreenColumns + kColumn] == kFullBlock ? kLightShade : kFullBlock;
    const PixelRect one = Paint(second);
    EXPECT_EQ(one.x, CellLeft(painter_.layout, kColumn));
    EXPECT_EQ(one.y, CellTop(painter_.layout, kRow));
    EXPECT_EQ(one.width, CellLeft(painter_.layout, kColumn + 1) - one.x);
    EXPECT_EQ(one.height, CellTop(painter_.layout, kRow + 1) - one.y);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CellPainting, testing::ValuesIn(kGridSizes),
                         [](const testing::TestParamInfo<GridSize>& size) {
                             // Test names come from the size, for example 960x640.
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

// Whole frames read back from the pixels, at sizes where text is large enough to tell apart.
class FrameReadback : public CellPainting {};

TEST_P(FrameReadback, TheFirstTitleAndGameFramesReadBackCellForCell) {
    for (const FrameCells& frame : {FirstTitleFrame(), FirstGameFrame()}) {
        painter_.shownValid = false;
        // DescribeDifferences returns an empty string only when every cell reads back as the
        // frame's own; otherwise its rows appear in the failure message.
        Paint(frame);
        const CellRows expected = FrameRows(frame.data());
        EXPECT_EQ(DescribeDifferences(expected, ReadBack()), "");
    }
}

TEST_P(FrameReadback, EveryGlyphKindNextToEveryOtherReadsBack) {
    const std::u16string glyphs =
        std::u16string{kBlank, kFullBlock, kDarkShade, kMediumShade, kLightShade} +
        u"#*.,X-/\\0123456789:GloomhalDescntFPSTip";
    FrameCells cells{};
    for (int cell = 0; cell < kScreenCells; ++cell) {
        // The same pattern as DistinctFrame: cell 1 takes glyph 7, and each row shifts by one, so
        // many different pairs of glyphs end up side by side.
        cells[cell] = glyphs[(cell * 7 + cell / kScreenColumns) % glyphs.size()];
    }
    Paint(cells);
    EXPECT_EQ(DescribeDifferences(FrameRows(cells.data()), ReadBack()), "");
}

// Of the grid sizes, these are the 8 x 16, the 8-or-9 by 16-or-17 and the 2-pixel-dot grids.
const GridSize kReadableSizes[] = {kGridSizes[0], kGridSizes[1], kGridSizes[3]};

INSTANTIATE_TEST_SUITE_P(Sizes, FrameReadback, testing::ValuesIn(kReadableSizes),
                         [](const testing::TestParamInfo<GridSize>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

}  // namespace
