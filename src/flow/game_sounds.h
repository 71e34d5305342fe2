// The sound files the game requests, as paths relative to its working directory: the one list
// of them. The game plays them by these names, the sound generator renders one file for each,
// the build reads the file names from this header (tools/sound_generator/CMakeLists.txt, which
// expects one declaration per line in exactly this form) and the terminal build loads these
// files and no other.
#pragma once

#include <array>

inline constexpr char16_t kCreditsSound[] = u"Audio/credits.wav";
inline constexpr char16_t kThemeSound[] = u"Audio/theme.wav";
inline constexpr char16_t kStartSound[] = u"Audio/start.wav";
inline constexpr char16_t kPistolLoadSound[] = u"Audio/pis_load.wav";
inline constexpr char16_t kShotgunLoadSound[] = u"Audio/sg_load.wav";
inline constexpr char16_t kPistolShotSound[] = u"Audio/pistol.wav";
inline constexpr char16_t kShotgunShotSound[] = u"Audio/shotgun.wav";
inline constexpr char16_t kFlashlightSound[] = u"Audio/flashlight.wav";

inline constexpr auto kGameSounds = std::to_array<const char16_t*>({
    kCreditsSound,
    kThemeSound,
    kStartSound,
    kPistolLoadSound,
    kShotgunLoadSound,
    kPistolShotSound,
    kShotgunShotSound,
    kFlashlightSound,
});
