// The game's eight sounds and the file name each is written to.
#pragma once

#include <array>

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

struct SoundFile {
    const char* fileName;
    Signal (*render)();
};

inline constexpr std::array<SoundFile, 8> kSoundSet{{
    {"credits.wav", RenderCredits},
    {"theme.wav", RenderTheme},
    {"start.wav", RenderStartJingle},
    {"pistol.wav", RenderPistolShot},
    {"shotgun.wav", RenderShotgunShot},
    {"pis_load.wav", RenderPistolReload},
    {"sg_load.wav", RenderShotgunReload},
    {"flashlight.wav", RenderFlashlightClick},
}};
