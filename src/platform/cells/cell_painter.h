// The cells drawn into the grid's pixels, light grey on black as a console shows text.
//
// The full block and the three shades are drawn here rather than taken from the font: a font's
// block glyphs rarely fill a cell exactly, and scaled to a cell they leave hairline gaps and
// seams between neighbours. Drawn as filled rectangles and as dot patterns laid over the whole
// grid (not cell by cell), they tile without a gap or a seam at every size. Everything else is
// the font's glyph, centred in its cell. Where glyphs come from is the display's business: the
// window renders them with SDL_ttf, the page with the browser's monospace font.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/cells/cell_layout.h"
#include "platform/platform.h"

namespace cells {

inline constexpr std::uint8_t kForegroundLevel = 192;  // of 255, for red, green and blue alike
inline constexpr std::uint8_t kBackgroundLevel = 0;

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How much of each pixel of a `width` x `height` box `character` covers (0 to 255, rows top
// first), centred in the box: the font's drawing of a character the game writes as text.
using GlyphCoverage =
    std::function<std::vector<std::uint8_t>(char16_t character, int width, int height)>;

struct CellPainter {
    CellLayout layout;    // its origin is the display's business: pixels start at the grid's corner
    int patternUnit = 1;  // the side of a shade's dot in pixels (more on high-density displays)
    int glyphWidth = 0;   // the smallest cell, the box every glyph is drawn in
    int glyphHeight = 0;
    std::unordered_map<char16_t, std::vector<std::uint8_t>> glyphs;  // coverage, by character
    // Each shade's pattern across the whole grid width, for even and for odd rows of dots.
    std::array<std::array<std::vector<std::uint32_t>, 2>, 3> shadeRows;
    std::vector<std::uint32_t> pixels;  // ARGB, layout.width x layout.height, rows top first
    std::array<char16_t, kScreenCells> shown{};  // what the pixels show
    bool shownValid = false;
};

// Prepares the painter for a grid of `layout`'s size and forgets what was drawn and every glyph
// it was given (the font's size goes with the cells'). `patternUnit` is the shades' dot size in
// pixels. The glyph box is then glyphWidth x glyphHeight.
void SizeCellPainter(CellPainter& painter, const CellLayout& layout, int patternUnit);

// Draws every cell that differs from what the pixels show (all of them after SizeCellPainter)
// and returns the rectangle of pixels that changed, empty when nothing did.
PixelRect PaintCells(CellPainter& painter, const GlyphCoverage& glyphSource, const char16_t* cells);

// Draws one cell, whatever it showed before. A cell holding 0 is blank.
void PaintCell(CellPainter& painter, const GlyphCoverage& glyphSource, int column, int row,
               char16_t character);

// The pixel value of a grey level, opaque.
inline std::uint32_t GreyPixel(std::uint8_t level) {
    return 0xFF000000u | (std::uint32_t{level} << 16) | (std::uint32_t{level} << 8) | level;
}

}  // namespace cells
