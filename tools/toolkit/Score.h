#pragma once

// How a piece of music is written down for the Arranger: its key, tempo,
// grooves, instruments and sections. Melodies and grooves are strings on a
// sixteenth-note grid, so a piece reads like a drum machine's pattern sheet.

#include "Mixdown.h"

#include <array>
#include <string>
#include <vector>

constexpr int kStepsPerBar = 16;

using Scale = std::array<int, 7>;  // semitones above the root of each degree
inline const Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
inline const Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
inline const Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
inline const Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
inline const Scale kMixolydian = {0, 2, 4, 5, 7, 9, 10};

enum class Drums { None, Light, Full };

// What plays besides the drums in a section.
enum Layer : unsigned {
    Bass = 1,
    Arpeggio = 2,
    Harmony = 4,    // the melody doubled a third below, for a reprise
    Alternate = 8,  // the piece's second groove, for contrast
    Ending = 16,    // one struck chord, left to ring
};

// Bars of one part of a piece. `melody` is one character per sixteenth:
// a scale degree ('0'-'9', then 'a'-'e' for 10-14), '-' holds, '.' rests;
// '|' between bars is only for reading.
struct Section {
    std::vector<int> chords;  // the scale degree each bar's chord is built on
    std::string melody;
    Drums drums;
    unsigned layers;

    bool Has(Layer layer) const { return (layers & layer) != 0; }
};

// Sixteen steps each. Drums: 'x' a hit, 'g' a ghost snare, 'o' an open hat.
// Bass: 'r' the chord's root, 'f' its fifth, 'o' its octave. Arpeggio:
// '0'-'3' the chord's root, third, fifth and octave. '-' holds, '.' rests.
struct Groove {
    std::string kick;
    std::string snare;
    std::string hat;
    std::string bass;
    std::string arpeggio;
};

struct Piece {
    const char* file;  // relative to the assets directory
    double bpm;
    int root;  // MIDI note of the melody's degree 0
    Scale scale;
    Groove groove;
    Groove alternate;
    Instrument lead;
    Instrument bass;
    Instrument arpeggio;
    std::vector<Section> sections;
};
