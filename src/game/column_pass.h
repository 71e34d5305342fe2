// The view of a frame: every screen column cast and shaded, left to right.
#pragma once

#include "flow/level_data.h"
#include "game/player_state.h"
#include "render/fast_cast.h"
#include "render/ray_caster.h"
#include "render/shading.h"

// The same cells as casting and shading each column in turn with CastColumn and ShadeColumn,
// worked out on the fastest cast path this processor has.
void DrawColumnPass(ScreenBuffer& buffer, const LevelMap& map, const PlayerState& viewer,
                    CastMode mode, ShadePalette palette);

// DrawColumnPass on a chosen path, for comparing the paths.
void DrawColumnPassOn(CastPath path, ScreenBuffer& buffer, const LevelMap& map,
                      const PlayerState& viewer, CastMode mode, ShadePalette palette);

// The pass as written out: CastColumn, then ShadeColumn, for each column in turn. The reference
// the fast pass is checked and measured against; the game itself does not use it.
void DrawLiteralColumnPass(ScreenBuffer& buffer, const LevelMap& map, const PlayerState& viewer,
                           CastMode mode, ShadePalette palette);
