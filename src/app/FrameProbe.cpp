/*
 * Keeps a 64-bit frame counter in a shared mapping of a small file, so that another process can
 * read it while the game runs. The constructor sizes, maps and zeroes the file, CountFrame adds to
 * it, and Read maps the same file briefly to fetch one value.
 */
#include "app/FrameProbe.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "core/Debug.h"

namespace {

// The file's whole content, mapped whole.
const std::size_t kSize = sizeof(std::uint64_t);

}  // namespace

FrameProbe::FrameProbe(const std::string& path) {
    if (path.empty()) {
        return;
    }
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    void* memory = MAP_FAILED;
    // The file is empty after opening, and touching a mapping beyond a file's end raises SIGBUS,
    // so it gets its eight bytes before it is mapped.
    if (file >= 0 && ftruncate(file, kSize) == 0) {
        memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    }
    if (file >= 0) {
        // The mapping stays without it.
        close(file);
    }
    if (memory == MAP_FAILED) {
        Debug::Log<FrameProbe>("Couldn't keep the frame count in " + path, LogLevel::Warning);
        return;
    }
    count = new (memory) Count(0);
}

FrameProbe::~FrameProbe() {
    if (count) {
        munmap(count, kSize);
    }
}

void FrameProbe::CountFrame() {
    if (count) {
        // Relaxed order is enough: the count stands alone, and no other data is published through
        // it.
        count->fetch_add(1, std::memory_order_relaxed);
    }
}

std::optional<std::uint64_t> FrameProbe::Read(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    struct stat status {};
    void* memory = MAP_FAILED;
    // A file the game has not sized yet has no count to read.
    if (fstat(file, &status) == 0 && status.st_size >= static_cast<off_t>(kSize)) {
        memory = mmap(nullptr, kSize, PROT_READ, MAP_SHARED, file, 0);
    }
    close(file);
    if (memory == MAP_FAILED) {
        return std::nullopt;
    }
    const std::uint64_t frames = static_cast<const Count*>(memory)->load(std::memory_order_relaxed);
    munmap(memory, kSize);
    return frames;
}
