// The SDL2_mixer voice, heard through SDL's disk driver: it writes the mixed output as raw
// samples to a file at roughly real-time pace, so a test can request sounds, wait, and read
// back what a player would have heard.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_sound/sound.h"
#include "tone_analysis.h"
#include "wav_reader.h"

using namespace sdl_sound;

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Tones far apart in frequency, so each window says unambiguously which one is playing. The
// loops hold whole cycles, so repeating them adds no click of their own.
constexpr double kLowHz = 440.0;
constexpr double kMidHz = 1000.0;
constexpr double kHighHz = 2500.0;
constexpr double kToneLevel = 0.5;
constexpr double kLoopToneSeconds = 0.25;
constexpr double kOneShotSeconds = 0.2;

const std::vector<TestTone> kTones{{'L', kLowHz}, {'M', kMidHz}, {'H', kHighHz}};

constexpr char16_t kLowLoop[] = u"Audio/low.wav";
constexpr char16_t kMidLoop[] = u"Audio/mid.wav";
constexpr char16_t kHighOnce[] = u"Audio/high.wav";
constexpr char16_t kCorrupt[] = u"Audio/corrupt.wav";
constexpr char16_t kAbsent[] = u"Audio/absent.wav";
const std::vector<std::string> kTestSoundPaths{"Audio/low.wav", "Audio/mid.wav", "Audio/high.wav",
                                               "Audio/corrupt.wav", "Audio/absent.wav"};

// A window of output is about 23 ms; the device buffer and the driver's pacing delay what is
// heard after a request by a few windows at most.
constexpr std::size_t kLatencyWindows = 4;

fs::path TestFolder() {
    return fs::temp_directory_path() / ("gloomhall-voice-test-" + std::to_string(getpid()));
}

void WriteTestSounds(const fs::path& folder) {
    WriteToneWav(folder / "Audio/low.wav", kLowHz, kLoopToneSeconds, kToneLevel);
    WriteToneWav(folder / "Audio/mid.wav", kMidHz, kLoopToneSeconds, kToneLevel);
    WriteToneWav(folder / "Audio/high.wav", kHighHz, kOneShotSeconds, kToneLevel);
    std::ofstream(folder / "Audio/corrupt.wav", std::ios::binary)
        << "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00garbage that is no format at all";
}

// Removes the test folder when the whole run ends: the voice keeps writing its output file
// until the process exits, across every suite that uses it.
class TestFolderCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(TestFolder(), ignored);
    }
};
::testing::Environment* const kCleanup = ::testing::AddGlobalTestEnvironment(new TestFolderCleanup);

class VoiceOnDiskDriver : public ::testing::Test {
protected:
    // The device opens once per process, for the first suite that needs it.
    static void SetUpTestSuite() {
        if (!outputFile_.empty()) {
            return;
        }
        const fs::path folder = TestFolder();
        WriteTestSounds(folder);
        outputFile_ = (folder / "output.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", outputFile_.c_str(), 1);
        StartSoundInFolders({folder.string()}, kTestSoundPaths);
    }

    void SetUp() override {
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1) << "the voice did not open";
        ASSERT_EQ(format, AUDIO_S16SYS);
        rate_ = rate;
        channels_ = channels;
        PlaySoundFile(kAbsent, kSoundOnce);  // start every test from silence
        std::this_thread::sleep_for(milliseconds(100));
        start_ = OutputBytes();
    }

    static std::uintmax_t OutputBytes() {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(outputFile_, error);
        return error ? 0 : size;
    }

    // Requests a sound and lets it play; returns the window at which the request was made.
    std::size_t Request(const char16_t* path, unsigned flags, int playMilliseconds) {
        const std::size_t window = WindowAt(OutputBytes());
        PlaySoundFile(path, flags);
        std::this_thread::sleep_for(milliseconds(playMilliseconds));
        return window;
    }

    // What was heard since SetUp, one character per window (see DescribeWindows).
    std::string Heard() const {
        const std::vector<std::uint8_t> bytes = ReadBytes(outputFile_);
        std::vector<std::int16_t> firstChannel;
        const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
        for (std::size_t at = start_; at + frameBytes <= bytes.size(); at += frameBytes) {
            firstChannel.push_back(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
        }
        return DescribeWindows(firstChannel, rate_, kTones);
    }

    std::size_t WindowAt(std::uintmax_t byteOffset) const {
        const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
        return static_cast<std::size_t>(byteOffset - start_) / frameBytes / kAnalysisWindow;
    }

    static std::size_t WindowsFor(double seconds) {
        return static_cast<std::size_t>(seconds * 44100.0 / kAnalysisWindow);
    }

    static inline std::string outputFile_;
    int rate_ = 0;
    int channels_ = 0;
    std::uintmax_t start_ = 0;
};

