/*
 * Renders notes and drum hits sample by sample and adds them into one buffer whose length is fixed
 * at construction. A note runs from oscillator through low-pass filter to envelope, is kept in a
 * temporary voice, and is then added once for itself and once for each echo. The drums shape sines
 * and noise with decaying exponentials. Every write passes through Add, which drops what falls
 * past the end. The noise state carries on from hit to hit, so the order of the drum calls affects
 * the samples. Levelled works on a copy, so more sounds can be added after it.
 */
#include "Mixdown.h"

#include <algorithm>
#include <cmath>

namespace {

const double kTwoPi = 6.283185307179586;

// Smooths a jump of the wave at phase 0 over one sample either side, which
// keeps the square and the saw from folding harmonics back below 11 kHz.
double PolyBlep(double phase, double increment) {
    // The phase runs from 0 to 1 and increment is its step per sample. At phase 0 the result is
    // -1, which brings a square's +1 to 0, halfway up its jump.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave wave, double phase, double increment, float duty) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Square: {
            // Shifts the phase so that the falling edge sits at 0, where PolyBlep expects a jump:
            // with duty 0.5, p = 0.5 gives 1.0, which wraps to 0.
            const double fall = p + 1.0 - duty;
            return (p < duty ? 1.0 : -1.0) + PolyBlep(p, increment) - PolyBlep(fall - std::floor(fall), increment);
        }
        case Wave::Saw:
            // The saw drops at phase 0 where the square rises, hence the opposite sign.
            return 2.0 * p - 1.0 - PolyBlep(p, increment);
        case Wave::Triangle:
            // The triangle has no jump to smooth: it climbs from -1 to 1 at half a period and
            // comes back.
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Sine:
            break;
    }
    return std::sin(kTwoPi * p);
}

// The release starts from the level reached at length, not from sustain, so a note cut short in
// its attack doesn't jump. With an attack of 0.1 s and a length of 0.05 s it fades from 0.5.
float Envelope(const Instrument& instrument, double t, double length) {
    const auto attackDecay = [&](double at) {
        if (at < instrument.attack) {
            return static_cast<float>(at / instrument.attack);
        }
        const double intoDecay = (at - instrument.attack) / instrument.decay;
        return intoDecay >= 1.0 ? instrument.sustain
                                : static_cast<float>(1.0 - (1.0 - instrument.sustain) * intoDecay);
    };
    if (t < length) {
        return attackDecay(t);
    }
    const double intoRelease = (t - length) / instrument.release;
    return intoRelease >= 1.0 ? 0.f : attackDecay(length) * static_cast<float>(1.0 - intoRelease);
}

// One-pole low-pass coefficient for a cut-off frequency.
float LowPass(float cutoff) {
    // The result is the share of the gap to the input closed per sample: about 0.68 for 4000 Hz at
    // 22050 samples a second.
    return 1.f - static_cast<float>(std::exp(-kTwoPi * cutoff / kSampleRate));
}

// Negative times become 0 before the cast, because converting a negative double to an unsigned
// type is undefined. Fractions are cut off: 0.05 s gives 1102.
std::size_t ToIndex(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate); }

}  // namespace

// Note 69 is 440 Hz and 12 semitones double it, so 81 gives 880 Hz. Fractional notes work, which
// detune relies on.
float MidiFrequency(float midiNote) { return 440.f * std::pow(2.f, (midiNote - 69.f) / 12.f); }

Mixdown::Mixdown(double seconds) : samples(ToIndex(seconds), 0.f) {}

void Mixdown::Add(std::size_t index, float value) {
    if (index < samples.size()) {
        samples[index] += value;
    }
}

// A fixed linear congruential sequence, so every run has the same hiss.
float Mixdown::Noise() {
    noiseState = noiseState * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and map to -1 up to just below 1.
    return static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 23) - 1.f;
}

