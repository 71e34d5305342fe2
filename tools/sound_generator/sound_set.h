// The recipe of each sound the game requests.
#pragma once

#include <array>
#include <string_view>

#include "flow/game_sounds.h"
#include "synth.h"

// Peaks stay clear of full scale: music a little below the effects, which must cut through.
inline constexpr double kMusicPeak = 0.8;
inline constexpr double kEffectPeak = 0.9;

Signal RenderCredits();
Signal RenderTheme();
Signal RenderStartJingle();
Signal RenderPistolShot();
Signal RenderShotgunShot();
Signal RenderPistolReload();
Signal RenderShotgunReload();
Signal RenderFlashlightClick();

// One game sound: the path the game requests it by, and how it is made.
struct SoundFile {
    const char16_t* requestPath;
    Signal (*render)();
};

inline constexpr std::array<SoundFile, kGameSounds.size()> kSoundSet{{
    {kCreditsSound, RenderCredits},
    {kThemeSound, RenderTheme},
    {kStartSound, RenderStartJingle},
    {kPistolShotSound, RenderPistolShot},
    {kShotgunShotSound, RenderShotgunShot},
    {kPistolLoadSound, RenderPistolReload},
    {kShotgunLoadSound, RenderShotgunReload},
    {kFlashlightSound, RenderFlashlightClick},
}};

constexpr bool RendersEveryGameSoundOnce() {
    for (const char16_t* path : kGameSounds) {
        int renderings = 0;
        for (const SoundFile& sound : kSoundSet) {
            renderings += std::u16string_view(sound.requestPath) == path ? 1 : 0;
        }
        if (renderings != 1) {
            return false;
        }
    }
    return true;
}
static_assert(RendersEveryGameSoundOnce(), "every sound the game requests needs one recipe");
