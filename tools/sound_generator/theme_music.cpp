// The title theme: eight bars in A minor at 126 beats a minute, a pulse-wave melody over an
// octave-jumping bass, plucked arpeggios and a drum machine; it loops without a seam.
#include "sound_set.h"

#include "music.h"

namespace {

constexpr LoopLength kThemeLoop{8, 4, 21000};  // 126 beats a minute at 44.1 kHz
constexpr int kBeatsPerBar = 4;

const std::vector<int> kMinor{0, 3, 7, 12};
const std::vector<int> kMajor{0, 4, 7, 12};

struct Bar {
    int bassRoot;   // MIDI, second octave
    int chordRoot;  // MIDI, around the third octave
    const std::vector<int>* chord;
};

// Am F Dm E | Am F G E: the major E at the end of each half pulls back to A minor.
const std::vector<Bar> kBars{
    {45, 57, &kMinor}, {41, 53, &kMajor}, {38, 62, &kMinor}, {40, 52, &kMajor},
    {45, 57, &kMinor}, {41, 53, &kMajor}, {43, 55, &kMajor}, {40, 52, &kMajor},
};

const std::vector<Note> kMelody{
    {0.0, 1.5, 76, 1.0},  {1.5, 0.5, 74, 0.8},  {2.0, 1.0, 72, 0.9},  {3.0, 1.0, 76, 0.9},
    {4.0, 1.5, 77, 1.0},  {5.5, 0.5, 76, 0.8},  {6.0, 2.0, 72, 0.9},  {8.0, 1.0, 74, 1.0},
    {9.0, 1.0, 77, 0.9},  {10.0, 1.0, 81, 1.0}, {11.0, 1.0, 77, 0.8}, {12.0, 1.5, 76, 1.0},
    {13.5, 0.5, 74, 0.8}, {14.0, 1.0, 71, 0.9}, {15.0, 1.0, 68, 0.9}, {16.0, 1.0, 69, 1.0},
    {17.0, 1.0, 72, 0.9}, {18.0, 1.0, 76, 0.9}, {19.0, 1.0, 81, 1.0}, {20.0, 0.5, 79, 0.9},
    {20.5, 0.5, 77, 0.8}, {21.0, 1.0, 76, 0.9}, {22.0, 2.0, 72, 0.9}, {24.0, 1.0, 74, 1.0},
    {25.0, 1.0, 71, 0.9}, {26.0, 1.0, 67, 0.9}, {27.0, 1.0, 71, 0.9}, {28.0, 1.5, 71, 1.0},
    {29.5, 0.5, 72, 0.8}, {30.0, 1.0, 71, 0.9}, {31.0, 1.0, 68, 0.9},
};

std::vector<Note> Bassline() {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
        for (int eighth = 0; eighth < 2 * kBeatsPerBar; ++eighth) {
            const int octave = eighth % 2 == 1 ? 12 : 0;
            const double beat = static_cast<double>(bar * kBeatsPerBar) + 0.5 * eighth;
            notes.push_back({beat, 0.4, kBars[bar].bassRoot + octave, eighth % 2 ? 0.7 : 1.0});
        }
    }
    return notes;
}

std::vector<Note> Arpeggios() {
    std::vector<Note> notes;
    for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
        const std::vector<Note> figure =
            Arpeggio(static_cast<double>(bar * kBeatsPerBar), kBeatsPerBar, 0.25,
                     kBars[bar].chordRoot, *kBars[bar].chord, 1.0);
        notes.insert(notes.end(), figure.begin(), figure.end());
    }
    return notes;
}

struct DrumParts {
    std::vector<Note> kicks, snares, hats;
};

DrumParts Drums() {
    DrumParts parts;
    const int beats = kThemeLoop.bars * kBeatsPerBar;
    for (int beat = 0; beat < beats; ++beat) {
        const bool lastBar = beat >= beats - kBeatsPerBar;
        if (beat % 2 == 0) {
            parts.kicks.push_back({static_cast<double>(beat), 0.1, 0, 1.0});
        } else {
            parts.snares.push_back({static_cast<double>(beat), 0.1, 0, 1.0});
        }
        parts.hats.push_back({beat + 0.0, 0.05, 0, 0.5});
        parts.hats.push_back({beat + 0.5, 0.05, 0, 0.9});
        if (lastBar && beat % kBeatsPerBar == 3) {  // a short roll into the top of the loop
            parts.snares.push_back({beat + 0.5, 0.1, 0, 0.6});
            parts.snares.push_back({beat + 0.75, 0.1, 0, 0.8});
        }
        if (beat % kBeatsPerBar == 2) {
            parts.kicks.push_back({beat + 0.5, 0.1, 0, 0.7});
        }
    }
    return parts;
}

}  // namespace

Signal RenderTheme() {
    const int spb = kThemeLoop.samplesPerBeat;
    Signal loop = SilentLoop(kThemeLoop);
    PlayInLoop(loop, spb, kMelody, LeadNote, 0.30);
    PlayInLoop(loop, spb, Bassline(), BassNote, 0.45);
    PlayInLoop(loop, spb, Arpeggios(), PluckNote, 0.08);
    const DrumParts drums = Drums();
    PlayInLoop(loop, spb, drums.kicks, KickDrum, 0.55);
    PlayInLoop(loop, spb, drums.snares, SnareDrum, 0.35);
    PlayInLoop(loop, spb, drums.hats, HiHat, 0.10);
    FilterLoop(loop, LowPass(9000.0, 0.7));
    ScaleToPeak(loop, kMusicPeak);
    return loop;
}
