#include "game/column_pass.h"

void DrawColumnPass(ScreenBuffer& buffer, const LevelMap& map, const PlayerState& viewer,
                    CastMode mode, ShadePalette palette) {
    for (int column = 0; column < kScreenColumns; ++column) {
        const ColumnHit hit = CastColumn(map, viewer, column, mode);
        ShadeColumn(buffer, column, hit, palette);
    }
}
