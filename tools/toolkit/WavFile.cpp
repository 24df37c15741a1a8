/*
 * Writes the header, then the samples, in one forward pass: the sizes come from the sample count,
 * so nothing is patched afterwards. Stream errors accumulate and are checked once, at the end.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// WAV is little-endian whatever the machine.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t bytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    const std::uint32_t formatChunkBytes = 16;
    const std::uint32_t pcm = 1;
    const std::uint32_t channels = 1;
    std::error_code ignored;  // a directory that cannot be made shows as a failed write
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    // Counts what follows this field, with 8 bytes of header per chunk: 100 samples give 4 + 24 +
    // 208 = 236.
    Put(out, 4 + (8 + formatChunkBytes) + (8 + dataBytes), 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    Put(out, formatChunkBytes, 4);
    Put(out, pcm, 2);
    Put(out, channels, 2);
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    Put(out, static_cast<std::uint32_t>(sampleRate) * channels * bytesPerSample, 4);
    Put(out, channels * bytesPerSample, 2);
    Put(out, 8 * bytesPerSample, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (float sample : samples) {
        // Clamping first keeps the result within -32767 to 32767, so it fits 16 bits.
        const long value = std::lround(std::clamp(sample, -1.f, 1.f) * 32767.f);
        Put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFFu, 2);
    }
    // Closing flushes the buffer, so a late write failure still shows in the check below.
    out.close();
    if (!out) {
        std::cerr << "cannot write " << file.string() << "\n";
        return false;
    }
    std::cout << "wrote " << file.string() << "\n";
    return true;
}
