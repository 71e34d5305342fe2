// The view of a frame: every screen column cast and shaded at once, left to right.
#pragma once

#include "flow/level_data.h"
#include "game/player_state.h"
#include "render/ray_caster.h"
#include "render/shading.h"

void DrawColumnPass(ScreenBuffer& buffer, const LevelMap& map, const PlayerState& viewer,
                    CastMode mode, ShadePalette palette);
