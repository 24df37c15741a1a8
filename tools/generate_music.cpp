// Composes and renders the five music tracks, Audio/zarq00.wav to zarq04.wav.
// Each piece is written out below as its key, tempo, grooves, instruments and
// sections (see toolkit/Score.h for the notation); toolkit/Arranger plays
// them and toolkit/Mixdown synthesises the sound.
//
// Usage: generate_music [assets directory, default "assets"]

#include "toolkit/Arranger.h"
#include "toolkit/Mixdown.h"
#include "toolkit/Score.h"
#include "toolkit/WavFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Handed to Levelled for each track, so all five share one peak level; changing it alters the
// loudness of the whole set.
constexpr float kPeak = 0.9f;

// --- the instruments ---------------------------------------------------------

Instrument LeadVoice(Wave wave, float duty, float brightness, float vibrato) {
    // Fields not set here, such as detune, keep whatever Instrument itself gives them; Detuned can
    // fill that one in afterwards. The envelope, volume and echo are the same for every lead, so a
    // piece varies its lead only through wave, duty, brightness and vibrato.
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
    lead.echo = 0.3f;
    return lead;
}

// The bass is the loudest of the three voices, at 0.24 against 0.17 for the lead, and sets neither
// echo nor vibrato. Raising its volume shifts the balance in all five pieces.
Instrument BassVoice(Wave wave, float brightness) {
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

// A sustain of 0.2 after a short decay makes each note drop quickly to a fifth of its peak, which
// gives the plucked sound. Volume is left to the caller: the pieces pass 0.045 to 0.09, the
// triangle wave getting the most.
Instrument PluckVoice(Wave wave, float duty, float volume) {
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

// Works on its own copy and returns it, so it can wrap a LeadVoice call directly. The amounts are
// fractions of a semitone: 0.12 is 12 cents.
Instrument Detuned(Instrument instrument, float semitones) {
    instrument.detune = semitones;
    return instrument;
}

// --- the pieces --------------------------------------------------------------

// A minor, driving: the arena's main theme.
Piece Zarq00() {
    // One entry per bar of melody: eight here for the eight bars of a. Read as scale degrees
    // counted from zero, 0, 5, 2, 6 in A minor gives the chords Am, F, C, G.
    const std::vector<int> verse = {0, 5, 2, 6, 0, 5, 2, 6};
    // Each bar is sixteen characters and bars are parted by a bar line. The two literals join with
    // nothing between them, so the first must end in its own bar line; without it bars four and
    // five would run together as 32 characters.
    const std::string a = "0-2-4---4-2-4-7-|5---4-2-0---2-3-|4---2-4-6-7-6-4-|6-----5-4---3---|"
                          "0-2-4---4-2-4-7-|5---4-2-0---2-4-|7-6-4-2-4---6-7-|8-------7-------";
    const std::string b = "3-5-7---5-3-5---|4-2-0---2-4-7---|5-7-9-7-5---4---|4---6-4-1---4---|"
                          "7-5-3-5-7---a---|9-7-4-2-4-7-----|5-4-5-7-9-7-5-4-|4-------1---4---";
    // The values are matched to Piece by position, so their order matters: 132 is the tempo and 69
    // the key note, A in MIDI numbering. Two grooves follow, each of five sixteen-step patterns,
    // then lead, bass and pluck, then the sections. Those have 4, 8, 8, 8 and 1 chords, 29 bars in
    // all.
    return {"Audio/zarq00.wav",
            132,
            69,
            kMinor,
            {"x.....x...x.....", "....x.......x...", "x.x.x.x.x.x.x.o.", "r.r.r.r.o.r.f.r.", "0.1.2.1.0.1.2.1."},
            {"x...x...x...x...", "....x.......x...", ".x.x.x.x.x.x.x.o", "r.rrr.rrr.rro.f.", "0.1.2.3.2.1.2.1."},
            LeadVoice(Wave::Square, 0.25f, 3800.f, 0.15f),
            BassVoice(Wave::Saw, 900.f),
            PluckVoice(Wave::Square, 0.5f, 0.06f),
            {{{0, 5, 2, 6}, "", Drums::Light, Bass},
             {verse, a, Drums::Full, Bass},
             {{3, 0, 5, 4, 3, 0, 5, 4}, b, Drums::Full, Bass | Arpeggio | Alternate},
             {verse, a, Drums::Full, Bass | Arpeggio | Harmony},
             {{0}, "0---------------", Drums::None, Ending}}};
}

// E harmonic minor, half-time, a running arpeggio under a soft saw.
Piece Zarq01() {
    const std::string a = "4-------2---4---|5---4---2---0---|3---5---7-----6-|8-------6---4---|"
                          "4---7---9---7---|9---7---5---7---|a---9---7---5---|6-------8-------";
    const std::string b = "7-5-3-5-7---5---|6-4-1-4-6---8---|7-----4-2-4-7---|9---------------|"
                          "7-5-3-5-7---a---|8-6-4-6-8---b---|9-7-5-7-9---7---|8-------6-------";
    // Repeats the first four bars of a, without the trailing bar line, because the section that
    // uses it has only four chords. A change to those bars in a has to be made here too.
    const std::string reprise = "4-------2---4---|5---4---2---0---|3---5---7-----6-|8-------6---4---";
    // The sections run 4, 8, 8, 4 and 1 bars, 25 in all. The lead is a saw passed through Detuned,
    // as in Zarq04.
    return {"Audio/zarq01.wav",
            112,
            64,
            kHarmonicMinor,
            {"x.........x.....", "........x.......", "x.xxx.xxx.xxx.xo", "r..r..r.r..r..f.", "0123210301232103"},
            {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "r.r.r.r.r.r.o.f.", "0123210301232103"},
            Detuned(LeadVoice(Wave::Saw, 0.5f, 2600.f, 0.2f), 0.12f),
            BassVoice(Wave::Square, 600.f),
            PluckVoice(Wave::Saw, 0.5f, 0.05f),
            {{{0, 5, 3, 4}, "", Drums::Light, Bass | Arpeggio},
             {{0, 5, 3, 4, 0, 5, 3, 4}, a, Drums::Full, Bass | Arpeggio},
             {{3, 4, 0, 0, 3, 4, 5, 4}, b, Drums::Full, Bass | Arpeggio | Alternate},
             {{0, 5, 3, 4}, reprise, Drums::Full, Bass | Arpeggio | Harmony},
             {{0}, "7---------------", Drums::None, Ending}}};
}

// C major, fast and bouncy, a thin pulse lead over octave bass.
Piece Zarq02() {
    // Shared by both sections that play a, so an edit here changes the harmony under the tune each
    // time. Keep it at eight entries to match the bars of a.
    const std::vector<int> verse = {0, 5, 3, 4, 0, 5, 3, 4};
    const std::string a = "4.4.4-2-0-2-4---|5.5.5-4-2-4-5---|7-5-3-5-7-5-3---|4-6-8---6-4-----|"
                          "4.4.4-2-0-2-4---|5.5.5-4-2-4-5-7-|9-7-5-7-9-7-5-3-|4-------7.7.7---";
    const std::string b = "3-5-7-a-9-7-5---|4-6-8-b-a-8-6---|7---9---b---9---|c-b-9-7-9---7---|"
                          "a-9-7-9-a---c---|b-a-8-a-b---d---|e-------b-------|7-9-b-e---------";
    // The second verse repeats the first with Arpeggio and Harmony added, so the tune returns
    // fuller without being written out again. Alternate is set on the b section only, as in the
    // other pieces.
    return {"Audio/zarq02.wav",
            160,
            72,
            kMajor,
            {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "r.o.r.o.r.o.r.o.", "0123012301230123"},
            {"x...x...x...x...", "....x.......x..x", "xxxxxxxxxxxxxxxx", "r.r.o.r.f.r.o.r.", "0.1.2.3.0.1.2.3."},
            LeadVoice(Wave::Square, 0.125f, 7000.f, 0.1f),
            BassVoice(Wave::Triangle, 2000.f),
            PluckVoice(Wave::Square, 0.25f, 0.045f),
            {{{0, 5, 3, 4}, "", Drums::Light, Bass | Arpeggio},
             {verse, a, Drums::Full, Bass},
             {{3, 4, 0, 5, 3, 4, 0, 0}, b, Drums::Full, Bass | Arpeggio | Alternate},
             {verse, a, Drums::Full, Bass | Arpeggio | Harmony},
             {{0}, "0---------------", Drums::None, Ending}}};
}

// D dorian, slow and low, a mellow triangle lead over a syncopated bass.
Piece Zarq03() {
    const std::string a = "4---2-4-0-------|3---5-7-5-------|4---2-4-7---6-4-|6-----8---6-4-2-|"
                          "7---4-7-9---7---|a---9-7-5-------|4-7-9-7-4-2-0---|6-------1---2---";
    const std::string b = "2-4-6-9---6-4---|6-8-a-8-6---4---|7---------4-2-4-|5-------3-------|"
                          "9-7-6-7-9---b---|a-8-6-8-a---d---|c-----a-----7---|5---------------";
    // The tune a is played once here, so the piece is the shortest: 2, 8, 8 and 1 bars, 19 in all.
    // Harmony therefore falls on the b section, together with Alternate.
    return {"Audio/zarq03.wav",
            100,
            62,
            kDorian,
            {"x..x......x.....", "....x..g....x..g", "x.x.x.x.x.x.x.x.", "r..r..r.o..r.f..", "0...1...2...1..."},
            {"x.....x...x.....", "....x.......x...", "x.xxx.xxx.xxx.xx", "r---r---o---f---", "0.1.2.1.0.1.2.1."},
            LeadVoice(Wave::Triangle, 0.5f, 5000.f, 0.25f),
            BassVoice(Wave::Square, 500.f),
            PluckVoice(Wave::Triangle, 0.5f, 0.09f),
            {{{0, 3}, "", Drums::Light, Bass | Arpeggio},
             {{0, 3, 0, 6, 0, 3, 0, 6}, a, Drums::Full, Bass | Arpeggio},
             {{2, 6, 0, 3, 2, 6, 3, 3}, b, Drums::Full, Bass | Arpeggio | Harmony | Alternate},
             {{0}, "7---------------", Drums::None, Ending}}};
}

// G mixolydian, four on the floor, a broad detuned lead: the heroic one.
Piece Zarq04() {
    const std::string a = "0---4---7-----4-|6---5---6---8---|7-----5-3---5---|4---------------|"
                          "0---4---7---9---|a---8---6---8---|a---9---7---5---|8-------b-------";
    const std::string b = "7-9-a-9-7---5---|7-----4-2---0---|6-8-a-8-6---5---|7---------------|"
                          "a-9-a-c-a---9---|b-----9-7---4---|8-----6---4-----|b-------a---8---";
    // The opening has two chords and an empty melody, but already uses full drums, where the other
    // pieces open with light ones. The chords under a are written out in both of its sections, so
    // a change to one must be copied to the other.
    return {"Audio/zarq04.wav",
            124,
            67,
            kMixolydian,
            {"x...x...x...x...", "....x.......x...", ".x.x.x.x.x.x.x.o", "r-r-r-r-r-r-o-r-", "0.2.1.2.0.2.1.2."},
            {"x.........x.....", "........x.......", "x.x.x.x.x.x.x.x.", "r---r---r---o---", "0-2-1-2-0-2-1-2-"},
            Detuned(LeadVoice(Wave::Saw, 0.5f, 3200.f, 0.12f), 0.1f),
            BassVoice(Wave::Saw, 700.f),
            PluckVoice(Wave::Square, 0.5f, 0.05f),
            {{{0, 6}, "", Drums::Full, Bass},
             {{0, 6, 3, 0, 0, 6, 3, 4}, a, Drums::Full, Bass},
             {{3, 0, 6, 3, 3, 0, 4, 4}, b, Drums::Full, Bass | Arpeggio | Alternate},
             {{0, 6, 3, 0, 0, 6, 3, 4}, a, Drums::Full, Bass | Arpeggio | Harmony},
             {{0}, "7---------------", Drums::None, Ending}}};
}

// Seconds is asked first because the Mixdown needs its length before the Arranger can be given it
// to play into. The && fixes the rest of the order: levelling happens only after Play has
// succeeded, and a failed Play writes no file. piece.file must stay a relative path, since joining
// an absolute one would discard the assets directory.
bool Render(const Piece& piece, const fs::path& assets) {
    Mixdown mix(Arranger::Seconds(piece));
    Arranger arranger(piece, mix);
    return arranger.Play() && WriteWav(assets / piece.file, mix.Levelled(kPeak), kSampleRate);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    // All five pieces are built before the first is rendered, and the list lives until the loop
    // ends. The first failure stops the run with exit status 1; tracks already written stay on
    // disk and later ones are not attempted.
    for (const Piece& piece : {Zarq00(), Zarq01(), Zarq02(), Zarq03(), Zarq04()}) {
        if (!Render(piece, assets)) {
            return 1;
        }
    }
    return 0;
}
