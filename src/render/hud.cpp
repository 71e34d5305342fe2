#include "render/hud.h"

#include <algorithm>

#include "game/map_cells.h"

namespace {

// Row by row, each a copy of a fixed length.
void DrawMiniMap(ScreenBuffer& buffer, const LevelMap& map) {
    for (int y = 0; y < kMapRows; ++y) {
        std::copy_n(&map[y * kMapColumns], kMapColumns,
                    &buffer[(y + kMiniMapTopRow) * kScreenColumns]);
    }
}

// The mark goes on the mini-map cell of the player's position; a position off the map (which
// movement never allows) draws no mark rather than a cell outside the map's rectangle.
void DrawPlayerMark(ScreenBuffer& buffer, float x, float y) {
    if (const std::optional<MapCell> cell = MapCellAt(x, y)) {
        buffer[(cell->y + kMiniMapTopRow) * kScreenColumns + cell->x] = kPlayerMark;
    }
}

// Every cell of the picture, blanks included, replaces the cell under it.
void DrawSprite(ScreenBuffer& buffer, const WeaponSprite& sprite, int width, int height,
                int topRow) {
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            buffer[(topRow + row) * kScreenColumns + kWeaponLeftColumn + col] =
                sprite[row * width + col];
        }
    }
}

}  // namespace

void DrawHud(ScreenBuffer& buffer, const LevelMap& map, float x, float y, const GameFlags& flags,
             const WeaponSprite& pistol, const WeaponSprite& shotgun) {
    BoundedPrint(buffer.data(), kTipCapacity, kTipText);
    if (flags.mapShown) {
        DrawMiniMap(buffer, map);
        DrawPlayerMark(buffer, x, y);
    }
    if (flags.pistolSelected) {
        DrawSprite(buffer, pistol, kPistolWidth, kPistolHeight, kPistolTopRow);
    } else if (flags.shotgunSelected) {
        DrawSprite(buffer, shotgun, kShotgunWidth, kShotgunHeight, kShotgunTopRow);
    }
}
