#pragma once

#include <SFML/System/InputStream.hpp>
#include <string>
#include <vector>

// A file the game reads, opened only if it is a regular file. Opening never
// waits: a FIFO named where a file belongs would block the game in open() for
// good, and a device would feed it without end, so both are refused. The
// check is made on the opened descriptor, so nothing can be swapped in
// between. SFML's loaders read it through loadFromStream / openFromStream; a
// music track or font keeps reading while it is used, so its file must live
// as long as it does.
class RegularFile : public sf::InputStream {
public:
    RegularFile() = default;
    ~RegularFile() override;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False when `path` cannot be opened for reading or is not a regular file.
    bool Open(const std::string& path);
    // Why the last Open failed, as words to end a log line with: empty when
    // nothing is at the path, else ": not a regular file" or ": " and the system's reason.
    const std::string& Why() const { return why; }
    // The whole file, from its start.
    bool ReadAll(std::vector<char>& bytes);

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

private:
    void Close();

    int descriptor = -1;
    sf::Int64 size = 0;
    std::string why;
};
