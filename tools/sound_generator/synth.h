// Synthesis primitives: oscillators, noise, filters, envelopes and mixing on mono signals.
//
// A Signal holds samples at kSampleRate in the nominal range -1..1. Everything is computed in
// double precision from fixed seeds, so a run always yields the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Signal = std::vector<double>;

// Every sound of the game is mono at CD rate: shots keep their crackle, files stay small.
inline constexpr int kSampleRate = 44100;

inline constexpr double kPi = 3.14159265358979323846;

std::size_t SamplesFor(double seconds);
double SecondsAt(std::size_t sampleIndex);
double NoteFrequency(int midiNote);  // equal temperament, A4 = MIDI 69 = 440 Hz

// Oscillators take a phase in cycles, 0 <= phase < 1.
double Sine(double phase);
double Triangle(double phase);
// A pulse wave with PolyBLEP-smoothed edges, so square leads do not alias into a hiss.
// `increment` is the phase step per sample; `duty` the high part of the cycle.
double Pulse(double phase, double increment, double duty);
double AdvancePhase(double phase, double increment);  // wraps into 0..1

// White noise from a small xorshift generator: the seed makes every sound reproducible.
struct NoiseSource {
    std::uint32_t state;
};
double NextNoise(NoiseSource& noise);  // uniform in -1..1

// Second-order filters (the usual audio cookbook forms), with their running state.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
Biquad LowPass(double cutoffHz, double q);
Biquad HighPass(double cutoffHz, double q);
Biquad BandPass(double centreHz, double q);  // 0 dB at the centre
double Filter(Biquad& filter, double input);

// A linear rise over `attack` seconds, then an exponential fall with time constant `decay`.
double AttackDecay(double seconds, double attack, double decay);

// Mixes `part` scaled by `gain` into `out` from sample `start`, growing `out` as needed.
void MixInto(Signal& out, std::size_t start, const Signal& part, double gain);
// Mixes into a loop: what runs past the end continues from its start, so tails cross the seam.
void MixWrapped(Signal& loop, std::size_t start, const Signal& part, double gain);
// Runs `filter` over a loop twice and keeps the second pass: the filter's state at the seam
// is then the one it would have in endless playback.
void FilterLoop(Signal& loop, Biquad filter);

void ScaleToPeak(Signal& signal, double peak);
// Short ramps at both ends so a one-shot neither starts nor stops with a click.
void FadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds);
std::vector<std::int16_t> ToPcm16(const Signal& signal);
