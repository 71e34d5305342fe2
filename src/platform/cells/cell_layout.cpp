/*
 * Fits the fixed cell grid into a display. LayOutGrid lets the limiting side fill the display and
 * centres the grid along the other side. CellLeft and CellTop spread the cell edges over the
 * grid's pixels by integer division.
 */
#include "platform/cells/cell_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace cells {

CellLayout LayOutGrid(int displayWidth, int displayHeight, double cellAspect) {
    const double gridAspect = cellAspect * kScreenColumns / kScreenRows;
    CellLayout layout;
    // With a 1000 x 1000 display and cellAspect 0.5, gridAspect is 1.5. Since 1000 < 1500, width
    // is 1000, height is lround(666.67) = 667 and originY is 166.
    if (displayWidth < displayHeight * gridAspect) {
        layout.width = displayWidth;
        layout.height =
            std::min(displayHeight, static_cast<int>(std::lround(displayWidth / gridAspect)));
    } else {
        layout.height = displayHeight;
        layout.width =
            std::min(displayWidth, static_cast<int>(std::lround(displayHeight * gridAspect)));
    }
    layout.width = std::max(layout.width, 0);
    layout.height = std::max(layout.height, 0);
    layout.originX = (displayWidth - layout.width) / 2;
    layout.originY = (displayHeight - layout.height) / 2;
    return layout;
}

int CellLeft(const CellLayout& layout, int column) {
    return column * layout.width / kScreenColumns;
}

int CellTop(const CellLayout& layout, int row) {
    return row * layout.height / kScreenRows;
}

}  // namespace cells
