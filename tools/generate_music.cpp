// Composes and renders the five music tracks, Audio/zarq00.wav to zarq04.wav.
// Each piece is written out below as its key, tempo, grooves and sections;
// melodies are scale degrees on a sixteenth-note grid.
//
// Usage: generate_music [assets directory, default "assets"]

#include "toolkit/Mixdown.h"
#include "toolkit/WavFile.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kStepsPerBar = 16;
constexpr float kPeak = 0.9f;
constexpr double kTail = 1.0;  // seconds after the last bar for the final chord to ring

using Scale = std::array<int, 7>;
const Scale kMinor = {0, 2, 3, 5, 7, 8, 10};
const Scale kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const Scale kMajor = {0, 2, 4, 5, 7, 9, 11};
const Scale kDorian = {0, 2, 3, 5, 7, 9, 10};
const Scale kMixolydian = {0, 2, 4, 5, 7, 9, 10};

enum class Drums { None, Light, Full };

// Bars of one part of a piece. `melody` is one character per sixteenth:
// a scale degree ('0'-'9', then 'a'-'e' for 10-14), '-' holds, '.' rests;
// '|' between bars is only for reading.
struct Section {
    std::vector<int> chords;  // the scale degree each bar's chord is built on
    std::string melody;
    Drums drums;
    bool bass;
    bool arpeggio;
    bool ending = false;  // one struck chord, left to ring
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
    const char* file;
    double bpm;
    int root;  // MIDI note of the melody's degree 0
    Scale scale;
    Groove groove;
    Instrument lead;
    Instrument bass;
    Instrument arpeggio;
    std::vector<Section> sections;
};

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

class Arranger {
public:
    Arranger(const Piece& piece, Mixdown& mix) : piece(piece), mix(mix), step(240.0 / piece.bpm / kStepsPerBar) {}

    bool Play() {
        int bar = 0;
        for (std::size_t s = 0; s < piece.sections.size(); ++s) {
            const Section& section = piece.sections[s];
            const std::string melody = WithoutBarLines(section.melody);
            if (!melody.empty() && melody.size() != section.chords.size() * kStepsPerBar) {
                std::cerr << piece.file << ": section " << s << " has " << melody.size() << " melody steps for "
                          << section.chords.size() << " bars\n";
                return false;
            }
            PlayMelody(melody, BarStart(bar));
            const bool afterAnother = s > 0 && section.drums == Drums::Full;
            for (std::size_t b = 0; b < section.chords.size(); ++b, ++bar) {
                const bool lastBar = b + 1 == section.chords.size();
                PlayBar(section, section.chords[b], BarStart(bar), afterAnother && b == 0, lastBar);
            }
        }
        return true;
    }

    static double Seconds(const Piece& piece) {
        int bars = 0;
        for (const Section& section : piece.sections) {
            bars += static_cast<int>(section.chords.size());
        }
        return bars * 240.0 / piece.bpm + kTail;
    }

private:
    double BarStart(int bar) const { return bar * kStepsPerBar * step; }

    float Note(int degree, int octaveShift) const {
        return static_cast<float>(piece.root + Semitones(piece.scale, degree) + 12 * octaveShift);
    }

    void PlayMelody(const std::string& melody, double start) {
        for (std::size_t i = 0; i < melody.size(); ++i) {
            const int degree = DegreeOf(melody[i]);
            if (degree >= 0) {
                mix.AddNote(start + static_cast<double>(i) * step, HeldSteps(melody, i) * step, Note(degree, 0),
                            piece.lead);
            }
        }
    }

