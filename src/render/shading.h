// Turns one column's ColumnHit into its 40 glyphs: ceiling, wall and floor bands.
#pragma once

#include "render/ray_caster.h"
#include "render/screen_buffer.h"
#include "render/shade_table.h"

// Writes all 40 cells of `column` and nothing else.
void ShadeColumn(ScreenBuffer& buffer, int column, const ColumnHit& hit, ShadePalette palette);
