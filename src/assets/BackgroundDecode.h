#pragma once

#include <SFML/Graphics/Image.hpp>
#include <future>
#include <string>

// A picture file opened and decoded on a thread of its own from the moment it
// is made, so that start-up goes on with other work meanwhile (a full-screen
// picture takes longer to decode than the window takes to open). The thread
// cannot ask the graphics card for its largest texture, so it checks
// ImageFile::kMaxSide, and the card's limit is checked as the picture is taken.
// The picture stays inside (an image cannot be moved, only copied), so the
// object must outlive what it hands out.
class BackgroundDecode {
public:
    explicit BackgroundDecode(const std::string& path);
    BackgroundDecode(const BackgroundDecode&) = delete;
    BackgroundDecode& operator=(const BackgroundDecode&) = delete;
    // Waits for a decode not yet taken.
    ~BackgroundDecode();

    // Waits for the decode. The picture, or null, with `why` ending the log
    // line as ImageFile words it (empty when the file does not decode), when
    // it cannot be used.
    const sf::Image* Take(std::string& why);

private:
    void Decode(const std::string& path);

    bool decoded = false;
    std::string problem;
    sf::Image image;
    std::future<void> done;
};
