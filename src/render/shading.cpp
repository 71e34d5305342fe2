#include "render/shading.h"

#include "render/exact_math.h"

namespace {

constexpr float kHalfHeight = 20.0f;
constexpr float kScreenHeight = 40.0f;

char16_t WallGlyph(float distance, ShadePalette palette) {
    const bool dark = palette == ShadePalette::Dark;
    if (distance <= 7.5f) {
        return dark ? kMediumShade : kFullBlock;
    }
    if (dark) {
        return kBlank;
    }
    if (distance < 10.0f) {
        return kDarkShade;
    }
    if (distance < 15.0f) {
        return kMediumShade;
    }
    if (distance < 30.0f) {
        return kLightShade;
    }
    return kBlank;
}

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

char16_t FloorGlyph(int row, ShadePalette palette) {
    const float b = 1.0f - (static_cast<float>(row) - kHalfHeight) / kHalfHeight;
    if (palette == ShadePalette::Dark) {
        if (b < 0.25f) {
            return kMediumShade;
        }
        return b < 0.5f ? kLightShade : kBlank;
    }
    if (b < 0.25f) {
        return kFullBlock;
    }
    if (b < 0.5f) {
        return kDarkShade;
    }
    if (b < 0.75f) {
        return kMediumShade;
    }
    // The one comparison made in double: 0.9f itself lies below 0.9.
    return static_cast<double>(b) < 0.9 ? kLightShade : kBlank;
}

char16_t CeilingGlyph(ShadePalette palette) {
    return palette == ShadePalette::Dark ? kLightShade : kMediumShade;
}

}  // namespace

void ShadeColumn(ScreenBuffer& buffer, int column, const ColumnHit& hit, ShadePalette palette) {
    const int ceiling = TruncateToInt(kHalfHeight - kScreenHeight / hit.distance);
    const int floor = kScreenRows - ceiling;
    const char16_t wall = EdgeOverride(WallGlyph(hit.distance, palette), hit);
    const char16_t ceilingGlyph = CeilingGlyph(palette);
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
