// The shared cell painter (platform/cells) drawing with the window's font: the font sized to the
// painter's cells and its glyphs rendered through SDL_ttf.
#pragma once

#include "platform/cells/cell_layout.h"
#include "platform/cells/cell_painter.h"
#include "platform/window/window_font.h"

namespace window {

using cells::CellLayout;
using cells::CellLeft;
using cells::CellPainter;
using cells::CellTop;
using cells::GreyPixel;
using cells::kBackgroundLevel;
using cells::kForegroundLevel;
using cells::LayOutGrid;
using cells::PixelRect;

// Prepares the painter for a grid of `layout`'s size and fits the font to its cells.
void SizeCellPainter(CellPainter& painter, WindowFont& font, const CellLayout& layout,
                     int patternUnit);

// cells::PaintCells and cells::PaintCell with the font's glyphs.
PixelRect PaintCells(CellPainter& painter, WindowFont& font, const char16_t* cells);
void PaintCell(CellPainter& painter, WindowFont& font, int column, int row, char16_t character);

}  // namespace window
