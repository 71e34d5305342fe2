/*
 * Builds a complete mono 16-bit PCM WAV image in memory and, optionally, saves it to disk.
 * EncodeWav appends the RIFF header, the "fmt " chunk and the "data" chunk, in that order, through
 * little-endian byte helpers. WriteWavFile encodes first, then writes the buffer with a single
 * call.
 */
#include "wav_file.h"

#include <fstream>

namespace {

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kFormatChunkSize = 16;
constexpr std::uint32_t kHeaderBytesAfterRiffSize = 36;  // "WAVE" + fmt chunk + data chunk head

// Written byte by byte so the file is little-endian on any host.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Takes a string literal, so the array holds four characters plus a terminator. Only the four
// characters are written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    // One channel of 16 bits gives 2 bytes per frame.
    const std::uint32_t blockAlign = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);
    std::vector<std::uint8_t> out;
    // The extra 8 bytes are the "RIFF" tag and its size field, so the reserve matches the final
    // length.
    out.reserve(8 + kHeaderBytesAfterRiffSize + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and size field: 1000 samples give 36 + 2000 = 2036.
    PutU32(out, kHeaderBytesAfterRiffSize + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, kFormatChunkSize);
    PutU16(out, kPcmFormat);
    PutU16(out, kChannels);
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    // The byte rate is sample rate times frame size, for example 44100 * 2 = 88200.
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, kBitsPerSample);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const std::int16_t sample : samples) {
        // The cast keeps the two's-complement bits, so -1 is written as FF FF.
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                  int sampleRate) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close, so this is false if opening, writing or closing failed.
    return static_cast<bool>(file);
}
