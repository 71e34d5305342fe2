// A strict reader of canonical PCM WAV files, written for the tests independently of the
// generator's writer, and the tone files the voice tests play.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WavContents {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t riffSize = 0;
    std::uint32_t dataSize = 0;
    std::uintmax_t fileSize = 0;
    std::vector<std::int16_t> samples;  // interleaved when there are several channels
};

// The header fields and samples of a RIFF/WAVE file with a "fmt " chunk followed by a "data"
// chunk; nullopt if the file cannot be read or is not laid out that way.
std::optional<WavContents> ReadWav(const std::string& path);

std::vector<std::uint8_t> ReadBytes(const std::string& path);

// Writes a mono 16-bit 44.1 kHz sine of `hz` at `amplitude` (0..1) lasting `seconds`.
void WriteToneWav(const std::string& path, double hz, double seconds, double amplitude);
