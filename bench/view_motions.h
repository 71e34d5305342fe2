// Frame sequences of typical motions of the game's view, drawn by the real column pass and HUD,
// for the painting benchmarks.
#pragma once

#include <vector>

#include "render/screen_buffer.h"

// Standing still, turning slowly (0.005 rad a frame), turning as a held arrow turns at 60
// frames a second (0.07 rad), walking at 60 frames a second.
enum class Motion { Still, SlowTurn, FastTurn, Walk };

// The motion forth and back again, so the sequence loops without a jump.
std::vector<ScreenBuffer> MakeFrames(Motion motion);
