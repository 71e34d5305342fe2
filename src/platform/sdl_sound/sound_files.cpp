#include "platform/sdl_sound/sound_files.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr char kProcessExecutableLink[] = "/proc/self/exe";

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

std::string ExecutableFolder(const char* executablePath) {
    std::error_code error;
    const fs::path running = fs::read_symlink(kProcessExecutableLink, error);
    if (!error && running.is_absolute()) {
        return running.parent_path().string();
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
