/*
 * Renders each note as its own Signal through an instrument that takes a frequency and a held
 * time, then lays the notes on a timeline. PlayNotes turns a Note's beat and length into a start
 * sample and held seconds through samplesPerBeat. It renders the note at NoteFrequency(pitch) and
 * mixes it in with gain times velocity. Loops use MixWrapped and one-shots use MixInto, which
 * grows the buffer. MixWrapped never resizes, so a loop must be sized first, as SilentLoop does.
 */
#include "music.h"

#include <cmath>

#include "sound_shapes.h"

namespace {

constexpr double kLeadDuty = 0.25;
constexpr double kLeadVibratoHz = 5.5;
constexpr double kLeadVibratoSemitones = 0.25;
constexpr double kLeadVibratoDelaySeconds = 0.18;
constexpr double kPluckDuty = 0.125;
constexpr double kReleaseSeconds = 0.08;
constexpr double kSemitonesPerOctave = 12.0;

// How a held note's level moves: a rise over `attack`, a fall towards `sustain` with time
// constant `fall` while the key is held, then an exponential release.
struct Envelope {
    double attack;
    double fall;
    double sustain;
    double release;
};

// Times are in seconds and sustain is a level of 0..1; the bass's 0.03 s release adds only 0.24 s
// of ringing, the pad's 0.3 s adds 2.4 s.
constexpr Envelope kLeadEnvelope{0.004, 0.12, 0.65, kReleaseSeconds};
constexpr Envelope kBassEnvelope{0.003, 0.2, 0.8, 0.03};
constexpr Envelope kPluckEnvelope{0.002, 0.07, 0.2, 0.05};
constexpr Envelope kPadEnvelope{0.35, 1.0, 0.8, 0.3};

// Once the key is up, the level reached at release time falls by a factor of e every `release`
// seconds. A lead note held 0.5 s has 0.65 + 0.35 × exp(−0.496/0.12) ≈ 0.656 at release and ≈
// 0.241 another 0.08 s later.
double HeldLevel(double t, double heldSeconds, const Envelope& e) {
    if (t < e.attack) {
        return t / e.attack;
    }
    const double held = e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / e.fall);
    if (t < heldSeconds) {
        return held;
    }
    const double atRelease =
        e.sustain + (1.0 - e.sustain) * std::exp(-(heldSeconds - e.attack) / e.fall);
    return atRelease * std::exp(-(t - heldSeconds) / e.release);
}

// Room for the release to die out (about -70 dB) after the key is let go.
double RingingSeconds(double heldSeconds, double release) {
    return heldSeconds + 8.0 * release;
}

std::size_t StartSample(double beat, int samplesPerBeat) {
    return static_cast<std::size_t>(std::lround(beat * samplesPerBeat));
}

// Half a beat at 21000 samples per beat is 10500 / 44100 ≈ 0.238 s.
double HeldSeconds(const Note& note, int samplesPerBeat) {
    return note.beats * samplesPerBeat / kSampleRate;
}

using Waveform = double (*)(double phase, double increment);

// Adapts Triangle to the Waveform signature; the phase increment goes unused.
double TriangleWave(double phase, double) {
    return Triangle(phase);
}

double NarrowPulseWave(double phase, double increment) {
    return Pulse(phase, increment, kPluckDuty);
}

// A steady tone of `wave` shaped by `envelope`, rendered until its release has died out.
Signal HeldTone(double frequencyHz, double heldSeconds, const Envelope& envelope, Waveform wave) {
    Signal out(SamplesFor(RingingSeconds(heldSeconds, envelope.release)));
    const double increment = frequencyHz / kSampleRate;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = HeldLevel(SecondsAt(i), heldSeconds, envelope) * wave(phase, increment);
        phase = AdvancePhase(phase, increment);
    }
    return out;
}

using MixFunction = void (*)(Signal& out, std::size_t start, const Signal& part, double gain);

void PlayNotes(Signal& out, int samplesPerBeat, const std::vector<Note>& notes,
               Instrument instrument, double gain, MixFunction mix) {
    for (const Note& note : notes) {
        const Signal sound =
            instrument(NoteFrequency(note.pitch), HeldSeconds(note, samplesPerBeat));
        mix(out, StartSample(note.beat, samplesPerBeat), sound, gain * note.velocity);
    }
}

}  // namespace

