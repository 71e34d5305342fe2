// The file names of the sounds the game requests, as the tests compare them.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "flow/game_sounds.h"

inline std::set<std::string> GameSoundFileNames() {
    std::set<std::string> names;
    for (const char16_t* path : kGameSounds) {
        names.insert(std::filesystem::path(path).filename().string());
    }
    return names;
}
