// The game's overlays: the tip line, the mini-map with the player's mark, the weapon picture.
#pragma once

#include "flow/level_data.h"
#include "game/game_flags.h"
#include "render/screen_buffer.h"

inline constexpr char16_t kTipText[] =
    u"Tip: You can shoot down blocks that are marked on the map as a #";
inline constexpr int kTipCapacity = 200;
inline constexpr int kMiniMapTopRow = 10;
inline constexpr char16_t kPlayerMark = u'X';
inline constexpr int kWeaponLeftColumn = 80;
inline constexpr int kPistolTopRow = 32;
inline constexpr int kShotgunTopRow = 27;

// Draws, in this order: the tip, the mini-map and the mark (while the map is shown), the
// picture of the selected weapon. Reads only the map, flags and pictures it is given.
void DrawHud(ScreenBuffer& buffer, const LevelMap& map, float x, float y, const GameFlags& flags,
             const WeaponSprite& pistol, const WeaponSprite& shotgun);
