/*
 * Binds the shared cell painter to the window's font. Each call hands it a callback that renders
 * glyph coverage with the font, and sizing the painter also refits the font to the painter's glyph
 * box.
 */
#include "platform/window/window_cells.h"

namespace window {

namespace {

cells::GlyphCoverage GlyphsOf(WindowFont& font) {
    // The callback holds the font by reference, so it must not outlive the font.
    return [&font](char16_t character, int width, int height) {
        return RenderGlyphCoverage(font, character, width, height);
    };
}

}  // namespace

void SizeCellPainter(CellPainter& painter, WindowFont& font, const CellLayout& layout,
                     int patternUnit) {
    cells::SizeCellPainter(painter, layout, patternUnit);
    // With an empty glyph box the font keeps its last size.
    if (painter.glyphWidth > 0 && painter.glyphHeight > 0) {
        FitFontToCell(font, painter.glyphWidth, painter.glyphHeight);
    }
}

PixelRect PaintCells(CellPainter& painter, WindowFont& font, const char16_t* cells) {
    return cells::PaintCells(painter, GlyphsOf(font), cells);
}

void PaintCell(CellPainter& painter, WindowFont& font, int column, int row, char16_t character) {
    cells::PaintCell(painter, GlyphsOf(font), column, row, character);
}

}  // namespace window
