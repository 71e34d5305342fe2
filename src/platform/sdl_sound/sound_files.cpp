#include "platform/sdl_sound/sound_files.h"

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

namespace {

namespace fs = std::filesystem;

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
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
    if (fs::path(reportedPath).is_absolute()) {
        return fs::path(reportedPath).parent_path().string();
    }
    const std::string given = executablePath != nullptr ? executablePath : "";
    if (given.find('/') == std::string::npos) {
        return {};  // found through PATH: the folder is not known without searching it again
    }
    return fs::path(given).parent_path().string();
}

std::vector<std::string> SoundSearchFolders(const char* executablePath) {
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
        if (IsRegularFile(candidate)) {
            return candidate.string();
        }
    }
    return {};
}
