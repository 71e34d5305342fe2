// The game: set-up, then frames for ever, until ESC ends the process.
#pragma once

#include <string>

#include "flow/level_data.h"
#include "game/frame_clock.h"
#include "game/game_flags.h"
#include "render/screen_buffer.h"

inline constexpr float kGameStartX = 6.0f;
inline constexpr float kGameStartY = 20.0f;
inline constexpr float kGameStartHeading = 0.0f;

// Everything the game owns for its whole run.
struct GameSession {
    LevelMap map;
    WeaponSprite pistol;
    WeaponSprite shotgun;
    std::u16string title;
    GameFlags flags;
    FrameTarget target;
    FrameClock clock;
};

// Places the player, creates the flags and the frame target, starts the clock.
GameSession SetUpGame(LevelMap map, WeaponSprite pistol, WeaponSprite shotgun,
                      std::u16string title);

// The keys of a frame, in their fixed order, with the turning, walking and shooting they ask for.
void HandleGameKeys(GameSession& game, float dt);

// One frame: time, keys and movement, the view, the overlays, the window title, presentation.
void RunGameFrame(GameSession& game);

// The game stage. The sizes are the fixed screen and map sizes, which every step relies on.
[[noreturn]] void RunGame(int screenWidth, int screenHeight, int mapWidth, int mapHeight,
                          LevelMap map, WeaponSprite pistol, WeaponSprite shotgun,
                          std::u16string title);
