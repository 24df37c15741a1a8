#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Decoding of a layer's binary tile data as Tiled writes it: base64 text,
// optionally compressed. No output grows past what the caller expects, so a
// small hostile stream cannot ask for much memory.

// Base64 text to bytes; white space is skipped. False for any other
// character, misplaced padding or a length that is not whole.
bool DecodeBase64(const char* text, std::vector<unsigned char>& bytes);

// Expands `packed` by `compression` ("zlib", "gzip" or "zstd") into exactly
// `expectedSize` bytes. False, with `error` saying why, when the stream is
// broken, ends short or holds more.
bool Decompress(const std::string& compression, const std::vector<unsigned char>& packed, std::size_t expectedSize,
                std::vector<unsigned char>& bytes, std::string& error);
