// Synthesises the short sounds of play and writes them as WAV files: the hit
// a player makes when a bullet takes it out, and the soft shot of a volley.
//
// Usage, from the repository root:
//   make -C <build dir> generate_sounds && <build dir>/tools/generate_sounds assets
// The argument is the assets directory to write into (default: "assets");
// the files go to its Audio/ folder. Deterministic: the same bytes every run.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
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

std::vector<std::int16_t> Synthesise(const Voice& voice) {
    const int count = static_cast<int>(voice.seconds * kSampleRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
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
        const float value = envelope * (voice.toneLevel * std::sin(phase) + voice.noiseLevel * noise.Next());
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value * 32767.f));
    }
    return samples;
}

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// 16-bit mono PCM in a RIFF WAVE container.
bool WriteWav(const fs::path& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, kSampleRate, 4);
    Put(out, kSampleRate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (const std::int16_t sample : samples) {
        Put(out, static_cast<std::uint16_t>(sample), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path audio = fs::path(argc > 1 ? argv[1] : "assets") / "Audio";
    fs::create_directories(audio);
    const std::pair<const char*, Voice> sounds[] = {{"hit.wav", kHit}, {"shot.wav", kShot}};
    for (const auto& [file, voice] : sounds) {
        if (!WriteWav(audio / file, Synthesise(voice))) {
            std::cerr << "cannot write " << (audio / file).string() << "\n";
            return 1;
        }
        std::cout << "wrote " << (audio / file).string() << "\n";
    }
    return 0;
}
