// The start jingle: a quick A minor run up to a held A major chord, with a drum fill and a
// crash; about two seconds.
#include "sound_set.h"

#include "music.h"
#include "sound_shapes.h"

namespace {

constexpr int kSamplesPerBeat = 17640;  // 150 beats a minute at 44.1 kHz
constexpr double kChordBeat = 2.0;
constexpr double kLengthSeconds = 2.8;  // the chord's last ring is cut by a fade

const std::vector<Note> kRun{
    {0.0, 0.22, 69, 0.8}, {0.25, 0.22, 72, 0.85}, {0.5, 0.22, 76, 0.9},  {0.75, 0.22, 81, 0.95},
    {1.0, 0.45, 79, 0.9}, {1.5, 0.22, 76, 0.85},  {1.75, 0.22, 79, 0.9}, {2.0, 2.5, 81, 1.0},
};
// The minor run resolves to a major chord: the game begins.
const std::vector<Note> kChord{{2.0, 2.5, 69, 1.0}, {2.0, 2.5, 73, 1.0}, {2.0, 2.5, 76, 1.0}};
const std::vector<Note> kBass{{0.0, 0.9, 45, 1.0}, {1.0, 0.9, 43, 1.0}, {2.0, 2.5, 45, 1.0}};
const std::vector<Note> kKicks{{0.0, 0.1, 0, 1.0}, {1.0, 0.1, 0, 0.8}, {2.0, 0.1, 0, 1.0}};
const std::vector<Note> kSnares{{1.5, 0.1, 0, 0.6}, {1.75, 0.1, 0, 0.8}};

Signal Crash() {
    NoiseSource noise{0xC4A5C4A5u};
    return NoiseBurst(noise, HighPass(4000.0, 0.5), 1.6, 0.002, 0.35);
}

}  // namespace

Signal RenderStartJingle() {
    Signal piece;
    PlayInPiece(piece, kSamplesPerBeat, kRun, LeadNote, 0.35);
    PlayInPiece(piece, kSamplesPerBeat, kChord, PadNote, 0.25);
    PlayInPiece(piece, kSamplesPerBeat, kChord, PluckNote, 0.12);
    PlayInPiece(piece, kSamplesPerBeat, kBass, BassNote, 0.45);
    PlayInPiece(piece, kSamplesPerBeat, kKicks, KickDrum, 0.6);
    PlayInPiece(piece, kSamplesPerBeat, kSnares, SnareDrum, 0.4);
    MixInto(piece, static_cast<std::size_t>(kChordBeat * kSamplesPerBeat), Crash(), 0.18);
    piece.resize(SamplesFor(kLengthSeconds), 0.0);
    ScaleToPeak(piece, kEffectPeak);
    FadeEdges(piece, 0.001, 0.5);
    return piece;
}
