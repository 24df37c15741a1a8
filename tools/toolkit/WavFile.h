#pragma once

// Writes sound as a mono 16-bit PCM WAV file, the format the game streams.

#include <filesystem>
#include <vector>

// Samples run from -1 to 1; louder ones are clipped. Creates the directory and
// says what it wrote or why it could not.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);
