// The intro's music: four slow bars in A minor at 84 beats a minute, a detuned pad under a
// bell melody, a soft pulse of bass and kick; it loops without a seam.
#include "sound_set.h"

#include "music.h"

namespace {

// 44100 × 60 / 84 = 31500 samples a beat, so four bars of four beats are 16 beats, or 504000
// samples.
constexpr LoopLength kCreditsLoop{4, 4, 31500};  // 84 beats a minute at 44.1 kHz

// Am Dm F E, voiced close around middle C.
const std::vector<std::vector<int>> kChords{{57, 60, 64}, {57, 62, 65}, {53, 57, 60}, {52, 56, 59}};
// One bass root per bar, in the same order as kChords.
const std::vector<int> kBassRoots{45, 38, 41, 40};

// Starts and lengths are in beats. The last note runs from beat 14 to 16, the loop's end, so the
// melody spans all four bars.
const std::vector<Note> kBellMelody{
    {0.0, 2.0, 76, 1.0},  {2.0, 1.0, 72, 0.7},  {3.0, 1.0, 71, 0.7},  {4.0, 2.0, 69, 0.9},
    {6.0, 2.0, 74, 0.8},  {8.0, 2.0, 72, 0.9},  {10.0, 1.0, 69, 0.7}, {11.0, 1.0, 72, 0.7},
    {12.0, 2.0, 71, 0.9}, {14.0, 2.0, 68, 0.8},
};

// Each chord's three notes start together on its bar's first beat and last 3.8 of the bar's 4
// beats, leaving a short gap before the next chord.
std::vector<Note> PadChords() {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        for (const int pitch : kChords[bar]) {
            notes.push_back({4.0 * static_cast<double>(bar), 3.8, pitch, 1.0});
        }
    }
    return notes;
}

// Each bar plays the root for 1.5 beats, the root again at beat 2 for half a beat, then the octave
// above from beat 2.5 for 1.3 beats, ending at beat 3.8.
std::vector<Note> Bass() {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < kBassRoots.size(); ++bar) {
        const double start = 4.0 * static_cast<double>(bar);
        notes.push_back({start, 1.5, kBassRoots[bar], 1.0});
        notes.push_back({start + 2.0, 0.5, kBassRoots[bar], 0.7});
        notes.push_back({start + 2.5, 1.3, kBassRoots[bar] + 12, 0.6});
    }
    return notes;
}

// Three hits a bar, on beats 0, 0.5 and 2, the first one loudest.
std::vector<Note> Heartbeat() {
    std::vector<Note> notes;
    for (int bar = 0; bar < kCreditsLoop.bars; ++bar) {
        notes.push_back({4.0 * bar, 0.1, 0, 1.0});
        notes.push_back({4.0 * bar + 0.5, 0.1, 0, 0.6});
        notes.push_back({4.0 * bar + 2.0, 0.1, 0, 0.8});
    }
    return notes;
}

// The offsets are measured from the chord's root raised an octave: root, the two upper chord
// tones, then the octave. For example, Am {57, 60, 64} starts at 69 with offsets {0, 3, 7, 12}.
std::vector<Note> SlowArpeggio() {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        const std::vector<int>& chord = kChords[bar];
        const std::vector<int> tones{0, chord[1] - chord[0], chord[2] - chord[0], 12};
        const std::vector<Note> figure =
            Arpeggio(4.0 * static_cast<double>(bar), 4.0, 0.5, chord[0] + 12, tones, 1.0);
        notes.insert(notes.end(), figure.begin(), figure.end());
    }
    return notes;
}

}  // namespace

// Every layer is mixed into one silent loop at a fixed gain, then a single low-pass and a final
// scale to kMusicPeak act on the whole. The gains therefore set only the balance between layers.
Signal RenderCredits() {
    const int spb = kCreditsLoop.samplesPerBeat;
    Signal loop = SilentLoop(kCreditsLoop);
    PlayInLoop(loop, spb, PadChords(), PadNote, 0.16);
    PlayInLoop(loop, spb, kBellMelody, BellNote, 0.35);
    PlayInLoop(loop, spb, SlowArpeggio(), PluckNote, 0.05);
    PlayInLoop(loop, spb, Bass(), BassNote, 0.40);
    PlayInLoop(loop, spb, Heartbeat(), KickDrum, 0.45);
    FilterLoop(loop, LowPass(7000.0, 0.7));
    ScaleToPeak(loop, kMusicPeak);
    return loop;
}
