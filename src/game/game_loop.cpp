/*
 * Runs the game stage. SetUpGame places the shared player and builds the session that owns the
 * map, sprites, title, flags, frame target and clock. RunGameFrame then repeats without end: it
 * times the frame, applies keys and movement to thePlayer and the session, draws the view and the
 * overlays, and presents the buffer. ESC leaves only through EndProcess.
 */
#include "game/game_loop.h"

#include <utility>

#include "game/column_pass.h"
#include "game/key_queries.h"
#include "game/movement.h"
#include "game/player_state.h"
#include "game/weapons.h"
#include "render/hud.h"
#include "render/window_title.h"

void HandleGameKeys(GameSession& game, float dt) {
    ChooseWeapon(game.flags);
    TurnPlayer(thePlayer, dt);
    if (KeyDown(kKeyW)) {
        WalkForward(thePlayer, game.map, game.flags, dt);
    }
    if (KeyDown(kKeyS)) {
        WalkBackward(thePlayer, game.map, dt);
    }
    ToggleFlashlight(game.flags);
    ToggleMap(game.flags);
    // The speed is chosen after walking, so it applies to the next frame's steps rather than to
    // this one's.
    ChooseSpeed(thePlayer);
    if (KeyNonzero(kKeyEscape)) {
        EndProcess(0);
    }
    // This comes after walking because a query clears SPACE's pressed latch. If a forward step
    // spent the press opening a block, this query sees nothing and no second shot sounds.
    FreeShot(game.flags);
}

GameSession SetUpGame(LevelMap map, WeaponSprite pistol, WeaponSprite shotgun,
                      std::u16string title) {
    thePlayer.heading = kGameStartHeading;
    thePlayer.x = kGameStartX;
    thePlayer.y = kGameStartY;
    GameSession game{std::move(map), std::move(pistol), std::move(shotgun), std::move(title),
                     GameFlags{},    FrameTarget{},     FrameClock{}};
    game.target = SetUpFrameTarget();
    game.clock = StartFrameClock();
    return game;
}

void RunGameFrame(GameSession& game) {
    const float dt = NextFrameTime(game.clock);
    HandleGameKeys(game, dt);
    const ShadePalette palette = game.flags.flashlightOn ? ShadePalette::Lit : ShadePalette::Dark;
    ScreenBuffer& buffer = *game.target.buffer;
    DrawColumnPass(buffer, game.map, thePlayer, CastMode::Game, palette);
    DrawHud(buffer, game.map, thePlayer.x, thePlayer.y, game.flags, game.pistol, game.shotgun);
    UpdateWindowTitle(game.title, dt);
    PresentFrame(buffer, game.target.screen);
}

void RunGame([[maybe_unused]] int screenWidth, [[maybe_unused]] int screenHeight,
             [[maybe_unused]] int mapWidth, [[maybe_unused]] int mapHeight, LevelMap map,
             WeaponSprite pistol, WeaponSprite shotgun, std::u16string title) {
    GameSession game =
        SetUpGame(std::move(map), std::move(pistol), std::move(shotgun), std::move(title));
    for (;;) {
        RunGameFrame(game);
    }
}