    void PlayBar(const Section& section, int chord, double start, bool crash, bool lastBar) {
        if (section.ending) {
            PlayEnding(chord, start);
            return;
        }
        if (crash) {
            mix.AddCrash(start, 0.22f);
        }
        if (section.drums != Drums::None) {
            PlayDrums(section.drums, start, lastBar);
        }
        if (section.bass) {
            PlayPattern(piece.groove.bass, start, [&](char symbol) {
                const int offset = symbol == 'f' ? 4 : symbol == 'o' ? 7 : 0;
                return symbol == 'r' || symbol == 'f' || symbol == 'o' ? Note(chord % 7 + offset, -2) : -1.f;
            }, piece.bass);
        }
        if (section.arpeggio) {
            PlayPattern(piece.groove.arpeggio, start, [&](char symbol) {
                const int tone = symbol - '0';
                return tone >= 0 && tone <= 3 ? Note(chord + (tone == 3 ? 7 : 2 * tone), -1) : -1.f;
            }, piece.arpeggio);
        }
    }

    template <typename Pitch>
    void PlayPattern(const std::string& pattern, double start, Pitch pitch, const Instrument& instrument) {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const float note = pitch(pattern[i]);
            if (note > 0.f) {
                mix.AddNote(start + static_cast<double>(i) * step, HeldSteps(pattern, i) * step * 0.9, note,
                            instrument);
            }
        }
    }

    void PlayDrums(Drums drums, double start, bool fill) {
        const Groove& groove = piece.groove;
        for (std::size_t i = 0; i < kStepsPerBar; ++i) {
            const double at = start + static_cast<double>(i) * step;
            const bool inFill = fill && drums == Drums::Full && i >= 12;
            if (groove.kick[i] == 'x' && (drums == Drums::Full || i == 0)) {
                mix.AddKick(at, 0.55f);
            }
            if (inFill) {
                mix.AddSnare(at, 0.16f + 0.05f * static_cast<float>(i - 12));
            } else if (drums == Drums::Full && groove.snare[i] != '.') {
                mix.AddSnare(at, groove.snare[i] == 'g' ? 0.09f : 0.3f);
            }
            if (groove.hat[i] != '.') {
                mix.AddHat(at, drums == Drums::Full ? 0.08f : 0.06f, groove.hat[i] == 'o');
            }
        }
    }

    // The last chord: bass, a struck triad and a cymbal, ringing into the tail.
    void PlayEnding(int chord, double start) {
        const double ring = kStepsPerBar * step;
        mix.AddCrash(start, 0.25f);
        mix.AddKick(start, 0.55f);
        mix.AddNote(start, ring, Note(chord % 7, -2), piece.bass);
        for (int tone : {0, 2, 4, 7}) {
            mix.AddNote(start, ring, Note(chord + tone, -1), piece.arpeggio);
        }
    }

    const Piece& piece;
    Mixdown& mix;
    const double step;  // seconds per sixteenth
};

// --- the instruments ---------------------------------------------------------

Instrument Lead(Wave wave, float duty, float brightness, float vibrato) {
    Instrument lead;
    lead.wave = wave;
    lead.duty = duty;
    lead.brightness = brightness;
    lead.vibrato = vibrato;
    lead.attack = 0.01f;
    lead.decay = 0.15f;
    lead.sustain = 0.65f;
    lead.release = 0.12f;
    lead.volume = 0.17f;
    return lead;
}

Instrument Bass(Wave wave, float brightness) {
    Instrument bass;
    bass.wave = wave;
    bass.duty = 0.5f;
    bass.brightness = brightness;
    bass.attack = 0.004f;
    bass.decay = 0.12f;
    bass.sustain = 0.6f;
    bass.release = 0.05f;
    bass.volume = 0.24f;
    return bass;
}

Instrument Pluck(Wave wave, float duty, float volume) {
    Instrument pluck;
    pluck.wave = wave;
    pluck.duty = duty;
    pluck.brightness = 3000.f;
    pluck.attack = 0.003f;
    pluck.decay = 0.12f;
    pluck.sustain = 0.2f;
    pluck.release = 0.1f;
    pluck.volume = volume;
    return pluck;
}

Instrument Detuned(Instrument instrument, float semitones) {
    instrument.detune = semitones;
    return instrument;
}

// --- the pieces --------------------------------------------------------------

