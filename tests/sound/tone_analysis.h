// Reading recorded audio window by window: which test tone, if any, each window holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The amplitude (0..1 of full scale) of the `hz` component of `samples`, by a Goertzel filter.
double ToneAmplitude(const std::int16_t* samples, std::size_t count, double hz, int sampleRate);
double RmsLevel(const std::int16_t* samples, std::size_t count);  // 0..1 of full scale

struct TestTone {
    char symbol;
    double hz;
};

inline constexpr std::size_t kAnalysisWindow = 1024;  // about 23 ms at 44.1 kHz

// One character per window of `samples`: a tone's symbol when that tone alone is heard, '-' for
// silence, '~' for anything else (a window across a change, say).
std::string DescribeWindows(const std::vector<std::int16_t>& samples, int sampleRate,
                            const std::vector<TestTone>& tones);
