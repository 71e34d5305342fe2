// The numbers and glyphs of column shading, for ShadeColumn and the row shader alike.
#pragma once

#include "platform/platform.h"
#include "render/glyphs.h"

enum class ShadePalette { Title, Lit, Dark };

inline constexpr char16_t kBreakableEdgeGlyph = u'#';

// The band limits of a column at distance d: rows up to trunc(kHalfHeight - kScreenHeight / d)
// are ceiling, rows after kScreenRows minus that are floor.
inline constexpr float kHalfHeight = 20.0f;
inline constexpr float kScreenHeight = static_cast<float>(kScreenRows);

// One glyph for each palette; Title draws as Lit.
struct PaletteGlyphs {
    char16_t lit;
    char16_t dark;

    constexpr char16_t For(ShadePalette palette) const {
        return palette == ShadePalette::Dark ? dark : lit;
    }
};

inline constexpr PaletteGlyphs kCeilingGlyphs{kMediumShade, kLightShade};

struct ShadeBand {
    float limit;
    PaletteGlyphs glyphs;
};

// The wall glyph of distance d: the nearest band while d <= its limit, then the first of the
// farther bands whose limit d is below; beyond them all, blank.
inline constexpr ShadeBand kNearestWallBand{7.5f, {kFullBlock, kMediumShade}};
inline constexpr ShadeBand kFartherWallBands[] = {
    {10.0f, {kDarkShade, kBlank}},
    {15.0f, {kMediumShade, kBlank}},
    {30.0f, {kLightShade, kBlank}},
};

// The floor glyph of a row, from b = 1 - (row - kHalfHeight) / kHalfHeight: the first band
// whose limit b is below, then the last band, whose limit is compared in double (0.9f itself lies
// below 0.9); beyond, blank.
inline constexpr ShadeBand kFloorBands[] = {
    {0.25f, {kFullBlock, kMediumShade}},
    {0.5f, {kDarkShade, kLightShade}},
    {0.75f, {kMediumShade, kBlank}},
};
inline constexpr double kLastFloorLimit = 0.9;
inline constexpr PaletteGlyphs kLastFloorGlyphs{kLightShade, kBlank};

constexpr char16_t FloorGlyph(int row, ShadePalette palette) {
    const float b = 1.0f - (static_cast<float>(row) - kHalfHeight) / kHalfHeight;
    for (const ShadeBand& band : kFloorBands) {
        if (b < band.limit) {
            return band.glyphs.For(palette);
        }
    }
    return static_cast<double>(b) < kLastFloorLimit ? kLastFloorGlyphs.For(palette) : kBlank;
}
