// Frames of the game for the window's tests, taken from the worked-out transcripts.
#pragma once

#include <array>

#include "platform/platform.h"

using FrameCells = std::array<char16_t, kScreenCells>;

// The first frame of the title screen and of the game in the fixture enter-then-escape.
FrameCells FirstTitleFrame();
FrameCells FirstGameFrame();
