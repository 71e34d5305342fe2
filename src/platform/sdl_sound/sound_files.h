// Where the SDL builds find the game's sound files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdl_sound {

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

// The game's sounds are short: a file past this is no sound of the game, and reading it would
// cost start-up seconds and gigabytes.
inline constexpr std::int64_t kLargestSoundFileBytes = 64 * 1024 * 1024;

enum class SoundFileRead {
    Read,
    CannotOpen,       // missing, or not readable
    NotARegularFile,  // a FIFO, a device, a folder: what was opened is no file of sounds
    TooLarge,         // past kLargestSoundFileBytes
    ReadFailed,
};

// Reads the whole sound file at `path` into `bytes`. It opens without waiting (a FIFO swapped
// in after the lookup would block the open for ever), then checks what it opened, so that the
// checked file is the file read.
SoundFileRead ReadSoundFile(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace sdl_sound
