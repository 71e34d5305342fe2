// 16-bit PCM WAV files: the one format that both SDL_mixer and the Windows sound player read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a canonical mono 16-bit PCM WAV file (RIFF, a 16-byte "fmt " chunk, "data").
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes the file; returns false (and leaves errno set) if it cannot be written whole.
bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples,
                  int sampleRate);