void Mixdown::AddNote(double start, double length, float midiNote, const Instrument& instrument) {
    const std::size_t count = ToIndex(length + instrument.release);
    const double frequency = MidiFrequency(midiNote);
    const double detuned = instrument.detune != 0.f ? MidiFrequency(midiNote + instrument.detune) : 0.0;
    const float smoothing = LowPass(instrument.brightness);
    const double vibratoDelay = 0.18;
    const double vibratoRate = 5.5;
    std::vector<float> voice(count);
    double phase = 0.0;
    // A quarter period of offset keeps the two oscillators from starting in step.
    double phase2 = 0.25;
    float filtered = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // At 0.18 s the 5.5 Hz sine has run 0.99 of a cycle and is close to zero, so the vibrato
        // sets in with hardly a step in pitch.
        const double wobble = t > vibratoDelay ? instrument.vibrato * std::sin(kTwoPi * vibratoRate * t) : 0.0;
        const double bend = std::pow(2.0, wobble / 12.0);
        const double increment = frequency * bend / kSampleRate;
        // Summing increments keeps the wave continuous while the pitch bends; computing the phase
        // as frequency times t would make it jump.
        phase += increment;
        double value = Oscillator(instrument.wave, phase, increment, instrument.duty);
        if (detuned > 0.0) {
            const double increment2 = detuned * bend / kSampleRate;
            phase2 += increment2;
            // Halving the sum keeps a detuned voice within the range of a single one.
            value = 0.5 * (value + Oscillator(instrument.wave, phase2, increment2, instrument.duty));
        }
        filtered += smoothing * (static_cast<float>(value) - filtered);
        voice[i] = filtered * Envelope(instrument, t, length) * instrument.volume;
    }
    const int repeats = instrument.echo > 0.f ? 3 : 0;
    float level = 1.f;
    // The first round is the note itself at full level. With echo 0.5 the three repeats follow at
    // 0.5, 0.25 and 0.125.
    for (int repeat = 0; repeat <= repeats; ++repeat, level *= instrument.echo) {
        const std::size_t first = ToIndex(start + instrument.echoDelay * repeat);
        for (std::size_t i = 0; i < count; ++i) {
            Add(first + i, voice[i] * level);
        }
    }
}

// A sine that falls quickly in pitch, with a click at its start.
void Mixdown::AddKick(double start, float volume) {
    const std::size_t first = ToIndex(start);
    const std::size_t count = ToIndex(0.32);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch starts at 158 Hz and sinks towards 48 Hz. As it changes with each sample, the
        // phase is summed.
        const double frequency = 48.0 + 110.0 * std::exp(-t * 28.0);
        phase += frequency / kSampleRate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t * 9.0);
        const double click = t < 0.004 ? (1.0 - t / 0.004) * 0.5 : 0.0;
        Add(first + i, static_cast<float>((body + click) * volume));
    }
}

// A short tone for the drum's body under a burst of filtered noise for its snares.
void Mixdown::AddSnare(double start, float volume) {
    const std::size_t first = ToIndex(start);
    const std::size_t count = ToIndex(0.22);
    const float smoothing = LowPass(6000.f);
    float filtered = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        filtered += smoothing * (Noise() - filtered);
        // The pitch is constant here, so the phase can come straight from t.
        const double tone = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 30.0) * 0.6;
        const double hiss = filtered * std::exp(-t * 16.0);
        Add(first + i, static_cast<float>((tone + hiss) * volume));
    }
}

// Noise with its lows taken away; an open hat rings longer.
void Mixdown::AddHat(double start, float volume, bool open) {
    const std::size_t first = ToIndex(start);
    // By the cut-off length the hit has decayed to about 4% closed and 7% open, so it ends without
    // a marked click.
    const double decay = open ? 9.0 : 45.0;
    const std::size_t count = ToIndex(open ? 0.3 : 0.07);
    const float smoothing = LowPass(7000.f);
    float low = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float noise = Noise();
        low += smoothing * (noise - low);
        // Subtracting the low-passed noise from the noise itself leaves the highs.
        Add(first + i, static_cast<float>((noise - low) * std::exp(-t * decay) * volume));
    }
}

void Mixdown::AddCrash(double start, float volume) {
    const std::size_t first = ToIndex(start);
    const std::size_t count = ToIndex(1.6);
    // A lower cut-off than the hat's lets more of the middle range through.
    const float smoothing = LowPass(4500.f);
    float low = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float noise = Noise();
        low += smoothing * (noise - low);
        Add(first + i, static_cast<float>((noise - low) * std::exp(-t * 2.6) * volume));
    }
}

std::vector<float> Mixdown::Levelled(float peak) const {
    float loudest = 0.f;
    for (float sample : samples) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // A silent buffer keeps a gain of 1, which avoids dividing by zero.
    const float gain = loudest > 0.f ? peak / loudest : 1.f;
    std::vector<float> out(samples.size());
    const std::size_t fade = ToIndex(0.05);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t fromEnd = samples.size() - i;
        // The fade covers the last 0.05 s and ends at 1/1102 on the final sample. It is applied
        // after the peak is measured, so a loudest sample inside the fade ends up below peak.
        const float tail = fromEnd < fade ? static_cast<float>(fromEnd) / static_cast<float>(fade) : 1.f;
        out[i] = samples[i] * gain * tail;
    }
    return out;
}
