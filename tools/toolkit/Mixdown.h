#pragma once

// A small synthesiser: tones and drum hits are rendered one by one and summed
// into a mono buffer, which is then levelled for writing. Everything is
// computed from fixed seeds, so the same calls give the same samples.

#include <cstdint>
#include <vector>

constexpr int kSampleRate = 22050;

enum class Wave { Square, Saw, Triangle, Sine };

struct Instrument {
    Wave wave = Wave::Square;
    float duty = 0.5f;      // share of a square's period spent high
    float detune = 0.f;     // a second oscillator this many semitones off, 0 for none
    float attack = 0.005f;  // seconds
    float decay = 0.1f;
    float sustain = 0.7f;   // level held after the decay, 0..1
    float release = 0.08f;
    float vibrato = 0.f;    // depth in semitones, after a short delay
    float brightness = 4000.f;  // cut-off of the tone's low-pass filter, Hz
    float volume = 0.2f;
    float echo = 0.f;        // level of each repeat against the one before, 0 for none
    double echoDelay = 0.3;  // seconds between repeats
};

class Mixdown {
public:
    explicit Mixdown(double seconds);

    // A tone of `midiNote` from `start` for `length` seconds, then its release.
    void AddNote(double start, double length, float midiNote, const Instrument& instrument);
    void AddKick(double start, float volume);
    void AddSnare(double start, float volume);
    void AddHat(double start, float volume, bool open);
    void AddCrash(double start, float volume);

    // Scaled so the loudest sample reaches `peak`, with a short fade at the end.
    std::vector<float> Levelled(float peak) const;

private:
    void Add(std::size_t index, float value);
    float Noise();

    std::vector<float> samples;
    std::uint32_t noiseState = 0x1234567u;
};

float MidiFrequency(float midiNote);
