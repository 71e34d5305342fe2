// Where the 120 x 40 cells lie among a display's pixels (a window's, a page's canvas). The grid
// keeps the cells' aspect, fills the display along one side and is centred along the other. Cells
// are whole pixels: cell edges are spread evenly over the grid, so neighbouring cells differ by at
// most one pixel.
#pragma once

namespace cells {

struct CellLayout {
    int originX = 0;  // the grid's top-left pixel on the display
    int originY = 0;
    int width = 0;  // the grid's size in pixels
    int height = 0;
};

// The largest grid of cells `cellAspect` (width over height) wide that fits a display of
// `displayWidth` x `displayHeight` pixels, centred in it.
CellLayout LayOutGrid(int displayWidth, int displayHeight, double cellAspect);

// The left pixel of cell column `column`, from the grid's left (column 120: the grid's width).
// Cell column c covers [CellLeft(c), CellLeft(c + 1)).
int CellLeft(const CellLayout& layout, int column);

// The top pixel of cell row `row`, from the grid's top (row 40: the grid's height).
int CellTop(const CellLayout& layout, int row);

}  // namespace cells
