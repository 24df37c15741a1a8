#pragma once

// Plays a written piece into a Mixdown: each section's bars in turn, with the
// melody, the drums, bass and arpeggio of its groove, a fill at its end and a
// cymbal where a new section starts. Keeps references to both; they must
// outlive it.

#include "Mixdown.h"
#include "Score.h"

class Arranger {
public:
    Arranger(const Piece& piece, Mixdown& mix);

    // False, with the reason on standard error, if a section's melody does not fill its bars.
    bool Play();
    // How long the piece lasts, with room for its last chord to ring.
    static double Seconds(const Piece& piece);

private:
    double BarStart(int bar) const;
    float Note(int degree, int octaveShift) const;
    void PlayMelody(const std::string& melody, double start, int shift, const Instrument& instrument);
    void PlayBar(const Section& section, int chord, double start, bool crash, bool lastBar);
    template <typename Pitch>
    void PlayPattern(const std::string& pattern, double start, Pitch pitch, const Instrument& instrument);
    void PlayDrums(const Groove& groove, Drums drums, double start, bool fill);
    void PlayEnding(int chord, double start);

    const Piece& piece;
    Mixdown& mix;
    const double step;  // seconds per sixteenth
    Instrument lead;
    Instrument harmony;
};
