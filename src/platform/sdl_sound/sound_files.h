// Where the SDL builds find the game's sound files.
#pragma once

#include <string>
#include <vector>

// The folders in which a sound's relative path (such as "Audio/pistol.wav") is tried, in
// order: the working directory, the folder of the executable, the installed data folder. The
// game itself only knows the first; the others give it sound however it is started.
std::vector<std::string> SoundSearchFolders(const char* executablePath);

// The folder of the running executable: as the system reports it (/proc/self/exe on Linux,
// _NSGetExecutablePath on macOS, sysctl on FreeBSD and DragonFly), else from `executablePath`
// (argv[0]) when that holds a slash; empty when neither tells.
std::string ExecutableFolder(const char* executablePath);

// ExecutableFolder from the system's report `reportedPath` (used only when absolute; empty when
// there is none) and `executablePath`.
std::string ExecutableFolderFrom(const std::string& reportedPath, const char* executablePath);

// `relativePath` under the first of `folders` where it names a regular file; empty if none.
std::string FindSoundFile(const std::vector<std::string>& folders, const std::string& relativePath);
