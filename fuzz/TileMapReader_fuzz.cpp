// Any text given to the map reader either becomes a map record or an error
// message; nothing else may happen (no crash, exception, leak or undefined
// behaviour).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/TileMapReader.h"
#include "assets/TileMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    std::string error;
    const auto map = ParseTileMap(text.data(), error);
    if (!map && error.empty()) {
        std::abort();  // a refusal must say why
    }
    return 0;
}
