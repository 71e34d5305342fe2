// gloomhall-sound-generator OUTPUT_FOLDER: writes the game's sound files into the folder, each
// under the file name the game requests it by (OUTPUT_FOLDER stands for the game's Audio/).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "sound_set.h"
#include "wav_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    for (const SoundFile& sound : kSoundSet) {
        const std::string path =
            (folder / std::filesystem::path(sound.requestPath).filename()).string();
        if (!WriteWavFile(path, ToPcm16(sound.render()), kSampleRate)) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}
