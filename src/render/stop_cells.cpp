#include "render/stop_cells.h"

void BuildStopCells(const LevelMap& map, CastMode mode, StopCells& cells) {
    const bool game = mode == CastMode::Game;
    const StopKind breakable = game ? kStopBreakableEdge : kStopWallEdge;
    const StopKind phantom = game ? kStopPhantom : kPassCell;
    const char16_t* source = map.data();
    for (int i = 0; i < kMapCells; ++i) {
        const char16_t cell = source[i];
        const StopKind wall = cell == kWallCell ? kStopWallEdge : kPassCell;
        const StopKind block = cell == kBreakableCell ? breakable : kPassCell;
        const StopKind ghost = cell == kPhantomCell ? phantom : kPassCell;
        cells[i] = static_cast<std::uint8_t>(wall | block | ghost);
    }
    for (int i = kMapCells; i < kMapCells + kStopCellsPadding; ++i) {
        cells[i] = kPassCell;
    }
}
