// Frames of the game's view drawn by the real column pass and HUD: sequences of typical motions
// for the painting benchmarks, and single views (also for the window's end-to-end test).
#pragma once

#include <vector>

#include "game/player_state.h"
#include "render/screen_buffer.h"

// The game's frame for `viewer` with everything else as at the game's start: flashlight off,
// map shown, pistol in hand, no block shot.
ScreenBuffer DrawGameFrame(const PlayerState& viewer);

// Standing still, turning slowly (0.005 rad a frame), turning as a held arrow turns at 60
// frames a second (0.07 rad), walking at 60 frames a second.
enum class Motion { Still, SlowTurn, FastTurn, Walk };

// The motion forth and back again, so the sequence loops without a jump.
std::vector<ScreenBuffer> MakeFrames(Motion motion);
