// Any bytes given to the replay reader either become a replay whose every
// value lies in its range or a refusal saying why; nothing else may happen
// (no crash, exception, leak, undefined behaviour or runaway allocation).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!Replay::Decode(bytes, replay, error)) {
        if (error.empty()) {
            std::abort();  // a refusal must say why
        }
        return 0;
    }
    if (replay.players < 1 || replay.players > Replay::kMaxPlayers || replay.Encode() != bytes) {
        std::abort();  // what is accepted is sound, and reads back as written
    }
    return 0;
}
