// The cells drawn into the grid's pixels, light grey on black as a console shows text.
//
// The full block and the three shades are drawn here rather than taken from the font: a font's
// block glyphs rarely fill a cell exactly, and scaled to a cell they leave hairline gaps and
// seams between neighbours. Drawn as filled rectangles and as dot patterns laid over the whole
// grid (not cell by cell), they tile without a gap or a seam at every size. Everything else is
// the font's glyph, centred in its cell.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/window/cell_layout.h"
#include "platform/window/window_font.h"

namespace window {

inline constexpr std::uint8_t kForegroundLevel = 192;  // of 255, for red, green and blue alike
inline constexpr std::uint8_t kBackgroundLevel = 0;

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct CellPainter {
    CellLayout layout;    // its origin is the window's business: pixels start at the grid's corner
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

// Prepares the painter for a grid of `layout`'s size: sizes the font to its cells and forgets
// what was drawn. `patternUnit` is the shades' dot size in pixels.
void SizeCellPainter(CellPainter& painter, WindowFont& font, const CellLayout& layout,
                     int patternUnit);

// Draws every cell that differs from what the pixels show (all of them after SizeCellPainter)
// and returns the rectangle of pixels that changed, empty when nothing did.
PixelRect PaintCells(CellPainter& painter, WindowFont& font, const char16_t* cells);

// Draws one cell, whatever it showed before. A cell holding 0 is blank.
void PaintCell(CellPainter& painter, WindowFont& font, int column, int row, char16_t character);

// The pixel value of a grey level, opaque.
inline std::uint32_t GreyPixel(std::uint8_t level) {
    return 0xFF000000u | (std::uint32_t{level} << 16) | (std::uint32_t{level} << 8) | level;
}

}  // namespace window
