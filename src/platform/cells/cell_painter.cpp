/*
 * Paints the character grid into an ARGB pixel buffer. SizeCellPainter must run first: it sets the
 * layout, glyph box and dot size, clears the pixels and glyph cache, and prebuilds each shade's
 * grid-wide rows. PaintCells then repaints only cells that differ from the shown copy: blanks and
 * blocks as filled boxes, shades as copied rows, everything else as cached font coverage. It
 * returns the bounds of the pixels it touched.
 */
#include "platform/cells/cell_painter.h"

#include <algorithm>
#include <iterator>

#include "render/glyphs.h"

namespace cells {

namespace {

// Which dots of a 2 x 2 tile each shade lights, bit (dotY % 2) * 2 + dotX % 2. The sets nest,
// so a darker shade lights every dot of a lighter one: light 1 of 4, medium 2, dark 3.
constexpr unsigned kLightShadeDots = 0b0001;
constexpr unsigned kMediumShadeDots = 0b1001;
constexpr unsigned kDarkShadeDots = 0b1011;
constexpr int kFullCoverage = 255;

struct CellBox {
    int left;
    int top;
    int right;  // one past the last pixel
    int bottom;
};

// Each box ends where the next cell begins, so adjacent boxes share edges with no gap or overlap.
CellBox BoxOf(const CellLayout& layout, int column, int row) {
    return {CellLeft(layout, column), CellTop(layout, row), CellLeft(layout, column + 1),
            CellTop(layout, row + 1)};
}

std::uint32_t* RowAt(CellPainter& painter, int y) {
    // Rows are layout.width pixels apart, and coordinates count from the grid's corner, not the
    // display's.
    return painter.pixels.data() + static_cast<std::size_t>(y) * painter.layout.width;
}

void FillBox(CellPainter& painter, const CellBox& box, std::uint32_t pixel) {
    for (int y = box.top; y < box.bottom; ++y) {
        std::fill(RowAt(painter, y) + box.left, RowAt(painter, y) + box.right, pixel);
    }
}

// The shades' places in CellPainter::shadeRows, and their dots in that order.
constexpr std::size_t kLightRows = 0;
constexpr std::size_t kMediumRows = 1;
constexpr std::size_t kDarkRows = 2;
constexpr unsigned kShadeDots[] = {kLightShadeDots, kMediumShadeDots, kDarkShadeDots};

void LayShadeRows(CellPainter& painter) {
    for (std::size_t shade = 0; shade < std::size(kShadeDots); ++shade) {
        for (unsigned dotRow = 0; dotRow < 2; ++dotRow) {
            // Shifting by two selects the tile's dot row: bits 0-1 for even dot rows, bits 2-3 for
            // odd ones.
            const unsigned rowDots = kShadeDots[shade] >> (dotRow * 2);
            std::vector<std::uint32_t>& row = painter.shadeRows[shade][dotRow];
            row.resize(static_cast<std::size_t>(painter.layout.width));
            for (int x = 0; x < painter.layout.width; ++x) {
                // The parity of the dot column x / patternUnit picks the bit. For medium (0b1001)
                // with patternUnit 2, even rows light x 0-1 and darken x 2-3, while odd rows do
                // the reverse, giving a checkerboard of 2-pixel dots.
                const bool lit = ((rowDots >> ((x / painter.patternUnit) & 1)) & 1) != 0;
                row[x] = GreyPixel(lit ? kForegroundLevel : kBackgroundLevel);
            }
        }
    }
}

// Copied from the grid-wide rows, so the pattern runs on across cells.
void DrawShade(CellPainter& painter, const CellBox& box, std::size_t shade) {
    for (int y = box.top; y < box.bottom; ++y) {
        // The dot row comes from y within the grid, not within the cell, so the pattern continues
        // across row boundaries.
        const std::vector<std::uint32_t>& pattern =
            painter.shadeRows[shade][(y / painter.patternUnit) & 1];
        std::copy(pattern.begin() + box.left, pattern.begin() + box.right,
                  RowAt(painter, y) + box.left);
    }
}

const std::vector<std::uint8_t>& GlyphOf(CellPainter& painter, const GlyphCoverage& glyphSource,
                                         char16_t character) {
    // Each character is rendered once at the current size and kept until SizeCellPainter clears
    // the cache.
    auto found = painter.glyphs.find(character);
    if (found == painter.glyphs.end()) {
        found =
            painter.glyphs
                .emplace(character, glyphSource(character, painter.glyphWidth, painter.glyphHeight))
                .first;
    }
    return found->second;
}

std::uint8_t Blend(std::uint8_t coverage) {
    // This is a linear blend rounded to nearest. With levels 0 and 192, coverage 128 gives
    // (192*128 + 127) / 255 = 96.
    const int level =
        kBackgroundLevel +
        ((kForegroundLevel - kBackgroundLevel) * coverage + kFullCoverage / 2) / kFullCoverage;
    return static_cast<std::uint8_t>(level);
}

// The glyph box centred in the cell (cells are at most one pixel larger than the box).
void DrawGlyph(CellPainter& painter, const GlyphCoverage& glyphSource, const CellBox& box,
               char16_t character) {
    // The box is cleared first because the loop below writes only pixels with nonzero coverage.
    FillBox(painter, box, GreyPixel(kBackgroundLevel));
    const std::vector<std::uint8_t>& coverage = GlyphOf(painter, glyphSource, character);
    // Integer halving puts any spare pixel on the right or bottom. Every cell is at least as large
    // as the glyph box, so the offset is never negative.
    const int left = box.left + (box.right - box.left - painter.glyphWidth) / 2;
    const int top = box.top + (box.bottom - box.top - painter.glyphHeight) / 2;
    for (int y = 0; y < painter.glyphHeight; ++y) {
        std::uint32_t* row = RowAt(painter, top + y) + left;
        const std::uint8_t* glyphRow =
            coverage.data() + static_cast<std::size_t>(y) * painter.glyphWidth;
        for (int x = 0; x < painter.glyphWidth; ++x) {
            if (glyphRow[x] != 0) {
                row[x] = GreyPixel(Blend(glyphRow[x]));
            }
        }
    }
}

PixelRect Union(const PixelRect& a, const CellBox& box) {
    // A zero width marks the empty rectangle, so the first box starts the union.
    if (a.width == 0) {
        return {box.left, box.top, box.right - box.left, box.bottom - box.top};
    }
    const int left = std::min(a.x, box.left);
    const int top = std::min(a.y, box.top);
    const int right = std::max(a.x + a.width, box.right);
    const int bottom = std::max(a.y + a.height, box.bottom);
    return {left, top, right - left, bottom - top};
}

}  // namespace

void SizeCellPainter(CellPainter& painter, const CellLayout& layout, int patternUnit) {
    painter.layout = layout;
    // Clamping to 1 keeps the dot-index divisions from dividing by zero.
    painter.patternUnit = std::max(1, patternUnit);
    // The grid width over the column count is the narrowest cell, since CellLeft's integer steps
    // never fall below it.
    painter.glyphWidth = layout.width / kScreenColumns;
    painter.glyphHeight = layout.height / kScreenRows;
    painter.pixels.assign(static_cast<std::size_t>(layout.width) * layout.height,
                          GreyPixel(kBackgroundLevel));
    painter.glyphs.clear();
    LayShadeRows(painter);
    // This makes the next PaintCells repaint every cell onto the cleared pixels.
    painter.shownValid = false;
}

void PaintCell(CellPainter& painter, const GlyphCoverage& glyphSource, int column, int row,
               char16_t character) {
    const CellBox box = BoxOf(painter.layout, column, row);
    switch (character) {
        case 0:
        case kBlank:
            FillBox(painter, box, GreyPixel(kBackgroundLevel));
            break;
        case kFullBlock:
            FillBox(painter, box, GreyPixel(kForegroundLevel));
            break;
        case kLightShade:
            DrawShade(painter, box, kLightRows);
            break;
        case kMediumShade:
            DrawShade(painter, box, kMediumRows);
            break;
        case kDarkShade:
            DrawShade(painter, box, kDarkRows);
            break;
        default:
            DrawGlyph(painter, glyphSource, box, character);
            break;
    }
}

PixelRect PaintCells(CellPainter& painter, const GlyphCoverage& glyphSource,
                     const char16_t* cells) {
    PixelRect changed;
    if (painter.glyphWidth == 0 || painter.glyphHeight == 0) {
        return changed;  // a grid too small to hold a pixel per cell shows nothing
    }
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const int index = row * kScreenColumns + column;
            // Unchanged cells are skipped only once the shown copy is valid; before that, every
            // cell is painted.
            if (painter.shownValid && painter.shown[index] == cells[index]) {
                continue;
            }
            PaintCell(painter, glyphSource, column, row, cells[index]);
            painter.shown[index] = cells[index];
            changed = Union(changed, BoxOf(painter.layout, column, row));
        }
    }
    painter.shownValid = true;
    return changed;
}

}  // namespace cells
