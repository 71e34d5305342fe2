// Kept in a file of its own so that the game, which never calls it, links neither it nor the
// literal caster and shader it calls.
#include "game/column_pass.h"

void DrawLiteralColumnPass(ScreenBuffer& buffer, const LevelMap& map, const PlayerState& viewer,
                           CastMode mode, ShadePalette palette) {
    for (int column = 0; column < kScreenColumns; ++column) {
        const ColumnHit hit = CastColumn(map, viewer, column, mode);
        ShadeColumn(buffer, column, hit, palette);
    }
}
