#include "Arranger.h"

#include <iostream>

namespace {

constexpr int kEchoSteps = 3;
constexpr int kHarmonyBelow = -2;  // scale degrees: a third under the melody
constexpr float kHarmonyLevel = 0.5f;
constexpr double kTail = 1.0;        // seconds after the last bar for the final chord to ring
constexpr double kDetached = 0.9;    // bass and arpeggio notes stop short of the next one
constexpr std::size_t kFillFrom = 12;  // the last beat of a section's last bar is a snare fill

constexpr float kKick = 0.55f;
constexpr float kSnare = 0.3f;
constexpr float kGhostSnare = 0.09f;
constexpr float kFillSnare = 0.16f;
constexpr float kFillRise = 0.05f;  // each fill hit louder than the one before
constexpr float kHat = 0.08f;
constexpr float kLightHat = 0.06f;
constexpr float kCrash = 0.22f;
constexpr float kEndingCrash = 0.25f;

int Semitones(const Scale& scale, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return scale[static_cast<std::size_t>(degree - octave * 7)] + 12 * octave;
}

int DegreeOf(char symbol) {
    if (symbol >= '0' && symbol <= '9') {
        return symbol - '0';
    }
    if (symbol >= 'a' && symbol <= 'e') {
        return 10 + (symbol - 'a');
    }
    return -1;
}

std::string WithoutBarLines(const std::string& text) {
    std::string steps;
    for (char c : text) {
        if (c != '|') {
            steps += c;
        }
    }
    return steps;
}

// How many steps a note starting at `step` lasts: itself and the holds after it.
int HeldSteps(const std::string& steps, std::size_t step) {
    int length = 1;
    while (step + static_cast<std::size_t>(length) < steps.size() && steps[step + static_cast<std::size_t>(length)] == '-') {
        ++length;
    }
    return length;
}

}  // namespace

// The lead's echo falls on the third sixteenth after each note, in time with the piece.
Arranger::Arranger(const Piece& piece, Mixdown& mix)
    : piece(piece), mix(mix), step(240.0 / piece.bpm / kStepsPerBar), lead(piece.lead), harmony(piece.lead) {
    lead.echoDelay = kEchoSteps * step;
    harmony.echo = 0.f;
    harmony.volume *= kHarmonyLevel;
}

bool Arranger::Play() {
    int bar = 0;
    for (std::size_t s = 0; s < piece.sections.size(); ++s) {
        const Section& section = piece.sections[s];
        const std::string melody = WithoutBarLines(section.melody);
        if (!melody.empty() && melody.size() != section.chords.size() * kStepsPerBar) {
            std::cerr << piece.file << ": section " << s << " has " << melody.size() << " melody steps for "
                      << section.chords.size() << " bars\n";
            return false;
        }
        PlayMelody(melody, BarStart(bar), 0, lead);
        if (section.Has(Harmony)) {
            PlayMelody(melody, BarStart(bar), kHarmonyBelow, harmony);
        }
        const bool afterAnother = s > 0 && section.drums == Drums::Full;
        for (std::size_t b = 0; b < section.chords.size(); ++b, ++bar) {
            const bool lastBar = b + 1 == section.chords.size();
            PlayBar(section, section.chords[b], BarStart(bar), afterAnother && b == 0, lastBar);
        }
    }
    return true;
}

double Arranger::Seconds(const Piece& piece) {
    int bars = 0;
    for (const Section& section : piece.sections) {
        bars += static_cast<int>(section.chords.size());
    }
    return bars * 240.0 / piece.bpm + kTail;
}

double Arranger::BarStart(int bar) const { return bar * kStepsPerBar * step; }

float Arranger::Note(int degree, int octaveShift) const {
    return static_cast<float>(piece.root + Semitones(piece.scale, degree) + 12 * octaveShift);
}

void Arranger::PlayMelody(const std::string& melody, double start, int shift, const Instrument& instrument) {
    for (std::size_t i = 0; i < melody.size(); ++i) {
        const int degree = DegreeOf(melody[i]);
        if (degree >= 0) {
            mix.AddNote(start + static_cast<double>(i) * step, HeldSteps(melody, i) * step, Note(degree + shift, 0),
                        instrument);
        }
    }
}

void Arranger::PlayBar(const Section& section, int chord, double start, bool crash, bool lastBar) {
    if (section.Has(Ending)) {
        PlayEnding(chord, start);
        return;
    }
    const Groove& groove = section.Has(Alternate) ? piece.alternate : piece.groove;
    if (crash) {
        mix.AddCrash(start, kCrash);
    }
    if (section.drums != Drums::None) {
        PlayDrums(groove, section.drums, start, lastBar);
    }
    if (section.Has(Bass)) {
        PlayPattern(groove.bass, start, [&](char symbol) {
            const int offset = symbol == 'f' ? 4 : symbol == 'o' ? 7 : 0;
            return symbol == 'r' || symbol == 'f' || symbol == 'o' ? Note(chord % 7 + offset, -2) : -1.f;
        }, piece.bass);
    }
    if (section.Has(Arpeggio)) {
        PlayPattern(groove.arpeggio, start, [&](char symbol) {
            const int tone = symbol - '0';
            return tone >= 0 && tone <= 3 ? Note(chord + (tone == 3 ? 7 : 2 * tone), -1) : -1.f;
        }, piece.arpeggio);
    }
}

// `pitch` gives the MIDI note of a pattern symbol, or a negative number for none.
template <typename Pitch>
void Arranger::PlayPattern(const std::string& pattern, double start, Pitch pitch, const Instrument& instrument) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const float note = pitch(pattern[i]);
        if (note > 0.f) {
            mix.AddNote(start + static_cast<double>(i) * step, HeldSteps(pattern, i) * step * kDetached, note,
                        instrument);
        }
    }
}

// Light drums keep the hats and only the bar's first kick.
void Arranger::PlayDrums(const Groove& groove, Drums drums, double start, bool fill) {
    const bool full = drums == Drums::Full;
    for (std::size_t i = 0; i < kStepsPerBar; ++i) {
        const double at = start + static_cast<double>(i) * step;
        if (groove.kick[i] == 'x' && (full || i == 0)) {
            mix.AddKick(at, kKick);
        }
        if (full && fill && i >= kFillFrom) {
            mix.AddSnare(at, kFillSnare + kFillRise * static_cast<float>(i - kFillFrom));
        } else if (full && groove.snare[i] != '.') {
            mix.AddSnare(at, groove.snare[i] == 'g' ? kGhostSnare : kSnare);
        }
        if (groove.hat[i] != '.') {
            mix.AddHat(at, full ? kHat : kLightHat, groove.hat[i] == 'o');
        }
    }
}

// The last chord: bass, a struck triad with its octave and a cymbal, ringing into the tail.
void Arranger::PlayEnding(int chord, double start) {
    const double ring = kStepsPerBar * step;
    mix.AddCrash(start, kEndingCrash);
    mix.AddKick(start, kKick);
    mix.AddNote(start, ring, Note(chord % 7, -2), piece.bass);
    for (int tone : {0, 2, 4, 7}) {
        mix.AddNote(start, ring, Note(chord + tone, -1), piece.arpeggio);
    }
}
