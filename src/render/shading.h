// Turns one column's ColumnHit into its 40 glyphs: ceiling, wall and floor bands.
#pragma once

#include "render/ray_caster.h"
#include "render/screen_buffer.h"

enum class ShadePalette { Title, Lit, Dark };

inline constexpr char16_t kFullBlock = u'\u2588';
inline constexpr char16_t kDarkShade = u'\u2593';
inline constexpr char16_t kMediumShade = u'\u2592';
inline constexpr char16_t kLightShade = u'\u2591';
inline constexpr char16_t kBlank = u' ';
inline constexpr char16_t kBreakableEdgeGlyph = u'#';

// Writes all 40 cells of `column` and nothing else.
void ShadeColumn(ScreenBuffer& buffer, int column, const ColumnHit& hit, ShadePalette palette);
