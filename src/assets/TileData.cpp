/*
 * Turns a layer's text into bytes in two separate steps: DecodeBase64 undoes the base64, and
 * Decompress picks a decoder by name. Inflate serves both zlib and gzip, which differ only in the
 * window bits passed, and Unzstd serves zstd. Both decoders write into a buffer one byte larger
 * than the expected size and trim it on success. Error texts start with a verb because the caller
 * puts the layer's description in front.
 */
#include "assets/TileData.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kNotBase64 = -1;
// zlib's window size with 16 added: the stream carries a gzip header and trailer.
const int kGzipWindowBits = 15 + 16;

// Each byte's value as a base64 symbol, looked up rather than searched for:
// a layer's text is hundreds of kilobytes.
struct Base64Table {
    Base64Table() {
        std::fill(std::begin(values), std::end(values), kNotBase64);
        for (int value = 0; kBase64Alphabet[value] != '\0'; ++value) {
            // Indexed as unsigned char, since a plain char may be negative.
            values[static_cast<unsigned char>(kBase64Alphabet[value])] = value;
        }
    }
    int values[UCHAR_MAX + 1];
};

int Base64Value(char c) {
    // Built once, on the first call.
    static const Base64Table table;
    return table.values[static_cast<unsigned char>(c)];
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool Inflate(const std::vector<unsigned char>& packed, int windowBits, std::size_t expectedSize,
             std::vector<unsigned char>& bytes, std::string& error) {
    // zlib counts in unsigned int, so larger sizes would be cut by the casts below. An expected
    // size of exactly UINT_MAX is refused too, for the spare byte.
    if (packed.size() > UINT_MAX || expectedSize >= UINT_MAX) {
        error = "is too long";
        return false;
    }
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        error = "cannot be expanded: zlib would not start";
        return false;
    }
    // One spare byte tells a stream that holds more than expected from one that fits.
    bytes.assign(expectedSize + 1, 0);
    // zlib declares its input pointer non-const but does not write through it.
    stream.next_in = const_cast<unsigned char*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = bytes.data();
    stream.avail_out = static_cast<uInt>(bytes.size());
    // All input and room for all output are there at once, so one call with Z_FINISH must reach
    // Z_STREAM_END.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = static_cast<std::size_t>(stream.total_out);
    const std::size_t leftOver = stream.avail_in;
    // What the checks below need is copied out before inflateEnd releases the stream.
    const std::string message = stream.msg ? stream.msg : "corrupt data";
    inflateEnd(&stream);
    // Bytes after the stream are not part of the layer (zstd refuses them too).
    if (result == Z_STREAM_END && leftOver != 0) {
        error = "has " + std::to_string(leftOver) + " bytes after its compressed stream";
        return false;
    }
    if (result == Z_STREAM_END && produced == expectedSize) {
        bytes.resize(expectedSize);
        return true;
    }
    // Tested before the result code: a stream of 20 bytes for an expected 16 stops with all 17
    // bytes of the buffer filled, and its code alone looks like that of a stream cut short.
    if (produced > expectedSize) {
        error = "expands to more than the layer's " + std::to_string(expectedSize) + " bytes";
    } else if (result == Z_DATA_ERROR || result == Z_NEED_DICT) {
        error = std::string("is not a valid compressed stream: ") + message;
    } else if (result == Z_STREAM_END) {
        error = "expands to " + std::to_string(produced) + " bytes, not the layer's " + std::to_string(expectedSize);
    } else {
        error = "is cut short: the compressed stream does not end";
    }
    return false;
}

bool Unzstd(const std::vector<unsigned char>& packed, std::size_t expectedSize, std::vector<unsigned char>& bytes,
            std::string& error) {
    // One spare byte tells a stream that holds more than expected from one that fits.
    bytes.assign(expectedSize + 1, 0);
    const std::size_t produced = ZSTD_decompress(bytes.data(), bytes.size(), packed.data(), packed.size());
    if (ZSTD_isError(produced)) {
        error = ZSTD_getErrorCode(produced) == ZSTD_error_dstSize_tooSmall
                    ? "expands to more than the layer's " + std::to_string(expectedSize) + " bytes"
                    : std::string("is not a valid compressed stream: ") + ZSTD_getErrorName(produced);
        return false;
    }
    if (produced != expectedSize) {
        // A stream exactly one byte too long fits into the spare byte and arrives here without an
        // error; longer ones failed above with dstSize_tooSmall.
        error = produced > expectedSize
                    ? "expands to more than the layer's " + std::to_string(expectedSize) + " bytes"
                    : "expands to " + std::to_string(produced) + " bytes, not the layer's " +
                          std::to_string(expectedSize);
        return false;
    }
    bytes.resize(expectedSize);
    return true;
}

}  // namespace

// Gathers six bits per symbol and emits a byte whenever eight are there, so four symbols make
// three bytes. When it returns false, `bytes` may hold a partial result.
bool DecodeBase64(const char* text, std::vector<unsigned char>& bytes) {
    bytes.clear();
    unsigned int buffer = 0;
    int bits = 0;
    int padding = 0;
    std::size_t symbols = 0;
    for (const char* c = text; *c; ++c) {
        if (IsSpace(*c)) {
            continue;
        }
        ++symbols;
        if (*c == '=') {
            ++padding;
            continue;
        }
        const int value = Base64Value(*c);
        // Once a '=' has been seen, only more padding or white space may follow.
        if (value == kNotBase64 || padding > 0) {
            return false;
        }
        // Older bits fall off the top of the unsigned buffer, which does no harm: only the lowest
        // `bits` are still to be written.
        buffer = (buffer << 6) | static_cast<unsigned int>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // Whole groups of four symbols, at most two of them padding, and no stray bits set.
    const bool leftoverClear = (buffer & ((1u << bits) - 1u)) == 0;
    // In "TQ==" two symbols give 12 bits: one byte and 4 left over, which matches 2 * 2 for the
    // padding. "TR==" is refused because its leftover bits are not zero. Empty text passes with no
    // bytes.
    return symbols % 4 == 0 && padding <= 2 && leftoverClear && (padding == 0 || (bits == 2 * padding));
}

bool Decompress(const std::string& compression, const std::vector<unsigned char>& packed, std::size_t expectedSize,
                std::vector<unsigned char>& bytes, std::string& error) {
    if (compression == "zlib") {
        // MAX_WBITS alone makes zlib expect its own header rather than gzip's.
        return Inflate(packed, MAX_WBITS, expectedSize, bytes, error);
    }
    if (compression == "gzip") {
        return Inflate(packed, kGzipWindowBits, expectedSize, bytes, error);
    }
    if (compression == "zstd") {
        return Unzstd(packed, expectedSize, bytes, error);
    }
    error = "uses the compression \"" + compression + "\", which the game does not know";
    return false;
}
