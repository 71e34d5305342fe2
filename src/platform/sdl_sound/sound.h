// The sound of the SDL builds (the terminal game and the window game): one voice, in which
// each request replaces what plays.
#pragma once

#include <string>
#include <vector>

namespace sdl_sound {

// Prepares the voice before the game's first request: opens the audio device and loads the
// sound files the game requests (flow/game_sounds.h), and no other file. `executablePath`
// (argv[0]) helps find them when the game is not started from its own folder. Never fails:
// without a device or files the game is silent.
void StartSound(const char* executablePath);

// StartSound with the folders to search (in order) and the request paths to load given, for
// tests and benchmarks that bring their own files. A request for any other path loads its file
// then. Only the first start of a process opens the device; later calls do nothing.
void StartSoundInFolders(const std::vector<std::string>& folders,
                         const std::vector<std::string>& requestPaths);

}  // namespace sdl_sound
