#include "render/row_shading.h"

#include <algorithm>
#include <cstdint>

#include "render/exact_math.h"

namespace {

constexpr float kHalfHeight = 20.0f;
constexpr float kScreenHeight = 40.0f;

// The bands of one column as small row numbers that the row loop compares with.
struct ColumnBands {
    std::int16_t lastCeilingRow[kScreenColumns];  // rows up to this are ceiling
    std::int16_t lastWallRow[kScreenColumns];     // then rows up to this are wall
    char16_t wall[kScreenColumns];
};

// Wall glyph thresholds of the Title and Lit palettes, nearest first; beyond the last, blank.
struct WallBand {
    float below;  // the band holds distances below this (the first: at most this)
    char16_t glyph;
};
constexpr WallBand kLitWallBands[] = {
    {7.5f, kFullBlock}, {10.0f, kDarkShade}, {15.0f, kMediumShade}, {30.0f, kLightShade}};

char16_t WallGlyphOf(float distance, ShadePalette palette) {
    if (palette == ShadePalette::Dark) {
        return distance <= kLitWallBands[0].below ? kMediumShade : kBlank;
    }
    if (distance <= kLitWallBands[0].below) {
        return kLitWallBands[0].glyph;
    }
    for (const WallBand& band : kLitWallBands) {
        if (distance < band.below) {
            return band.glyph;
        }
    }
    return kBlank;
}

// The flags replace the wall glyph; at most one is set, and '#' wins over blank.
char16_t WithEdges(char16_t wall, const ColumnHit& hit) {
    if (hit.breakableEdge) {
        return kBreakableEdgeGlyph;
    }
    return hit.wallEdge || hit.phantom ? kBlank : wall;
}

// The floor glyph of a row: the same floor value, thresholds and the one double comparison.
char16_t FloorGlyphOfRow(int row, ShadePalette palette) {
    const float b = 1.0f - (static_cast<float>(row) - kHalfHeight) / kHalfHeight;
    const bool dark = palette == ShadePalette::Dark;
    if (b < 0.25f) {
        return dark ? kMediumShade : kFullBlock;
    }
    if (b < 0.5f) {
        return dark ? kLightShade : kDarkShade;
    }
    if (dark) {
        return kBlank;
    }
    if (b < 0.75f) {
        return kMediumShade;
    }
    return static_cast<double>(b) < 0.9 ? kLightShade : kBlank;
}

// A ceiling below -1 or above 40 draws as -1 or 40 on rows 0..39, and keeps them in 16 bits.
void ComputeBands(const ColumnHits& hits, ShadePalette palette, ColumnBands& bands) {
    for (int column = 0; column < kScreenColumns; ++column) {
        const ColumnHit& hit = hits[column];
        const int ceiling =
            std::clamp(TruncateToInt(kHalfHeight - kScreenHeight / hit.distance), -1, kScreenRows);
        bands.lastCeilingRow[column] = static_cast<std::int16_t>(ceiling);
        bands.lastWallRow[column] = static_cast<std::int16_t>(kScreenRows - ceiling);
        bands.wall[column] = WithEdges(WallGlyphOf(hit.distance, palette), hit);
    }
}

}  // namespace

void ShadeRows(ScreenBuffer& buffer, const ColumnHits& hits, ShadePalette palette) {
    ColumnBands bands;
    ComputeBands(hits, palette, bands);
    const char16_t ceilingGlyph = palette == ShadePalette::Dark ? kLightShade : kMediumShade;
    for (int row = 0; row < kScreenRows; ++row) {
        const char16_t floorGlyph = FloorGlyphOfRow(row, palette);
        const auto shortRow = static_cast<std::int16_t>(row);
        char16_t* cells = &buffer[row * kScreenColumns];
        // Every operand is loaded unconditionally so that the loop vectorises.
        for (int column = 0; column < kScreenColumns; ++column) {
            const char16_t wall = bands.wall[column];
            const bool inCeiling = shortRow <= bands.lastCeilingRow[column];
            const bool inWall = shortRow <= bands.lastWallRow[column];
            cells[column] = inCeiling ? ceilingGlyph : (inWall ? wall : floorGlyph);
        }
    }
}