// Vibrato stays off for the first 0.18 s, then bends ±0.25 semitone at 5.5 Hz. The increment is
// recomputed every sample and added to a running phase, so the bend never makes the waveform jump.
// At the bend's peak 440 Hz becomes 440 × 2^(0.25/12) ≈ 446.4 Hz.
Signal LeadNote(double frequencyHz, double heldSeconds) {
    Signal out(SamplesFor(RingingSeconds(heldSeconds, kLeadEnvelope.release)));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsAt(i);
        const double vibratoDepth = t > kLeadVibratoDelaySeconds ? kLeadVibratoSemitones : 0.0;
        const double bend =
            vibratoDepth * std::sin(2.0 * kPi * kLeadVibratoHz * t) / kSemitonesPerOctave;
        const double increment = frequencyHz * std::pow(2.0, bend) / kSampleRate;
        const double envelope = HeldLevel(t, heldSeconds, kLeadEnvelope);
        out[i] = envelope * Pulse(phase, increment, kLeadDuty);
        phase = AdvancePhase(phase, increment);
    }
    return out;
}

Signal BassNote(double frequencyHz, double heldSeconds) {
    return HeldTone(frequencyHz, heldSeconds, kBassEnvelope, TriangleWave);
}

Signal PluckNote(double frequencyHz, double heldSeconds) {
    return HeldTone(frequencyHz, heldSeconds, kPluckEnvelope, NarrowPulseWave);
}

Signal BellNote(double frequencyHz, double heldSeconds) {
    // The held time only lengthens the buffer: Ring decays every partial from the strike, so
    // letting go does not damp the bell.
    const double ringing = heldSeconds + 3.0;  // five times the longest decay
    return Ring({{frequencyHz, 0.6, 1.0},
                 {frequencyHz * 2.0, 0.3, 0.35},
                 {frequencyHz * 2.76, 0.15, 0.25},
                 {frequencyHz * 5.4, 0.05, 0.1}},
                ringing);
}

Signal PadNote(double frequencyHz, double heldSeconds) {
    Signal out(SamplesFor(RingingSeconds(heldSeconds, kPadEnvelope.release)));
    // Two triangles a few cents apart beat slowly against each other: a soft, wide chord tone.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    double phaseLow = 0;
    // The upper triangle starts a quarter cycle ahead, and halving the sum keeps it within −1..1.
    // At 220 Hz the 7-cent detune beats about once every 1.1 s.
    double phaseHigh = 0.25;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double envelope = HeldLevel(SecondsAt(i), heldSeconds, kPadEnvelope);
        out[i] = envelope * 0.5 * (Triangle(phaseLow) + Triangle(phaseHigh));
        phaseLow = AdvancePhase(phaseLow, frequencyHz / kSampleRate);
        phaseHigh = AdvancePhase(phaseHigh, frequencyHz * detune / kSampleRate);
    }
    return out;
}

Signal KickDrum(double, double) {
    return Thump(160.0, 48.0, 0.035, 0.16, 0.6);
}

Signal SnareDrum(double, double) {
    // A fixed seed gives every snare hit the same noise; a thump gliding from 240 to 180 Hz is
    // added under the band-passed burst.
    NoiseSource noise{0x5EED5A3Eu};
    Signal out = NoiseBurst(noise, BandPass(1800.0, 0.8), 0.3, 0.001, 0.06);
    MixInto(out, 0, Thump(240.0, 180.0, 0.02, 0.05, 0.3), 0.6);
    return out;
}

Signal HiHat(double, double) {
    NoiseSource noise{0x0B0E0B0Eu};
    return NoiseBurst(noise, HighPass(7000.0, 0.7), 0.12, 0.0005, 0.018);
}

// Casting bars to size_t first makes the whole product unsigned: the theme's 8 × 4 × 21000 gives
// 672000 samples, about 15.2 s.
Signal SilentLoop(const LoopLength& length) {
    return Signal(
        static_cast<std::size_t>(length.bars) * length.beatsPerBar * length.samplesPerBeat, 0.0);
}

void PlayInLoop(Signal& loop, int samplesPerBeat, const std::vector<Note>& notes,
                Instrument instrument, double gain) {
    PlayNotes(loop, samplesPerBeat, notes, instrument, gain, MixWrapped);
}

void PlayInPiece(Signal& piece, int samplesPerBeat, const std::vector<Note>& notes,
                 Instrument instrument, double gain) {
    PlayNotes(piece, samplesPerBeat, notes, instrument, gain, MixInto);
}

std::vector<Note> Arpeggio(double beat, double beats, double step, int root,
                           const std::vector<int>& chordTones, double velocity) {
    std::vector<Note> notes;
    // The note count is beats/step rounded, so 4 beats in steps of 0.25 give 16 notes. They cycle
    // through chordTones by index, and each is held for 0.9 of a step.
    const auto count = static_cast<std::size_t>(std::lround(beats / step));
    for (std::size_t i = 0; i < count; ++i) {
        const int pitch = root + chordTones[i % chordTones.size()];
        notes.push_back({beat + static_cast<double>(i) * step, step * 0.9, pitch, velocity});
    }
    return notes;
}
