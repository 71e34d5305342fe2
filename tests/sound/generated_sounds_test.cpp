// The sound set the build synthesises: well-formed files that SDL reads, of sensible lengths
// and levels, music loops without a click at the seam, and the same bytes on every run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game_sound_names.h"
#include "wav_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kRate = 44100;
constexpr int kFullScale = 32767;
constexpr int kClippingGuard = 32000;         // peaks stay below about -0.2 dBFS
constexpr int kAudibleFloor = 8000;           // and above a quarter of full scale
constexpr int kQuietEdge = kFullScale / 100;  // one-shots start and end within 1 %

struct SoundCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
    int loopBars;  // 0 for a one-shot
    int loopBeatsPerMinute;
};

void PrintTo(const SoundCase& sound, std::ostream* out) {
    *out << sound.file;
}

// The music loops are whole bars of 4/4: credits 4 bars at 84, the theme 8 bars at 126.
const SoundCase kSounds[] = {
    {"credits.wav", 11.0, 12.0, 4, 84}, {"theme.wav", 15.0, 16.0, 8, 126},
    {"start.wav", 1.0, 3.5, 0, 0},      {"pistol.wav", 0.2, 0.6, 0, 0},
    {"shotgun.wav", 0.6, 1.5, 0, 0},    {"pis_load.wav", 0.3, 1.2, 0, 0},
    {"sg_load.wav", 0.3, 1.2, 0, 0},    {"flashlight.wav", 0.03, 0.3, 0, 0},
};

std::string BuiltSound(const std::string& file) {
    return std::string(GLOOMHALL_BUILT_SOUNDS) + "/" + file;
}

std::set<std::string> FileNamesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(GeneratedSoundSet, HoldsExactlyTheFilesTheGameRequestsEachCheckedHere) {
    EXPECT_EQ(FileNamesIn(GLOOMHALL_BUILT_SOUNDS), GameSoundFileNames());
    std::set<std::string> checked;
    for (const SoundCase& sound : kSounds) {
        checked.insert(sound.file);
    }
    EXPECT_EQ(checked, GameSoundFileNames());
}

// The game started from its own folder finds the set there, whatever folder the generator used
// for the executable (multi-config generators add one per configuration).
TEST(GeneratedSoundSet, LiesBesideTheGameWithTheSameBytes) {
    const fs::path besideGame = fs::path(GLOOMHALL_GAME_FOLDER) / "Audio";
    EXPECT_EQ(FileNamesIn(besideGame), GameSoundFileNames());
    for (const std::string& name : GameSoundFileNames()) {
        EXPECT_EQ(ReadBytes((besideGame / name).string()), ReadBytes(BuiltSound(name))) << name;
    }
}

class GeneratedSound : public ::testing::TestWithParam<SoundCase> {
protected:
    void SetUp() override {
        const std::optional<WavContents> read = ReadWav(BuiltSound(GetParam().file));
        ASSERT_TRUE(read.has_value()) << "not a canonical WAV file: " << GetParam().file;
        wav_ = *read;
    }
    WavContents wav_;
};

TEST_P(GeneratedSound, HeaderDescribesMono16BitPcmAt44100) {
    EXPECT_EQ(wav_.format, 1);  // PCM
    EXPECT_EQ(wav_.channels, 1);
    EXPECT_EQ(wav_.sampleRate, kRate);
    EXPECT_EQ(wav_.bitsPerSample, 16);
    EXPECT_EQ(wav_.blockAlign, 2);
    EXPECT_EQ(wav_.byteRate, kRate * 2);
    EXPECT_EQ(wav_.riffSize, wav_.fileSize - 8);
    EXPECT_EQ(wav_.dataSize, wav_.fileSize - 44);
}

TEST_P(GeneratedSound, SdlReadsItAsWritten) {
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(BuiltSound(GetParam().file).c_str(), &format, &buffer, &length), nullptr)
        << SDL_GetError();
    EXPECT_EQ(format.freq, static_cast<int>(kRate));
    EXPECT_EQ(format.format, AUDIO_S16LSB);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(length, wav_.dataSize);
    SDL_FreeWAV(buffer);
}