// A minor, driving: the arena's main theme.
Piece Zarq00() {
    const std::vector<int> verse = {0, 5, 2, 6, 0, 5, 2, 6};
    const std::string a = "0-2-4---4-2-4-7-|5---4-2-0---2-3-|4---2-4-6-7-6-4-|6-----5-4---3---|"
                          "0-2-4---4-2-4-7-|5---4-2-0---2-4-|7-6-4-2-4---6-7-|8-------7-------";
    const std::string b = "3-5-7---5-3-5---|4-2-0---2-4-7---|5-7-9-7-5---4---|4---6-4-1---4---|"
                          "7-5-3-5-7---a---|9-7-4-2-4-7-----|5-4-5-7-9-7-5-4-|4-------1---4---";
    return {"Audio/zarq00.wav",
            132,
            69,
            kMinor,
            {"x.....x...x.....", "....x.......x...", "x.x.x.x.x.x.x.o.", "r.r.r.r.o.r.f.r.", "0.1.2.1.0.1.2.1."},
            Lead(Wave::Square, 0.25f, 3800.f, 0.15f),
            Bass(Wave::Saw, 900.f),
            Pluck(Wave::Square, 0.5f, 0.06f),
            {{{0, 5, 2, 6}, "", Drums::Light, true, false},
             {verse, a, Drums::Full, true, false},
             {{3, 0, 5, 4, 3, 0, 5, 4}, b, Drums::Full, true, true},
             {verse, a, Drums::Full, true, true},
             {{0}, "0---------------", Drums::None, false, false, true}}};
}

// E harmonic minor, half-time, a running arpeggio under a soft saw.
Piece Zarq01() {
    const std::string a = "4-------2---4---|5---4---2---0---|3---5---7-----6-|8-------6---4---|"
                          "4---7---9---7---|9---7---5---7---|a---9---7---5---|6-------8-------";
    const std::string b = "7-5-3-5-7---5---|6-4-1-4-6---8---|7-----4-2-4-7---|9---------------|"
                          "7-5-3-5-7---a---|8-6-4-6-8---b---|9-7-5-7-9---7---|8-------6-------";
    const std::string reprise = "4-------2---4---|5---4---2---0---|3---5---7-----6-|8-------6---4---";
    return {"Audio/zarq01.wav",
            112,
            64,
            kHarmonicMinor,
            {"x.........x.....", "........x.......", "x.xxx.xxx.xxx.xo", "r..r..r.r..r..f.", "0123210301232103"},
            Detuned(Lead(Wave::Saw, 0.5f, 2600.f, 0.2f), 0.12f),
            Bass(Wave::Square, 600.f),
            Pluck(Wave::Saw, 0.5f, 0.05f),
            {{{0, 5, 3, 4}, "", Drums::Light, true, true},
             {{0, 5, 3, 4, 0, 5, 3, 4}, a, Drums::Full, true, true},
             {{3, 4, 0, 0, 3, 4, 5, 4}, b, Drums::Full, true, true},
             {{0, 5, 3, 4}, reprise, Drums::Full, true, true},
             {{0}, "7---------------", Drums::None, false, false, true}}};
}

// C major, fast and bouncy, a thin pulse lead over octave bass.
Piece Zarq02() {
    const std::vector<int> verse = {0, 5, 3, 4, 0, 5, 3, 4};
    const std::string a = "4.4.4-2-0-2-4---|5.5.5-4-2-4-5---|7-5-3-5-7-5-3---|4-6-8---6-4-----|"
                          "4.4.4-2-0-2-4---|5.5.5-4-2-4-5-7-|9-7-5-7-9-7-5-3-|4-------7.7.7---";
    const std::string b = "3-5-7-a-9-7-5---|4-6-8-b-a-8-6---|7---9---b---9---|c-b-9-7-9---7---|"
                          "a-9-7-9-a---c---|b-a-8-a-b---d---|e-------b-------|7-9-b-e---------";
    return {"Audio/zarq02.wav",
            160,
            72,
            kMajor,
            {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "r.o.r.o.r.o.r.o.", "0123012301230123"},
            Lead(Wave::Square, 0.125f, 7000.f, 0.1f),
            Bass(Wave::Triangle, 2000.f),
            Pluck(Wave::Square, 0.25f, 0.045f),
            {{{0, 5, 3, 4}, "", Drums::Light, true, true},
             {verse, a, Drums::Full, true, false},
             {{3, 4, 0, 5, 3, 4, 0, 0}, b, Drums::Full, true, true},
             {verse, a, Drums::Full, true, true},
             {{0}, "0---------------", Drums::None, false, false, true}}};
}

