// The one level and the two weapon pictures, as 16-bit text joined from fixed rows.
#pragma once

#include <string>

// 30 x 30 cells, row-major: cell (x, y) is at index y * kMapColumns + x.
using LevelMap = std::u16string;
// A rectangle of characters, row-major: cell (col, row) is at index row * width + col.
using WeaponSprite = std::u16string;

inline constexpr int kMapColumns = 30;
inline constexpr int kMapRows = 30;
inline constexpr int kMapCells = kMapColumns * kMapRows;

inline constexpr char16_t kWallCell = u'*';
inline constexpr char16_t kBreakableCell = u'#';
inline constexpr char16_t kPhantomCell = u',';
inline constexpr char16_t kFloorCell = u'.';

inline constexpr int kPistolWidth = 18;
inline constexpr int kPistolHeight = 8;
inline constexpr int kShotgunWidth = 25;
inline constexpr int kShotgunHeight = 13;

LevelMap BuildLevelMap();
WeaponSprite BuildPistolSprite();
WeaponSprite BuildShotgunSprite();
