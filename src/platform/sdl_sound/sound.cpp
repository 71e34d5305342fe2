// The voice on SDL2_mixer: one mixer channel, the game's sounds decoded into memory at start-up,
// so that a request only swaps the chunk the channel plays.
#include "platform/sdl_sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "flow/game_sounds.h"
#include "platform/platform.h"
#include "platform/process_end.h"
#include "platform/sdl_sound/quiet_start.h"
#include "platform/sdl_sound/sound_files.h"
#include "platform/utf8.h"

namespace sdl_sound {

namespace {

constexpr int kVoiceChannel = 0;
constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: shots start without a noticeable lag
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;

struct LoadedSound {
    std::string requestPath;  // as the game asks for it, e.g. "Audio/pistol.wav"
    Mix_Chunk* chunk;         // null when the file is missing or cannot be decoded
};

// The process's one voice. Nothing of it is ever freed or destroyed: the device stays open
// until exit, because closing it can block for seconds on some sound servers, and its thread
// may still be mixing a chunk while the process ends.
struct Voice {
    bool started = false;
    bool open = false;
    std::vector<std::string> folders;
    std::vector<LoadedSound> sounds;
};

Voice& voice = *new Voice;

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        return false;
    }
    Mix_AllocateChannels(1);
    return true;
}

bool OpenDevice() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal session owns the signals
    SilenceSdlLog();
    // While the device opens, what the audio back ends print goes to /dev/null.
    const int realStderr = SilenceStderr();
    const bool open = OpenMixer();
    RestoreStderr(realStderr);
    return open;
}

// Decodes from the bytes ReadSoundFile took, not from the path again: the file checked is the
// file played.
Mix_Chunk* DecodeSoundFile(const std::string& file) {
    std::vector<unsigned char> bytes;
    if (file.empty() || ReadSoundFile(file, bytes) != SoundFileRead::Read) {
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return source == nullptr ? nullptr : Mix_LoadWAV_RW(source, 1);
}

Mix_Chunk* LoadSound(const std::string& requestPath) {
    Mix_Chunk* chunk = DecodeSoundFile(FindSoundFile(voice.folders, requestPath));
    voice.sounds.push_back({requestPath, chunk});
    return chunk;
}

// Files loaded at start-up are already decoded; any other path is looked up once and
// remembered, whether or not it could be loaded.
Mix_Chunk* SoundFor(const std::string& requestPath) {
    for (const LoadedSound& sound : voice.sounds) {
        if (sound.requestPath == requestPath) {
            return sound.chunk;
        }
    }
    return LoadSound(requestPath);
}

std::vector<std::string> GameSoundPaths() {
    std::vector<std::string> paths;
    for (const char16_t* path : kGameSounds) {
        paths.push_back(ToUtf8(path));
    }
    return paths;
}

}  // namespace

void StartSound(const char* executablePath) {
    StartSoundInFolders(SoundSearchFolders(executablePath), GameSoundPaths());
}

void StartSoundInFolders(const std::vector<std::string>& folders,
                         const std::vector<std::string>& requestPaths) {
    if (voice.started) {
        return;
    }
    voice.started = true;
    voice.folders = folders;
    voice.open = OpenDevice();
    if (!voice.open) {
        return;
    }
    for (const std::string& path : requestPaths) {
        SoundFor(path);
    }
}

}  // namespace sdl_sound

using namespace sdl_sound;

void PlaySoundFile(const char16_t* path, unsigned flags) {
    CheckSeamThread("PlaySoundFile");
    if (!voice.open || path == nullptr) {
        return;
    }
    Mix_Chunk* chunk = SoundFor(ToUtf8(path));
    if (chunk == nullptr) {
        Mix_HaltChannel(kVoiceChannel);  // the request still replaces what plays: silence
        return;
    }
    // Playing on a busy channel stops its sound inside the mixer's lock: no gap between the two.
    Mix_PlayChannel(kVoiceChannel, chunk, (flags & kSoundLoop) != 0 ? kLoopForever : kPlayOnce);
}
