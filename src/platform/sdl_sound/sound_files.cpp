/*
 * Finds and reads the game's sound files. SoundSearchFolders builds the ordered folder list: the
 * working directory, the executable's folder when known, then the data folder. FindSoundFile
 * returns the first folder that holds a regular file at the relative path. ReadSoundFile opens
 * that path without blocking, checks the opened descriptor with fstat, and reads at most
 * kLargestSoundFileBytes plus one byte, so a file past the limit is reported as TooLarge; on any
 * result but Read its bytes are left empty.
 */
#include "platform/sdl_sound/sound_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#include <cstring>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <sys/sysctl.h>
#include <sys/types.h>

#include <climits>
#endif

namespace sdl_sound {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kReadChunkBytes = 1024 * 1024;

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Reads `fd` to its end, but no more than the largest sound file and one byte: a file that grows
// after its size was checked is still caught.
SoundFileRead ReadToEnd(int fd, std::vector<unsigned char>& bytes) {
    constexpr std::size_t kLimit = static_cast<std::size_t>(kLargestSoundFileBytes);
    for (;;) {
        const std::size_t before = bytes.size();
        // want is never zero: any size past kLimit returns below, so here before is at most
        // kLimit. Example: after exactly 64 MiB, want is 1, and one more byte makes the size
        // kLimit + 1.
        const std::size_t want = std::min(kReadChunkBytes, kLimit + 1 - before);
        bytes.resize(before + want);
        const ssize_t count = read(fd, bytes.data() + before, want);
        // A failed read (count -1) leaves the size at before, so the buffer holds only bytes
        // actually read.
        bytes.resize(before + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        // A read cut short by a signal is asked again for the same bytes.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return SoundFileRead::ReadFailed;
        }
        if (bytes.size() > kLimit) {
            return SoundFileRead::TooLarge;
        }
        // End of file is checked after the size, so a file of exactly kLimit bytes still reads as
        // Read.
        if (count == 0) {
            return SoundFileRead::Read;
        }
    }
}

SoundFileRead ReadOpenedSoundFile(int fd, std::vector<unsigned char>& bytes) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return SoundFileRead::ReadFailed;
    }
    if (!S_ISREG(status.st_mode)) {
        return SoundFileRead::NotARegularFile;
    }
    // Checked on the opened descriptor before reserving, so an oversized file costs no allocation;
    // ReadToEnd still stops one that grows.
    if (status.st_size > kLargestSoundFileBytes) {
        return SoundFileRead::TooLarge;
    }
    bytes.reserve(static_cast<std::size_t>(status.st_size) + 1);  // and the look past the end
    return ReadToEnd(fd, bytes);
}

// The path of the running executable as the system reports it; empty where it has no way to
// say, or when asking fails.
#if defined(__APPLE__)
std::string RunningExecutablePath() {
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);  // only tells the size needed
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0) {
        return {};
    }
    // The buffer may be longer than the path; it is cut at the first NUL.
    path.resize(std::strlen(path.c_str()));
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);  // it may be relative to the start folder
    return error ? std::string() : absolute.string();
}
#elif defined(__FreeBSD__) || defined(__DragonFly__)
std::string RunningExecutablePath() {
    int query[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
    char path[PATH_MAX] = {};
    std::size_t size = sizeof path;
    // On failure the empty result leaves the folder to argv[0].
    if (sysctl(query, 4, path, &size, nullptr, 0) != 0) {
        return {};
    }
    return path;
}
#else
std::string RunningExecutablePath() {
    std::error_code error;
    const fs::path running = fs::read_symlink("/proc/self/exe", error);  // Linux
    return error ? std::string() : running.string();
}
#endif

}  // namespace

std::string ExecutableFolder(const char* executablePath) {
    return ExecutableFolderFrom(RunningExecutablePath(), executablePath);
}

std::string ExecutableFolderFrom(const std::string& reportedPath, const char* executablePath) {
    // Example: a report of "/opt/g/bin/game" gives "/opt/g/bin"; an empty or relative report falls
    // through to argv[0].
    if (fs::path(reportedPath).is_absolute()) {
        return fs::path(reportedPath).parent_path().string();
    }
    const std::string given = executablePath != nullptr ? executablePath : "";
    if (given.find('/') == std::string::npos) {
        return {};  // found through PATH: the folder is not known without searching it again
    }
    // Example: "./build/game" gives "./build", relative to the working directory.
    return fs::path(given).parent_path().string();
}

std::vector<std::string> SoundSearchFolders(const char* executablePath) {
    // The working directory is tried first, so its files win over those beside the executable or
    // installed; a folder listed twice is merely tried twice.
    std::vector<std::string> folders{"."};
    const std::string executableFolder = ExecutableFolder(executablePath);
    if (!executableFolder.empty()) {
        folders.push_back(executableFolder);
    }
    folders.push_back(GLOOMHALL_DATA_DIR);
    return folders;
}

std::string FindSoundFile(const std::vector<std::string>& folders,
                          const std::string& relativePath) {
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / relativePath;
        // Symbolic links are followed, and an error counts as no file, so an unreadable folder is
        // skipped.
        if (IsRegularFile(candidate)) {
            return candidate.string();
        }
    }
    return {};
}

SoundFileRead ReadSoundFile(const std::string& path, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // O_NONBLOCK keeps a FIFO from blocking the open; O_NOCTTY keeps a terminal device from
    // becoming the controlling terminal.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return SoundFileRead::CannotOpen;
    }
    const SoundFileRead result = ReadOpenedSoundFile(fd, bytes);
    // The descriptor is closed on every outcome of the read.
    close(fd);
    if (result != SoundFileRead::Read) {
        bytes.clear();
    }
    return result;
}

}  // namespace sdl_sound
