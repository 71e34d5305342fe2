/*
 * Implements the primitives as plain functions on doubles. Oscillators are stateless functions of
 * a phase that callers carry and step with AdvancePhase. Noise and filters keep their state in
 * NoiseSource and Biquad, which must be passed by reference sample after sample, in order.
 * ScaleToPeak and FadeEdges finish a sound, and ToPcm16 turns it into 16-bit samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kConcertPitchHz = 440.0;
constexpr int kConcertPitchNote = 69;
constexpr int kSemitonesPerOctave = 12;
constexpr double kPcmFullScale = 32767.0;

// Removes the step of a naive edge at phase 0; `t` is the phase relative to the edge.
double PolyBlep(double t, double increment) {
    // Within one increment after the edge the correction rises from −1 to 0, as −(1−x)². Within
    // one increment before it, the correction rises from 0 to +1, as (x+1)². Elsewhere the naive
    // wave is left unchanged.
    if (t < increment) {
        const double x = t / increment;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - increment) {
        const double x = (t - 1.0) / increment;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

struct CookbookTerms {
    double cosine;
    double alpha;
};

CookbookTerms TermsFor(double frequencyHz, double q) {
    // The normalised angular frequency; alpha = sin(ω)/(2q) sets the width of the resonance.
    const double omega = 2.0 * kPi * frequencyHz / kSampleRate;
    return {std::cos(omega), std::sin(omega) / (2.0 * q)};
}

Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 lets Filter apply its difference equation with no a0 term.
    return Biquad{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

}  // namespace

std::size_t SamplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double SecondsAt(std::size_t sampleIndex) {
    return static_cast<double>(sampleIndex) / kSampleRate;
}

double NoteFrequency(int midiNote) {
    // MIDI 45 is two octaves below 69: 440 × 2^(−24/12) = 110 Hz.
    return kConcertPitchHz *
           std::pow(2.0, static_cast<double>(midiNote - kConcertPitchNote) / kSemitonesPerOctave);
}

double Sine(double phase) {
    return std::sin(2.0 * kPi * phase);
}

double Triangle(double phase) {
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

double Pulse(double phase, double increment, double duty) {
    double value = phase < duty ? 1.0 : -1.0;
    value += PolyBlep(phase, increment);
    // The +1.0 keeps fmod's argument positive while phase < duty, since fmod keeps the sign of its
    // first operand.
    value -= PolyBlep(std::fmod(phase - duty + 1.0, 1.0), increment);
    return value;
}

double AdvancePhase(double phase, double increment) {
    phase += increment;
    return phase - std::floor(phase);
}

double NextNoise(NoiseSource& noise) {
    std::uint32_t x = noise.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.state = x;
    return static_cast<double>(x) / 2147483647.5 - 1.0;
}

Biquad LowPass(double cutoffHz, double q) {
    const CookbookTerms t = TermsFor(cutoffHz, q);
    return Normalised((1 - t.cosine) / 2, 1 - t.cosine, (1 - t.cosine) / 2, 1 + t.alpha,
                      -2 * t.cosine, 1 - t.alpha);
}

Biquad HighPass(double cutoffHz, double q) {
    const CookbookTerms t = TermsFor(cutoffHz, q);
    return Normalised((1 + t.cosine) / 2, -(1 + t.cosine), (1 + t.cosine) / 2, 1 + t.alpha,
                      -2 * t.cosine, 1 - t.alpha);
}

Biquad BandPass(double centreHz, double q) {
    const CookbookTerms t = TermsFor(centreHz, q);
    return Normalised(t.alpha, 0, -t.alpha, 1 + t.alpha, -2 * t.cosine, 1 - t.alpha);
}

double Filter(Biquad& f, double input) {
    // Direct form I: x1 and x2 hold the last two inputs, y1 and y2 the last two outputs, shifted
    // after each sample.
    const double output = f.b0 * input + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
    f.x2 = f.x1;
    f.x1 = input;
    f.y2 = f.y1;
    f.y1 = output;
    return output;
}

double AttackDecay(double seconds, double attack, double decay) {
    if (seconds < 0) {
        return 0;
    }
    if (seconds < attack) {
        return seconds / attack;
    }
    return std::exp(-(seconds - attack) / decay);
}

void MixInto(Signal& out, std::size_t start, const Signal& part, double gain) {
    if (out.size() < start + part.size()) {
        out.resize(start + part.size(), 0.0);
    }
    for (std::size_t i = 0; i < part.size(); ++i) {
        out[start + i] += gain * part[i];
    }
}

void MixWrapped(Signal& loop, std::size_t start, const Signal& part, double gain) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        // Indices wrap by the loop's size, so a part longer than the loop wraps more than once;
        // the loop never grows.
        loop[(start + i) % loop.size()] += gain * part[i];
    }
}

void FilterLoop(Signal& loop, Biquad filter) {
    // The first pass only warms up the filter copy's state; its outputs are dropped.
    for (const double sample : loop) {
        Filter(filter, sample);
    }
    for (double& sample : loop) {
        sample = Filter(filter, sample);
    }
}

void ScaleToPeak(Signal& signal, double peak) {
    double largest = 0;
    for (const double sample : signal) {
        largest = std::max(largest, std::abs(sample));
    }
    // An all-zero signal is left as it is; otherwise quiet signals are raised as well as loud ones
    // lowered.
    if (largest > 0) {
        for (double& sample : signal) {
            sample *= peak / largest;
        }
    }
}

void FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t fadeIn = std::min(SamplesFor(fadeInSeconds), signal.size());
    const std::size_t fadeOut = std::min(SamplesFor(fadeOutSeconds), signal.size());
    for (std::size_t i = 0; i < fadeIn; ++i) {
        signal[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    }
    // The last sample is multiplied by 0, and the factor rises linearly inwards. A fade longer
    // than the signal is cut to its size, so a short signal gets both ramps over the same samples.
    for (std::size_t i = 0; i < fadeOut; ++i) {
        signal[signal.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeOut);
    }
}

std::vector<std::int16_t> ToPcm16(const Signal& signal) {
    std::vector<std::int16_t> pcm(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        // Clamping before scaling keeps out-of-range samples within int16. −1 maps to −32767, so
        // −32768 is never produced.
        const double clamped = std::clamp(signal[i], -1.0, 1.0);
        pcm[i] = static_cast<std::int16_t>(std::lround(clamped * kPcmFullScale));
    }
    return pcm;
}
