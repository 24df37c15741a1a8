/*
 * Offers one open file as an SFML stream, where a descriptor of -1 means closed and makes each
 * stream call return -1. Open drops the earlier file first and keeps the new descriptor only after
 * its checks, so a failed Open leaves the object closed.
 */
#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

RegularFile::~RegularFile() { Close(); }

void RegularFile::Close() {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
    size = 0;
}

bool RegularFile::Open(const std::string& path) {
    Close();
    why.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes;
    // for a regular file the flag changes nothing.
    const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) {
        // A missing file or folder leaves `why` empty, which is how SettingsFile tells absence
        // from other failures.
        if (errno != ENOENT && errno != ENOTDIR) {
            why = std::string(": ") + std::strerror(errno);
        }
        return false;
    }
    struct stat status {};
    if (::fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(opened);
        why = ": not a regular file";
        return false;
    }
    descriptor = opened;
    size = static_cast<sf::Int64>(status.st_size);
    return true;
}

bool RegularFile::ReadAll(std::vector<char>& bytes) {
    bytes.assign(static_cast<std::size_t>(size), '\0');
    // The size dates from Open: a file that shrank since then gives fewer bytes and false, and
    // bytes added later are not read.
    return seek(0) == 0 && read(bytes.data(), size) == size;
}

sf::Int64 RegularFile::read(void* data, sf::Int64 wanted) {
    if (descriptor < 0) {
        return -1;
    }
    sf::Int64 done = 0;
    // The system may deliver less than asked, so this loops until the request is filled; a short
    // count therefore means the end of the file.
    while (done < wanted) {
        const ssize_t got = ::read(descriptor, static_cast<char*>(data) + done, static_cast<std::size_t>(wanted - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

sf::Int64 RegularFile::seek(sf::Int64 position) {
    return descriptor < 0 ? -1 : static_cast<sf::Int64>(::lseek(descriptor, static_cast<off_t>(position), SEEK_SET));
}

sf::Int64 RegularFile::tell() {
    return descriptor < 0 ? -1 : static_cast<sf::Int64>(::lseek(descriptor, 0, SEEK_CUR));
}

sf::Int64 RegularFile::getSize() { return descriptor < 0 ? -1 : size; }
