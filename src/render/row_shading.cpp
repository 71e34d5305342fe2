#include "render/row_shading.h"

#include <cstdint>

namespace {

constexpr float kHalfHeight = 20.0f;
constexpr float kScreenHeight = 40.0f;

// The bands of every column, in arrays that the loops below can read as vectors.
struct ColumnBands {
    float distance[kScreenColumns];
    std::int16_t lastCeilingRow[kScreenColumns];  // rows up to this are ceiling
    std::int16_t lastWallRow[kScreenColumns];     // then rows up to this are wall
    char16_t wall[kScreenColumns];
    char16_t edge[kScreenColumns];  // the glyph a flag puts over the wall, or 0 for none
};

// The wall glyphs of the palettes, the nearest band first; ShadeColumn's table.
struct WallGlyphs {
    char16_t near;      // d <= 7.5
    char16_t middle;    // below 10
    char16_t far;       // below 15
    char16_t farthest;  // below 30
};
constexpr WallGlyphs kLitWalls{kFullBlock, kDarkShade, kMediumShade, kLightShade};
constexpr WallGlyphs kDarkWalls{kMediumShade, kBlank, kBlank, kBlank};

// The loops below are compiled twice, once for each path.

// The floor glyph of a row: the same floor value, thresholds and the one double comparison.
GLOOMHALL_INLINE_IN_EACH_PATH char16_t FloorGlyphOfRow(int row, ShadePalette palette) {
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

// Every step is a select, no branch, so that compilers vectorise the loops. The distances are
// those a cast gives (0.1 to 30.000078), so 20 - 40 / d lies well within the int range; the
// ceiling is clamped to -1..40, which draws rows 0..39 alike and keeps it in 16 bits.
GLOOMHALL_INLINE_IN_EACH_PATH void ComputeBands(const ColumnHits& hits, ShadePalette palette,
                                                ColumnBands& bands) {
    const WallGlyphs walls = palette == ShadePalette::Dark ? kDarkWalls : kLitWalls;
    for (int column = 0; column < kScreenColumns; ++column) {
        const ColumnHit& hit = hits[column];
        bands.distance[column] = hit.distance;
        const char16_t blankEdge = hit.wallEdge || hit.phantom ? kBlank : char16_t{0};
        bands.edge[column] = hit.breakableEdge ? kBreakableEdgeGlyph : blankEdge;
    }
    for (int column = 0; column < kScreenColumns; ++column) {
        const float d = bands.distance[column];
        int ceiling = static_cast<int>(kHalfHeight - kScreenHeight / d);
        ceiling = ceiling < -1 ? -1 : ceiling;
        ceiling = ceiling > kScreenRows ? kScreenRows : ceiling;
        bands.lastCeilingRow[column] = static_cast<std::int16_t>(ceiling);
        bands.lastWallRow[column] = static_cast<std::int16_t>(kScreenRows - ceiling);
        char16_t wall = d < 30.0f ? walls.farthest : kBlank;
        wall = d < 15.0f ? walls.far : wall;
        wall = d < 10.0f ? walls.middle : wall;
        wall = d <= 7.5f ? walls.near : wall;
        const char16_t edge = bands.edge[column];
        bands.wall[column] = edge != 0 ? edge : wall;
    }
}

GLOOMHALL_INLINE_IN_EACH_PATH void ShadeRowsBody(ScreenBuffer& buffer, const ColumnHits& hits,
                                                 ShadePalette palette) {
    ColumnBands bands;
    ComputeBands(hits, palette, bands);
    const char16_t ceilingGlyph = palette == ShadePalette::Dark ? kLightShade : kMediumShade;
    for (int row = 0; row < kScreenRows; ++row) {
        const char16_t floorGlyph = FloorGlyphOfRow(row, palette);
        const auto shortRow = static_cast<std::int16_t>(row);
        char16_t* cells = &buffer[row * kScreenColumns];
        for (int column = 0; column < kScreenColumns; ++column) {
            const char16_t wall = bands.wall[column];
            const bool inCeiling = shortRow <= bands.lastCeilingRow[column];
            const bool inWall = shortRow <= bands.lastWallRow[column];
            cells[column] = inCeiling ? ceilingGlyph : (inWall ? wall : floorGlyph);
        }
    }
}

}  // namespace

void ShadeRows(ScreenBuffer& buffer, const ColumnHits& hits, ShadePalette palette, CastPath path) {
#if defined(GLOOMHALL_HAS_AVX2_PATH)
    if (path == CastPath::Avx2) {
        ShadeRowsAvx2(buffer, hits, palette);
        return;
    }
#endif
    (void)path;
    ShadeRowsBody(buffer, hits, palette);
}

#if defined(GLOOMHALL_HAS_AVX2_PATH)
// The same loops, vectorised by the compiler for AVX2.
__attribute__((target("avx2"))) void ShadeRowsAvx2(ScreenBuffer& buffer, const ColumnHits& hits,
                                                   ShadePalette palette) {
    ShadeRowsBody(buffer, hits, palette);
}
#endif
