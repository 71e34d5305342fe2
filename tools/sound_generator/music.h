// A small sequencer and the instruments of the game's music: pulse-wave lead, triangle bass,
// plucked arpeggios, a bell, and a drum machine.
#pragma once

#include <vector>

#include "synth.h"

// A note `beats` long starting at `beat` (counted from 0), MIDI pitch, loudness 0..1.
struct Note {
    double beat;
    double beats;
    int pitch;
    double velocity;
};

// An instrument renders one note: its pitch in Hz and how long the key is held. The result may
// run past the held time (its release).
using Instrument = Signal (*)(double frequencyHz, double heldSeconds);

Signal LeadNote(double frequencyHz, double heldSeconds);
Signal BassNote(double frequencyHz, double heldSeconds);
Signal PluckNote(double frequencyHz, double heldSeconds);
Signal BellNote(double frequencyHz, double heldSeconds);
Signal PadNote(double frequencyHz, double heldSeconds);
// Drums ignore the pitch; every hit of a drum is the same, as on a drum machine.
Signal KickDrum(double frequencyHz, double heldSeconds);
Signal SnareDrum(double frequencyHz, double heldSeconds);
Signal HiHat(double frequencyHz, double heldSeconds);

// Music that loops: `beatsPerBar` x `bars` beats of `samplesPerBeat` samples each.
struct LoopLength {
    int bars;
    int beatsPerBar;
    int samplesPerBeat;
};
Signal SilentLoop(const LoopLength& length);

// Plays `notes` on `instrument` into a loop; tails that pass the end sound from its start.
void PlayInLoop(Signal& loop, int samplesPerBeat, const std::vector<Note>& notes,
                Instrument instrument, double gain);
// Plays `notes` into a one-shot piece, which grows to hold the last tail.
void PlayInPiece(Signal& piece, int samplesPerBeat, const std::vector<Note>& notes,
                 Instrument instrument, double gain);

// The notes of a chord broken into a repeating figure: `chordTones` are offsets from `root`,
// one note every `step` beats over `beats` beats starting at `beat`.
std::vector<Note> Arpeggio(double beat, double beats, double step, int root,
                           const std::vector<int>& chordTones, double velocity);
