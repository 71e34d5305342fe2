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

// Held level with a short attack, a fall to `sustain` and an exponential release after the key.
double HeldEnvelope(double t, double heldSeconds, double attack, double fall, double sustain,
                    double release) {
    if (t < attack) {
        return t / attack;
    }
    const double held = sustain + (1.0 - sustain) * std::exp(-(t - attack) / fall);
    if (t < heldSeconds) {
        return held;
    }
    const double atRelease = sustain + (1.0 - sustain) * std::exp(-(heldSeconds - attack) / fall);
    return atRelease * std::exp(-(t - heldSeconds) / release);
}

// Room for the release to die out (about -70 dB) after the key is let go.
double RingingSeconds(double heldSeconds, double release) {
    return heldSeconds + 8.0 * release;
}

std::size_t StartSample(double beat, int samplesPerBeat) {
    return static_cast<std::size_t>(std::lround(beat * samplesPerBeat));
}

double HeldSeconds(const Note& note, int samplesPerBeat) {
    return note.beats * samplesPerBeat / kSampleRate;
}

}  // namespace

Signal LeadNote(double frequencyHz, double heldSeconds) {
    Signal out(SamplesFor(RingingSeconds(heldSeconds, kReleaseSeconds)));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = SecondsAt(i);
        const double vibratoDepth = t > kLeadVibratoDelaySeconds ? kLeadVibratoSemitones : 0.0;
        const double bend =
            vibratoDepth * std::sin(2.0 * kPi * kLeadVibratoHz * t) / kSemitonesPerOctave;
        const double increment = frequencyHz * std::pow(2.0, bend) / kSampleRate;
        const double envelope = HeldEnvelope(t, heldSeconds, 0.004, 0.12, 0.65, kReleaseSeconds);
        out[i] = envelope * Pulse(phase, increment, kLeadDuty);
        phase = AdvancePhase(phase, increment);
    }
    return out;
}

Signal BassNote(double frequencyHz, double heldSeconds) {
    Signal out(SamplesFor(RingingSeconds(heldSeconds, 0.03)));
    const double increment = frequencyHz / kSampleRate;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double envelope = HeldEnvelope(SecondsAt(i), heldSeconds, 0.003, 0.2, 0.8, 0.03);
        out[i] = envelope * Triangle(phase);
        phase = AdvancePhase(phase, increment);
    }
    return out;
}

Signal PluckNote(double frequencyHz, double heldSeconds) {
    Signal out(SamplesFor(RingingSeconds(heldSeconds, 0.05)));
    const double increment = frequencyHz / kSampleRate;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double envelope = HeldEnvelope(SecondsAt(i), heldSeconds, 0.002, 0.07, 0.2, 0.05);
        out[i] = envelope * Pulse(phase, increment, kPluckDuty);
        phase = AdvancePhase(phase, increment);
    }
    return out;
}

Signal BellNote(double frequencyHz, double heldSeconds) {
    const double ringing = heldSeconds + 3.0;  // five times the longest decay
    return Ring({{frequencyHz, 0.6, 1.0},
                 {frequencyHz * 2.0, 0.3, 0.35},
                 {frequencyHz * 2.76, 0.15, 0.25},
                 {frequencyHz * 5.4, 0.05, 0.1}},
                ringing);
}

Signal PadNote(double frequencyHz, double heldSeconds) {
    Signal out(SamplesFor(RingingSeconds(heldSeconds, 0.3)));
    // Two triangles a few cents apart beat slowly against each other: a soft, wide chord tone.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    double phaseLow = 0;
    double phaseHigh = 0.25;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double envelope = HeldEnvelope(SecondsAt(i), heldSeconds, 0.35, 1.0, 0.8, 0.3);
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
    NoiseSource noise{0x5EED5A3Eu};
    Signal out = NoiseBurst(noise, BandPass(1800.0, 0.8), 0.3, 0.001, 0.06);
    MixInto(out, 0, Thump(240.0, 180.0, 0.02, 0.05, 0.3), 0.6);
    return out;
}

Signal HiHat(double, double) {
    NoiseSource noise{0x0B0E0B0Eu};
    return NoiseBurst(noise, HighPass(7000.0, 0.7), 0.12, 0.0005, 0.018);
}

Signal SilentLoop(const LoopLength& length) {
    return Signal(
        static_cast<std::size_t>(length.bars) * length.beatsPerBar * length.samplesPerBeat, 0.0);
}

void PlayInLoop(Signal& loop, int samplesPerBeat, const std::vector<Note>& notes,
                Instrument instrument, double gain) {
    for (const Note& note : notes) {
        const Signal sound =
            instrument(NoteFrequency(note.pitch), HeldSeconds(note, samplesPerBeat));
        MixWrapped(loop, StartSample(note.beat, samplesPerBeat), sound, gain * note.velocity);
    }
}

void PlayInPiece(Signal& piece, int samplesPerBeat, const std::vector<Note>& notes,
                 Instrument instrument, double gain) {
    for (const Note& note : notes) {
        const Signal sound =
            instrument(NoteFrequency(note.pitch), HeldSeconds(note, samplesPerBeat));
        MixInto(piece, StartSample(note.beat, samplesPerBeat), sound, gain * note.velocity);
    }
}

std::vector<Note> Arpeggio(double beat, double beats, double step, int root,
                           const std::vector<int>& chordTones, double velocity) {
    std::vector<Note> notes;
    const auto count = static_cast<std::size_t>(std::lround(beats / step));
    for (std::size_t i = 0; i < count; ++i) {
        const int pitch = root + chordTones[i % chordTones.size()];
        notes.push_back({beat + static_cast<double>(i) * step, step * 0.9, pitch, velocity});
    }
    return notes;
}
