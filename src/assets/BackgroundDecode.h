#pragma once

#include <SFML/Graphics/Image.hpp>
#include <future>
#include <memory>
#include <string>
#include <vector>

// A picture file opened and decoded apart from the thread that asks for it,
// so that start-up goes on with other work meanwhile (a full-screen picture
// takes longer to decode than the window takes to open). The thread cannot
// ask the graphics card for its largest texture, so it checks
// ImageFile::kMaxSide, and the card's limit is checked as the picture is taken.
// The picture stays inside (an image cannot be moved, only copied), so the
// object must outlive what it hands out.
class BackgroundDecode {
public:
    // Decodes on a thread of its own from the moment it is made.
    explicit BackgroundDecode(const std::string& path);
    // With std::launch::deferred, decodes when first waited for, on the thread that waits.
    BackgroundDecode(const std::string& path, std::launch policy);
    // One decode for each path, all run in turn, in that order, on one thread:
    // starting a thread holds up the thread that starts it, a few milliseconds
    // for a dozen while the graphics driver starts on it too. A decode taken
    // before its turn is done by the thread that takes it.
    static std::vector<std::unique_ptr<BackgroundDecode>> InTurn(const std::vector<std::string>& paths);
    BackgroundDecode(const BackgroundDecode&) = delete;
    BackgroundDecode& operator=(const BackgroundDecode&) = delete;
    // Waits for a decode under way; one not yet begun is done first.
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
    // Shared with the thread that runs a decode begun later.
    std::shared_future<void> done;
    // That thread, shared by the decodes it runs: the last of them to go waits for it.
    std::shared_ptr<std::future<void>> turns;
};
