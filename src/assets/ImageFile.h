#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>

#include "core/RegularFile.h"

// A picture file, its size read from its header before anything is decoded:
// a small file can claim a picture of gigabytes, and decoding is where the
// memory goes. Reads the formats the image decoder takes: PNG, JPEG, BMP,
// GIF, PSD and TGA.
class ImageFile {
public:
    // No side of a picture may exceed this, nor the graphics card's texture limit.
    static constexpr unsigned int kMaxSide = 8192;

    // Opens `path` (a regular file only) and reads the picture's size. False,
    // with `why` ending the log line, when it is not there, is no picture
    // whose size can be read, or has a side beyond MaxSide().
    bool Open(const std::string& path, std::string& why);
    // The same with the largest side given: off the main thread the
    // graphics card cannot be asked, and kMaxSide stands in.
    bool Open(const std::string& path, std::string& why, unsigned int most);
    sf::Vector2u Size() const { return size; }
    // The picture itself; false when it does not decode.
    bool Decode(sf::Image& image);

    // The largest side allowed: kMaxSide, or the graphics card's limit when lower.
    static unsigned int MaxSide();
    // Whether no side of `size` exceeds `most`; false, with `why` as Open words it, when one does.
    static bool FitsWithin(sf::Vector2u size, unsigned int most, std::string& why);

private:
    RegularFile file;
    sf::Vector2u size;
};