// D dorian, slow and low, a mellow triangle lead over a syncopated bass.
Piece Zarq03() {
    const std::string a = "4---2-4-0-------|3---5-7-5-------|4---2-4-7---6-4-|6-----8---6-4-2-|"
                          "7---4-7-9---7---|a---9-7-5-------|4-7-9-7-4-2-0---|6-------1---2---";
    const std::string b = "2-4-6-9---6-4---|6-8-a-8-6---4---|7---------4-2-4-|5-------3-------|"
                          "9-7-6-7-9---b---|a-8-6-8-a---d---|c-----a-----7---|5---------------";
    return {"Audio/zarq03.wav",
            100,
            62,
            kDorian,
            {"x..x......x.....", "....x..g....x..g", "x.x.x.x.x.x.x.x.", "r..r..r.o..r.f..", "0...1...2...1..."},
            Lead(Wave::Triangle, 0.5f, 5000.f, 0.25f),
            Bass(Wave::Square, 500.f),
            Pluck(Wave::Triangle, 0.5f, 0.09f),
            {{{0, 3}, "", Drums::Light, true, true},
             {{0, 3, 0, 6, 0, 3, 0, 6}, a, Drums::Full, true, true},
             {{2, 6, 0, 3, 2, 6, 3, 3}, b, Drums::Full, true, true},
             {{0}, "7---------------", Drums::None, false, false, true}}};
}

// G mixolydian, four on the floor, a broad detuned lead: the heroic one.
Piece Zarq04() {
    const std::string a = "0---4---7-----4-|6---5---6---8---|7-----5-3---5---|4---------------|"
                          "0---4---7---9---|a---8---6---8---|a---9---7---5---|8-------b-------";
    const std::string b = "7-9-a-9-7---5---|7-----4-2---0---|6-8-a-8-6---5---|7---------------|"
                          "a-9-a-c-a---9---|b-----9-7---4---|8-----6---4-----|b-------a---8---";
    return {"Audio/zarq04.wav",
            124,
            67,
            kMixolydian,
            {"x...x...x...x...", "....x.......x...", ".x.x.x.x.x.x.x.o", "r-r-r-r-r-r-o-r-", "0.2.1.2.0.2.1.2."},
            Detuned(Lead(Wave::Saw, 0.5f, 3200.f, 0.12f), 0.1f),
            Bass(Wave::Saw, 700.f),
            Pluck(Wave::Square, 0.5f, 0.05f),
            {{{0, 6}, "", Drums::Full, true, false},
             {{0, 6, 3, 0, 0, 6, 3, 4}, a, Drums::Full, true, false},
             {{3, 0, 6, 3, 3, 0, 4, 4}, b, Drums::Full, true, true},
             {{0, 6, 3, 0, 0, 6, 3, 4}, a, Drums::Full, true, true},
             {{0}, "7---------------", Drums::None, false, false, true}}};
}

bool Render(const Piece& piece, const fs::path& assets) {
    Mixdown mix(Arranger::Seconds(piece));
    Arranger arranger(piece, mix);
    return arranger.Play() && WriteWav(assets / piece.file, mix.Levelled(kPeak), kSampleRate);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    for (const Piece& piece : {Zarq00(), Zarq01(), Zarq02(), Zarq03(), Zarq04()}) {
        if (!Render(piece, assets)) {
            return 1;
        }
    }
    return 0;
}
