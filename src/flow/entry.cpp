/*
 * Runs the game's stages in order, each with its sound: credits looping through the intro, the
 * theme looping through the title screen, a single start sound, then the game itself. The level
 * and both weapon sprites are built once here, and the game and title screen receive the level.
 */
#include "flow/entry.h"

#include "flow/game_sounds.h"
#include "flow/level_data.h"
#include "game/game_loop.h"
#include "game/title_screen.h"
#include "platform/platform.h"

namespace {
constexpr int kMessageMilliseconds = 2500;
constexpr int kBlankMilliseconds = 1000;
}  // namespace

void RunIntro() {
    ClearConsole();
    PrintText(kIntroFirstMessage);
    SleepMs(kMessageMilliseconds);
    ClearConsole();
    PrintText(kIntroSecondMessage);
    SleepMs(kMessageMilliseconds);
    ClearConsole();
    SleepMs(kBlankMilliseconds);
}

void RunGloomhall() {
    const LevelMap map = BuildLevelMap();
    const WeaponSprite pistol = BuildPistolSprite();
    const WeaponSprite shotgun = BuildShotgunSprite();
    PlaySoundFile(kCreditsSound, kSoundLooping);
    RunIntro();
    PlaySoundFile(kThemeSound, kSoundLooping);
    RunTitleScreen(map);
    PlaySoundFile(kStartSound, kSoundOnce);
    RunGame(kScreenColumns, kScreenRows, kMapColumns, kMapRows, map, pistol, shotgun, kGameTitle);
}
