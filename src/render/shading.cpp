/*
 * Shades one screen column from its ray hit: the distance fixes where the ceiling ends and,
 * mirrored, where the floor begins, and the hit's edge flags may then blank the distance-band wall
 * glyph or mark it breakable.
 */
#include "render/shading.h"

#include "render/exact_math.h"

namespace {

char16_t WallGlyph(float distance, ShadePalette palette) {
    if (distance <= kNearestWallBand.limit) {
        return kNearestWallBand.glyphs.For(palette);
    }
    for (const ShadeBand& band : kFartherWallBands) {
        if (distance < band.limit) {
            return band.glyphs.For(palette);
        }
    }
    return kBlank;
}

// Breakable is checked last, so it wins over the two blanking flags.
char16_t EdgeOverride(char16_t wall, const ColumnHit& hit) {
    if (hit.wallEdge) {
        wall = kBlank;
    }
    if (hit.phantom) {
        wall = kBlank;
    }
    if (hit.breakableEdge) {
        wall = kBreakableEdgeGlyph;
    }
    return wall;
}

}  // namespace

void ShadeColumn(ScreenBuffer& buffer, int column, const ColumnHit& hit, ShadePalette palette) {
    // At distance 4, ceiling = trunc(20 - 40 / 4) = 10 and floor = 30, so rows 0..10 are ceiling,
    // 11..30 wall and 31..39 floor.
    const int ceiling = TruncateToInt(kHalfHeight - kScreenHeight / hit.distance);
    const int floor = kScreenRows - ceiling;
    const char16_t wall = EdgeOverride(WallGlyph(hit.distance, palette), hit);
    const char16_t ceilingGlyph = kCeilingGlyphs.For(palette);
    for (int row = 0; row < kScreenRows; ++row) {
        char16_t glyph;
        if (row <= ceiling) {
            glyph = ceilingGlyph;
        } else if (row <= floor) {
            glyph = wall;
        } else {
            glyph = FloorGlyph(row, palette);
        }
        buffer[row * kScreenColumns + column] = glyph;
    }
}
