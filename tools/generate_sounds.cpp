// Synthesises the short sounds of play and writes them as WAV files: the hit
// a player makes when a bullet takes it out, the soft shot of a volley, and
// the rising ring of a deflected bullet.
//
// Usage, from the repository root:
//   cmake --build <build dir> --target generate_sounds && <build dir>/tools/generate_sounds assets
// The argument is the assets directory to write into (default: "assets");
// the files go to its Audio/ folder. Deterministic: the same bytes every run.

#include "toolkit/WavFile.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kSampleRate = 22050;
const float kTwoPi = 6.2831853f;

// A falling tone with a noise crack on top, decaying fast: a short burst.
struct Voice {
    float seconds;
    float startHz;
    float endHz;
    float toneLevel;
    float noiseLevel;
    float decayPerSecond;
};

const Voice kHit = {0.32f, 520.f, 90.f, 0.55f, 0.35f, 11.f};
// Quiet and brief: volleys come often and must not tire the ear.
const Voice kShot = {0.12f, 1500.f, 650.f, 0.18f, 0.04f, 30.f};
// Rising where the others fall: a bullet turned back, not one arriving.
const Voice kDeflect = {0.16f, 700.f, 1800.f, 0.4f, 0.08f, 14.f};

// A fixed pseudo-random sequence in [-1, 1].
class Noise {
public:
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }

private:
    std::uint32_t state = 12345u;
};

std::vector<float> Synthesise(const Voice& voice) {
    const int count = static_cast<int>(voice.seconds * kSampleRate);
    std::vector<float> samples(static_cast<std::size_t>(count));
    Noise noise;
    float phase = 0.f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float progress = t / voice.seconds;
        const float hz = voice.startHz + (voice.endHz - voice.startHz) * progress;
        phase += kTwoPi * hz / kSampleRate;
        // A 2 ms fade-in keeps the start from clicking.
        const float attack = std::fmin(1.f, t / 0.002f);
        const float envelope = attack * std::exp(-voice.decayPerSecond * t);
        samples[static_cast<std::size_t>(i)] =
            envelope * (voice.toneLevel * std::sin(phase) + voice.noiseLevel * noise.Next());
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path audio = fs::path(argc > 1 ? argv[1] : "assets") / "Audio";
    const std::pair<const char*, Voice> sounds[] = {{"hit.wav", kHit}, {"shot.wav", kShot}, {"deflect.wav", kDeflect}};
    for (const auto& [file, voice] : sounds) {
        if (!WriteWav(audio / file, Synthesise(voice), kSampleRate)) {
            return 1;
        }
    }
    return 0;
}
