#include "render/row_shading.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "render/march_steps.h"

namespace {

// Every distance of a cast is at most the march's last, which puts the end of the ceiling at
// row 18 at the lowest and the start of the floor at row 23 at the highest: rows up to 18 are
// ceiling or wall, rows 19 to 22 always wall, rows from 23 on wall or floor.
constexpr int kLastCeilingRowAtMost =
    static_cast<int>(kHalfHeight - kScreenHeight / kMarchDistances[kMaxMarchSteps]);
constexpr int kFirstFloorRowAtLeast = kScreenRows - kLastCeilingRowAtMost + 1;

// The floor glyphs of the rows that can be floor, for the Lit (and Title) and Dark palettes.
using FloorRows = std::array<char16_t, kScreenRows - kFirstFloorRowAtLeast>;
constexpr FloorRows FloorRowsOf(ShadePalette palette) {
    FloorRows glyphs{};
    for (int row = kFirstFloorRowAtLeast; row < kScreenRows; ++row) {
        glyphs[row - kFirstFloorRowAtLeast] = FloorGlyph(row, palette);
    }
    return glyphs;
}
constexpr FloorRows kLitFloorRows = FloorRowsOf(ShadePalette::Lit);
constexpr FloorRows kDarkFloorRows = FloorRowsOf(ShadePalette::Dark);

// The bands of every column, in arrays that the loops below can read as vectors.
struct ColumnBands {
    std::int16_t lastCeilingRow[kScreenColumns];  // rows up to this are ceiling
    std::int16_t lastWallRow[kScreenColumns];     // then rows up to this are wall
    char16_t wall[kScreenColumns];
};

// The loops below are compiled twice, once for each path. Every step is a select of values
// loaded before it, no branch, so that compilers vectorise them.

// The distances are those a cast gives, so 20 - 40 / d lies well within 16 bits.
GLOOMHALL_INLINE_IN_EACH_PATH void ComputeBands(const ColumnHits& hits, ShadePalette palette,
                                                ColumnBands& bands) {
    constexpr int kFartherBands = std::size(kFartherWallBands);
    char16_t fartherGlyphs[kFartherBands];
    for (int band = 0; band < kFartherBands; ++band) {
        fartherGlyphs[band] = kFartherWallBands[band].glyphs.For(palette);
    }
    const char16_t nearestGlyph = kNearestWallBand.glyphs.For(palette);
    for (int column = 0; column < kScreenColumns; ++column) {
        const float d = hits.distance[column];
        const int ceiling = static_cast<int>(kHalfHeight - kScreenHeight / d);
        bands.lastCeilingRow[column] = static_cast<std::int16_t>(ceiling);
        bands.lastWallRow[column] = static_cast<std::int16_t>(kScreenRows - ceiling);
        char16_t wall = kBlank;
        for (int band = kFartherBands - 1; band >= 0; --band) {
            wall = d < kFartherWallBands[band].limit ? fartherGlyphs[band] : wall;
        }
        wall = d <= kNearestWallBand.limit ? nearestGlyph : wall;
        const StopKind flag = hits.flag[column];
        wall = flag != kPassCell ? kBlank : wall;
        bands.wall[column] = flag == kStopBreakableEdge ? kBreakableEdgeGlyph : wall;
    }
}

// How far `row` lies past `lastRow` (negative before it), in 16 bits. Clang keeps this difference
// compared with 0 in 16-bit lanes, where it widens a comparison of the two rows to 32 bits and
// back (in WebAssembly 2.5 times as slow); GCC does either in 16 bits.
GLOOMHALL_INLINE_IN_EACH_PATH std::int16_t RowsPast(std::int16_t row, std::int16_t lastRow) {
    return static_cast<std::int16_t>(row - lastRow);
}

GLOOMHALL_INLINE_IN_EACH_PATH void ShadeRowsBody(ScreenBuffer& buffer, const ColumnHits& hits,
                                                 ShadePalette palette) {
    ColumnBands bands;
    ComputeBands(hits, palette, bands);
    const char16_t ceilingGlyph = kCeilingGlyphs.For(palette);
    for (int row = 0; row <= kLastCeilingRowAtMost; ++row) {
        const auto shortRow = static_cast<std::int16_t>(row);
        char16_t* cells = &buffer[row * kScreenColumns];
        for (int column = 0; column < kScreenColumns; ++column) {
            const char16_t wall = bands.wall[column];
            cells[column] =
                RowsPast(shortRow, bands.lastCeilingRow[column]) <= 0 ? ceilingGlyph : wall;
        }
    }
    for (int row = kLastCeilingRowAtMost + 1; row < kFirstFloorRowAtLeast; ++row) {
        std::copy_n(bands.wall, kScreenColumns, &buffer[row * kScreenColumns]);
    }
    const FloorRows& floorRows = palette == ShadePalette::Dark ? kDarkFloorRows : kLitFloorRows;
    for (int row = kFirstFloorRowAtLeast; row < kScreenRows; ++row) {
        const char16_t floorGlyph = floorRows[row - kFirstFloorRowAtLeast];
        const auto shortRow = static_cast<std::int16_t>(row);
        char16_t* cells = &buffer[row * kScreenColumns];
        for (int column = 0; column < kScreenColumns; ++column) {
            const char16_t wall = bands.wall[column];
            cells[column] = RowsPast(shortRow, bands.lastWallRow[column]) <= 0 ? wall : floorGlyph;
        }
    }
}

}  // namespace

void ShadeRows(ScreenBuffer& buffer, const ColumnHits& hits, ShadePalette palette, CastPath path) {
#if defined(GLOOMHALL_HAS_AVX512_PATH)
    if (path == CastPath::Avx512) {
        ShadeRowsAvx512(buffer, hits, palette);
        return;
    }
#endif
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

#if defined(GLOOMHALL_HAS_AVX512_PATH)
// And for AVX-512.
GLOOMHALL_AVX512_TARGET void ShadeRowsAvx512(ScreenBuffer& buffer, const ColumnHits& hits,
                                             ShadePalette palette) {
    ShadeRowsBody(buffer, hits, palette);
}
#endif
