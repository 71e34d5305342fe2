/*
 * Fits the fixed grid of screen cells into a window at the cells' aspect, centres it, and maps
 * columns and rows to pixel offsets from the grid's corner.
 */
#include "platform/window/cell_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace window {

CellLayout LayOutGrid(int windowWidth, int windowHeight, double cellAspect) {
    const double gridAspect = cellAspect * kScreenColumns / kScreenRows;
    CellLayout layout;
    // The window is narrower than the grid's shape, so the width fills it and the height follows:
    // a 1000x500 window at gridAspect 2.5 gives 1000 < 1250, a height of 400 and originY 50.
    if (windowWidth < windowHeight * gridAspect) {
        layout.width = windowWidth;
        layout.height =
            std::min(windowHeight, static_cast<int>(std::lround(windowWidth / gridAspect)));
    } else {
        layout.height = windowHeight;
        layout.width =
            std::min(windowWidth, static_cast<int>(std::lround(windowHeight * gridAspect)));
    }
    layout.width = std::max(layout.width, 0);
    layout.height = std::max(layout.height, 0);
    layout.originX = (windowWidth - layout.width) / 2;
    layout.originY = (windowHeight - layout.height) / 2;
    return layout;
}

// Integer proportion puts the edge after the last column exactly at layout.width, and neighbouring
// cell widths differ by at most one pixel.
int CellLeft(const CellLayout& layout, int column) {
    return column * layout.width / kScreenColumns;
}

int CellTop(const CellLayout& layout, int row) {
    return row * layout.height / kScreenRows;
}

}  // namespace window
