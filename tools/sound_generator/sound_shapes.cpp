/*
 * Builds one-shot layers from the synth primitives, each into a fresh buffer of its own length.
 * Noise-driven shapes take the caller's NoiseSource by reference and advance it, so the order of
 * calls on one source decides which noise each shape gets. MetalClick is a Ring plus a NoiseBurst
 * tick. Ring, NoiseBurst and Thump end on a 10 ms fade, while Scrape tapers through its half-sine
 * swell.
 */
#include "sound_shapes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTickSeconds = 0.0015;
constexpr double kTickHighPassHz = 3000.0;
constexpr double kRingAttackSeconds = 0.001;  // a struck part still takes a moment to ring
constexpr double kClickRingDecays = 6.0;      // rings until about -50 dB
constexpr double kFlutterHz = 900.0;
constexpr double kScrapeQ = 1.2;
// Every shape ends with a short fade, so cutting off what is left of a decay never clicks.
constexpr double kEndFadeSeconds = 0.01;
}  // namespace

// Gains simply add, with no normalising; each partial rises for 1 ms from t = 0, then decays with
// its own time constant.
Signal Ring(const std::vector<Resonance>& resonances, double lengthSeconds) {
    Signal out(SamplesFor(lengthSeconds), 0.0);
    for (const Resonance& r : resonances) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = SecondsAt(i);
            out[i] += r.gain * AttackDecay(t, kRingAttackSeconds, r.decaySeconds) *
                      std::sin(2.0 * kPi * r.frequencyHz * t);
        }
    }
    FadeEdges(out, 0.0, kEndFadeSeconds);
    return out;
}

Signal NoiseBurst(NoiseSource& noise, Biquad filter, double lengthSeconds, double attackSeconds,
                  double decaySeconds) {
    Signal out(SamplesFor(lengthSeconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double envelope = AttackDecay(SecondsAt(i), attackSeconds, decaySeconds);
        out[i] = envelope * Filter(filter, NextNoise(noise));
    }
    FadeEdges(out, 0.0, kEndFadeSeconds);
    return out;
}

Signal Thump(double startHz, double endHz, double sweepSeconds, double decaySeconds,
             double lengthSeconds) {
    Signal out(SamplesFor(lengthSeconds));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsAt(i);
        // For the kick the pitch is 160 Hz at the hit and 48 + 112/e ≈ 89 Hz after 35 ms; the
        // phase accumulates, so the glide stays continuous.
        const double frequency = endHz + (startHz - endHz) * std::exp(-t / sweepSeconds);
        out[i] = AttackDecay(t, 0.001, decaySeconds) * Sine(phase);
        phase = AdvancePhase(phase, frequency / kSampleRate);
    }
    FadeEdges(out, 0.0, kEndFadeSeconds);
    return out;
}

Signal MetalClick(NoiseSource& noise, const std::vector<Resonance>& resonances, double tickGain) {
    double longestDecay = 0;
    for (const Resonance& r : resonances) {
        longestDecay = std::max(longestDecay, r.decaySeconds);
    }
    // Rings for six of the longest decays: 0.048 s for the pistol's metal, 0.12 s for the
    // shotgun's.
    Signal out = Ring(resonances, kClickRingDecays * longestDecay);
    const Signal tick =
        NoiseBurst(noise, HighPass(kTickHighPassHz, 0.7), kTickSeconds * 4, 0.0002, kTickSeconds);
    MixInto(out, 0, tick, tickGain);
    return out;
}

Signal Scrape(NoiseSource& noise, double centreHz, double lengthSeconds) {
    Signal out(SamplesFor(lengthSeconds));
    Biquad band = BandPass(centreHz, kScrapeQ);
    Biquad flutterSmoother = LowPass(kFlutterHz / 10, 0.7);
    // Seeded from the main source's current state, the flutter draws different noise yet still
    // follows the caller's seed. It is smoothed at 90 Hz, and 0.6 + 4|…| keeps its gain at or
    // above 0.6.
    NoiseSource flutterNoise{noise.state ^ 0x9E3779B9u};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double progress = static_cast<double>(i) / static_cast<double>(out.size());
        const double swell = std::sin(kPi * progress);
        const double flutter =
            0.6 + 4.0 * std::abs(Filter(flutterSmoother, NextNoise(flutterNoise)));
        out[i] = swell * flutter * Filter(band, NextNoise(noise));
    }
    return out;
}
