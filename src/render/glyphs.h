// The block and shade glyphs the view is drawn with: what the shading writes into cells, and
// what a backend that paints cells itself (the window) has to draw.
#pragma once

inline constexpr char16_t kFullBlock = u'\u2588';
inline constexpr char16_t kDarkShade = u'\u2593';
inline constexpr char16_t kMediumShade = u'\u2592';
inline constexpr char16_t kLightShade = u'\u2591';
inline constexpr char16_t kBlank = u' ';
