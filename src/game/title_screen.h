// The title screen: the level turning slowly behind the title and the prompt.
#pragma once

#include "flow/level_data.h"

inline constexpr float kTitleTurnRate = 0.07f;  // radians per second
inline constexpr int kTitleTextCapacity = 500;

// The 260 characters laid out for a 120-column buffer: the title in row 0, the prompt in row 2.
extern const char16_t kTitleScreenText[];

// Returns when ENTER is seen; ESC ends the process.
void RunTitleScreen(LevelMap map);
