/*
 * Draws one frame's view in three stages on a single cast path: the view is prepared from the map
 * and viewer, every column is cast into hits, and the rows are then shaded from those hits into
 * the buffer.
 */
#include "game/column_pass.h"

#include "render/row_shading.h"

void DrawColumnPassOn(CastPath path, ScreenBuffer& buffer, const LevelMap& map,
                      const PlayerState& viewer, CastMode mode, ShadePalette palette) {
    ViewCast view;
    PrepareViewCast(path, map, viewer, mode, view);
    ColumnHits hits;
    CastColumns(path, view, hits);
    ShadeRows(buffer, hits, palette, path);
}

void DrawColumnPass(ScreenBuffer& buffer, const LevelMap& map, const PlayerState& viewer,
                    CastMode mode, ShadePalette palette) {
    DrawColumnPassOn(FastestCastPath(), buffer, map, viewer, mode, palette);
}
