// Which files the terminal build reads at start-up: the sound files the game requests, and no
// other file of Audio/, however many lie there. inotify reports every open of a file in the
// watched folder, so the test sees what the voice really opened.
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game_sound_names.h"
#include "platform/sdl_sound/sound.h"
#include "wav_reader.h"

using namespace sdl_sound;

namespace {

namespace fs = std::filesystem;

constexpr double kShortSeconds = 0.05;
constexpr double kToneHz = 440.0;
constexpr double kToneLevel = 0.5;

struct UnplayedFile {
    const char* name;
    double seconds;
};

// Files the game never requests: another WAV, a name that differs only in case, a backup copy,
// and a long file that would cost start-up time and memory if it were loaded.
constexpr UnplayedFile kUnplayedFiles[] = {
    {"unused.wav", kShortSeconds},
    {"Theme.wav", kShortSeconds},
    {"pistol.wav.bak", kShortSeconds},
    {"long_music.wav", 30.0},
};

// The names of the files opened in the watched folder, from the events waiting on `watch`.
std::set<std::string> OpenedFiles(int watch) {
    std::set<std::string> opened;
    alignas(inotify_event) char events[64 * 1024];
    ssize_t length = 0;
    while ((length = read(watch, events, sizeof events)) > 0) {
        for (char* at = events; at < events + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_ISDIR) == 0 && event->len > 0) {
                opened.insert(event->name);
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    return opened;
}

// Runs in a fresh process (the device opens once per process): the game's start-up in a folder
// whose Audio/ holds the game's files and the unplayed ones; exits 0 if exactly the game's files
// were opened, else prints what was opened and exits 1.
[[noreturn]] void StartTheGameSoundsAndCheckWhatWasOpened() {
    const fs::path folder =
        fs::temp_directory_path() / ("gloomhall-loading-test-" + std::to_string(getpid()));
    const fs::path audio = folder / "Audio";
    for (const std::string& name : GameSoundFileNames()) {
        WriteToneWav(audio / name, kToneHz, kShortSeconds, kToneLevel);
    }
    for (const UnplayedFile& file : kUnplayedFiles) {
        WriteToneWav(audio / file.name, kToneHz, file.seconds, kToneLevel);
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "output.raw").c_str(), 1);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, audio.c_str(), IN_OPEN) < 0) {
        std::perror("inotify");
        std::exit(1);
    }
    fs::current_path(folder);
    StartSound("gloomhall");
    const std::set<std::string> opened = OpenedFiles(watch);
    fs::remove_all(folder);
    if (opened != GameSoundFileNames()) {
        std::fputs("opened:", stderr);
        for (const std::string& name : opened) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fputs("\n", stderr);
        std::exit(1);
    }
    std::exit(0);
}

TEST(SoundLoading, OpensTheGameSoundsAndNoOtherFileOfAudio) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartTheGameSoundsAndCheckWhatWasOpened(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