bool Matches(const std::string& heard, const std::string& pattern) {
    return std::regex_match(heard, std::regex(pattern));
}

TEST_F(VoiceOnDiskDriver, LoopingSoundRepeatsUntilReplaced) {
    Request(kLowLoop, kSoundLooping, 1000);
    const std::size_t replaced = Request(kMidLoop, kSoundLooping, 500);
    const std::string heard = Heard();
    // Silence, then the low loop without a gap, then the mid loop to the end: never low again.
    EXPECT_TRUE(Matches(heard, "-*L+~?M+")) << heard;
    // Heard for more than twice the file's length: it went round again (a loaded machine may
    // slow the driver's pace, so the full second is not required).
    EXPECT_GT(std::count(heard.begin(), heard.end(), 'L'), WindowsFor(2 * kLoopToneSeconds))
        << heard;
    EXPECT_LE(heard.find('M'), replaced + kLatencyWindows) << heard;
}

TEST_F(VoiceOnDiskDriver, OneShotPlaysOnceThenSilence) {
    Request(kHighOnce, kSoundOnce, 700);
    const std::string heard = Heard();
    EXPECT_TRUE(Matches(heard, "-*~?H+~?-+")) << heard;
    const auto highWindows = static_cast<std::size_t>(std::count(heard.begin(), heard.end(), 'H'));
    EXPECT_GE(highWindows, WindowsFor(kOneShotSeconds) - 2) << heard;
    EXPECT_LE(highWindows, WindowsFor(kOneShotSeconds) + 1) << heard;
}

TEST_F(VoiceOnDiskDriver, RequestCutsOffTheSoundPlayingAtOnce) {
    Request(kLowLoop, kSoundLooping, 400);
    const std::size_t cut = Request(kHighOnce, kSoundOnce, 500);
    const std::string heard = Heard();
    // The one-shot follows the loop with no silence between, and the loop never comes back.
    EXPECT_TRUE(Matches(heard, "-*L+~?H+~?-+")) << heard;
    EXPECT_LE(heard.find('H'), cut + kLatencyWindows) << heard;
}

class VoiceWithUnplayableFile : public VoiceOnDiskDriver,
                                public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(VoiceWithUnplayableFile, GivesSilenceAndTheVoiceGoesOn) {
    Request(kLowLoop, kSoundLooping, 400);
    const std::size_t unplayable = Request(GetParam(), kSoundLooping, 400);
    Request(kMidLoop, kSoundLooping, 300);
    const std::string heard = Heard();
    // The request still replaces the loop, with silence; the next request plays as usual.
    EXPECT_TRUE(Matches(heard, "-*L+~?-+~?M+")) << heard;
    EXPECT_LE(heard.find('-', heard.find('L')), unplayable + kLatencyWindows) << heard;
}

INSTANTIATE_TEST_SUITE_P(MissingOrCorrupt, VoiceWithUnplayableFile,
                         ::testing::Values(kAbsent, kCorrupt));

// Without a usable audio device: every request returns, nothing plays, nothing is printed
// over the game's screen. Each case runs in a fresh process (the device opens once per
// process) whose standard error must stay empty.
class VoiceWithoutDevice : public ::testing::TestWithParam<const char*> {};

TEST_P(VoiceWithoutDevice, RequestsReturnQuietly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* driver = GetParam();
    EXPECT_EXIT(
        {
            const fs::path folder = TestFolder();
            WriteTestSounds(folder);
            setenv("SDL_AUDIODRIVER", driver, 1);
            StartSoundInFolders({folder.string()}, kTestSoundPaths);
            PlaySoundFile(kLowLoop, kSoundLooping);
            PlaySoundFile(kHighOnce, kSoundOnce);
            PlaySoundFile(kAbsent, kSoundOnce);
            fs::remove_all(folder);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// A driver that does not exist, and ALSA, which on a machine without a sound card prints its
// own complaints to standard error unless the voice keeps them off the screen.
INSTANTIATE_TEST_SUITE_P(NoDevice, VoiceWithoutDevice, ::testing::Values("no-such-driver", "alsa"));

}  // namespace
