// The shading of a whole view row by row, cell for cell as ShadeColumn shades it column by
// column.
#pragma once

#include "render/fast_cast.h"
#include "render/shading.h"

// Writes all 4800 cells of the view from the 120 hits of a cast (so every distance is one of
// the march's, 0.1 to 30.000078, or 30), with the loops compiled for `path`.
void ShadeRows(ScreenBuffer& buffer, const ColumnHits& hits, ShadePalette palette, CastPath path);

#if defined(GLOOMHALL_HAS_AVX2_PATH)
void ShadeRowsAvx2(ScreenBuffer& buffer, const ColumnHits& hits, ShadePalette palette);
#endif
#if defined(GLOOMHALL_HAS_AVX512_PATH)
void ShadeRowsAvx512(ScreenBuffer& buffer, const ColumnHits& hits, ShadePalette palette);
#endif
