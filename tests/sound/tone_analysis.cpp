/*
 * Measures recorded audio window by window: a Goertzel filter gives one frequency's amplitude, an
 * RMS level picks out silence, and DescribeWindows combines both to label each 1024-sample window
 * with a tone's symbol, '-' or '~'.
 */
#include "tone_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Samples are divided by 32768, so -32768 maps to exactly -1.
constexpr double kFullScale = 32768.0;
// Tones written at 0.5 measure near 0.5, so above 0.25 counts as heard and above 0.05 as present.
constexpr double kHeardAmplitude = 0.25;  // test tones are written at 0.5
constexpr double kAbsentAmplitude = 0.05;
constexpr double kSilentRms = 0.005;
}  // namespace

double ToneAmplitude(const std::int16_t* samples, std::size_t count, double hz, int sampleRate) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / sampleRate);
    double previous = 0;
    double beforePrevious = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double current = samples[i] / kFullScale + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Squared magnitude of the bin from the last two states; max clamps a rounding negative before
    // sqrt, and 2/count turns magnitude into peak amplitude.
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}

double RmsLevel(const std::int16_t* samples, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += (samples[i] / kFullScale) * (samples[i] / kFullScale);
    }
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

std::string DescribeWindows(const std::vector<std::int16_t>& samples, int sampleRate,
                            const std::vector<TestTone>& tones) {
    std::string description;
    // Only whole windows are read: 2500 samples give two characters and drop the last 452.
    for (std::size_t start = 0; start + kAnalysisWindow <= samples.size();
         start += kAnalysisWindow) {
        const std::int16_t* window = samples.data() + start;
        if (RmsLevel(window, kAnalysisWindow) < kSilentRms) {
            description += '-';
            continue;
        }
        int heard = 0;
        int present = 0;
        char symbol = '~';
        for (const TestTone& tone : tones) {
            const double amplitude = ToneAmplitude(window, kAnalysisWindow, tone.hz, sampleRate);
            heard += amplitude > kHeardAmplitude ? 1 : 0;
            present += amplitude > kAbsentAmplitude ? 1 : 0;
            symbol = amplitude > kHeardAmplitude ? tone.symbol : symbol;
        }
        // A symbol needs exactly one tone above 0.25 and no other above 0.05.
        description += (heard == 1 && present == 1) ? symbol : '~';
    }
    return description;
}