TEST_P(GeneratedSound, LengthFitsItsPart) {
    const double seconds = static_cast<double>(wav_.samples.size()) / kRate;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
    if (GetParam().loopBars > 0) {
        const std::size_t samplesPerBar = 4 * kRate * 60 / GetParam().loopBeatsPerMinute;
        EXPECT_EQ(wav_.samples.size(), GetParam().loopBars * samplesPerBar);
    }
}

TEST_P(GeneratedSound, PeakIsLoudButBelowClipping) {
    int peak = 0;
    for (const std::int16_t sample : wav_.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    EXPECT_LT(peak, kClippingGuard);
    EXPECT_GT(peak, kAudibleFloor);
}

// The deviation of a sample from the straight line through the two before it: large only where
// the waveform breaks or bends sharply, which is what a click is.
int Kink(int beforePrevious, int previous, int current) {
    return std::abs(current - (2 * previous - beforePrevious));
}

// The value that only one in a hundred of `values` exceeds.
int Percentile99(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() * 99 / 100];
}

TEST_P(GeneratedSound, LoopsJoinWithoutAClickAndOneShotsStartAndEndQuietly) {
    const std::vector<std::int16_t>& x = wav_.samples;
    ASSERT_GT(x.size(), 3u);
    const std::size_t n = x.size();
    if (GetParam().loopBars == 0) {
        EXPECT_LE(std::abs(x.front()), kQuietEdge);
        EXPECT_LE(std::abs(x.back()), kQuietEdge);
        return;
    }
    // Across the seam, the step and the bend of the waveform are no larger than the loop's own
    // steps and bends almost everywhere else.
    std::vector<int> steps;
    std::vector<int> kinks;
    for (std::size_t i = 2; i < n; ++i) {
        steps.push_back(std::abs(x[i] - x[i - 1]));
        kinks.push_back(Kink(x[i - 2], x[i - 1], x[i]));
    }
    const int usualStep = Percentile99(steps);
    const int usualKink = Percentile99(kinks);
    EXPECT_LE(std::abs(x[0] - x[n - 1]), usualStep);
    EXPECT_LE(Kink(x[n - 2], x[n - 1], x[0]), usualKink);
    EXPECT_LE(Kink(x[n - 1], x[0], x[1]), usualKink);
}

INSTANTIATE_TEST_SUITE_P(SoundSet, GeneratedSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<SoundCase>& param) {
                             std::string name = param.param.file;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// Crossings of zero per second over the first 0.2 s: a rough but robust measure of how high
// a noise burst sits.
double ZeroCrossingsPerSecond(const std::vector<std::int16_t>& samples) {
    const std::size_t count = std::min<std::size_t>(samples.size(), kRate / 5);
    int crossings = 0;
    for (std::size_t i = 1; i < count; ++i) {
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    }
    return crossings * static_cast<double>(kRate) / static_cast<double>(count);
}

TEST(GeneratedShots, ShotgunIsLongerAndLowerThanPistol) {
    const std::optional<WavContents> pistol = ReadWav(BuiltSound("pistol.wav"));
    const std::optional<WavContents> shotgun = ReadWav(BuiltSound("shotgun.wav"));
    ASSERT_TRUE(pistol && shotgun);
    EXPECT_GT(shotgun->samples.size(), pistol->samples.size());
    EXPECT_LT(ZeroCrossingsPerSecond(shotgun->samples), ZeroCrossingsPerSecond(pistol->samples));
}

TEST(SoundGenerator, WritesTheSameBytesOnEveryRun) {
    const fs::path root =
        fs::temp_directory_path() / ("gloomhall-generator-test-" + std::to_string(getpid()));
    for (const char* run : {"first", "second"}) {
        const std::string command =
            std::string("'") + GLOOMHALL_SOUND_GENERATOR + "' '" + (root / run).string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const SoundCase& sound : kSounds) {
        const std::vector<std::uint8_t> first = ReadBytes((root / "first" / sound.file).string());
        EXPECT_FALSE(first.empty()) << sound.file;
        EXPECT_EQ(first, ReadBytes((root / "second" / sound.file).string())) << sound.file;
        EXPECT_EQ(first, ReadBytes(BuiltSound(sound.file))) << sound.file;
    }
    fs::remove_all(root);
}

TEST(SoundGenerator, FailsWithAMessageWhenItCannotWrite) {
    const std::string command =
        std::string("'") + GLOOMHALL_SOUND_GENERATOR + "' /proc/no-such-folder 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
