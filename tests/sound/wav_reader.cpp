/*
 * Reads WAV files byte by byte into WavContents and writes sine tones for the voice tests. ReadWav
 * loads the whole file with ReadBytes and accepts only the 44-byte canonical layout: "RIFF" and
 * "WAVE", a "fmt " chunk with a 16-byte body at offset 12, and "data" at 36. It then decodes the
 * little-endian header fields and the 16-bit samples that follow. WriteToneWav builds the samples
 * itself and leaves the file layout to WriteWavFile.
 */
#include "wav_reader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "wav_file.h"

namespace {

constexpr int kToneRate = 44100;
constexpr std::size_t kCanonicalHeaderBytes = 44;

// Builds a little-endian value of `count` bytes from `at`, working from the highest byte down and
// shifting left each time. For example, 0x44 0xAC 0x00 0x00 gives 0xAC44, which is 44100. The
// caller keeps at + count within the vector, since nothing here checks it.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Compares exactly four characters, so the caller must guarantee at + 4 <= bytes.size().
bool TagAt(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

// If the file cannot be opened, this reads as no bytes, and ReadWav's size check turns that into
// nullopt.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::optional<WavContents> ReadWav(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // The 44-byte minimum keeps every fixed offset below in range. A "fmt " body of exactly 16
    // bytes is what places "data" at offset 36.
    if (bytes.size() < kCanonicalHeaderBytes || !TagAt(bytes, 0, "RIFF") ||
        !TagAt(bytes, 8, "WAVE") || !TagAt(bytes, 12, "fmt ") || Little(bytes, 16, 4) != 16 ||
        !TagAt(bytes, 36, "data")) {
        return std::nullopt;
    }
    WavContents wav;
    wav.fileSize = bytes.size();
    wav.riffSize = Little(bytes, 4, 4);
    wav.format = static_cast<std::uint16_t>(Little(bytes, 20, 2));
    wav.channels = static_cast<std::uint16_t>(Little(bytes, 22, 2));
    wav.sampleRate = Little(bytes, 24, 4);
    wav.byteRate = Little(bytes, 28, 4);
    wav.blockAlign = static_cast<std::uint16_t>(Little(bytes, 32, 2));
    wav.bitsPerSample = static_cast<std::uint16_t>(Little(bytes, 34, 2));
    wav.dataSize = Little(bytes, 40, 4);
    // Samples stop at the smaller of the declared data size and the bytes actually present, and an
    // odd last byte is dropped. For example, dataSize 10 with 7 bytes available reads offsets 0, 2
    // and 4, giving 3 samples.
    const std::size_t available = bytes.size() - kCanonicalHeaderBytes;
    for (std::size_t at = 0; at + 1 < std::min<std::size_t>(available, wav.dataSize); at += 2) {
        wav.samples.push_back(
            static_cast<std::int16_t>(Little(bytes, kCanonicalHeaderBytes + at, 2)));
    }
    return wav;
}

void WriteToneWav(const std::string& path, double hz, double seconds, double amplitude) {
    // Rounds to whole samples. For example, 0.5 s gives 22050 samples.
    const auto count = static_cast<std::size_t>(std::lround(seconds * kToneRate));
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kToneRate;
        samples[i] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hz * t)));
    }
    // Creates the output directory so a tone can be written into a fresh test folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteWavFile(path, samples, kToneRate);
}
