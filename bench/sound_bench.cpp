// What a sound request costs the frame loop: with every file decoded at start-up, a request
// only swaps the chunk on the mixer's channel. Beside it, for scale, what the same request
// would cost if the voice read and decoded the file each time.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl_sound/sound.h"

using namespace sdl_sound;

namespace {

const std::string kBuildFolder = GLOOMHALL_BUILD_DIR;  // holds the generated Audio/

// The dummy driver consumes the output at real-time pace without a sound card. Returns false
// if the device did not open, when a request would return at once and measure nothing.
bool StartVoiceOnDummyDriver(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartSoundInFolders({kBuildFolder}, {"Audio/pistol.wav"});
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        state.SkipWithError("the audio device did not open");
        return false;
    }
    return true;
}

void BM_SoundRequestPreloaded(benchmark::State& state) {
    if (!StartVoiceOnDummyDriver(state)) {
        return;
    }
    for (auto _ : state) {
        PlaySoundFile(u"Audio/pistol.wav", kSoundOnce);
    }
}
BENCHMARK(BM_SoundRequestPreloaded);

void BM_SoundRequestLoadingTheFile(benchmark::State& state) {
    if (!StartVoiceOnDummyDriver(state)) {
        return;
    }
    const std::string file = kBuildFolder + "/Audio/pistol.wav";
    for (auto _ : state) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        Mix_PlayChannel(0, chunk, 0);
        state.PauseTiming();
        Mix_HaltChannel(0);
        Mix_FreeChunk(chunk);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundRequestLoadingTheFile);

}  // namespace
