// The terminal build's sound: one voice, in which each request replaces what plays.
#pragma once

#include <string>
#include <vector>

// Prepares the voice before the game's first request: opens the audio device and loads the
// game's sound files. `executablePath` (argv[0]) helps find the files when the game is not
// started from its own folder. Never fails: without a device or files the game is silent.
void StartSound(const char* executablePath);

// StartSound with the folders to search given (in order), for tests and benchmarks that bring
// their own files. Only the first start of a process opens the device; later calls do nothing.
void StartSoundInFolders(const std::vector<std::string>& folders);
