#include "assets/BackgroundDecode.h"

#include "assets/ImageFile.h"

BackgroundDecode::BackgroundDecode(const std::string& path)
    : done(std::async(std::launch::async, [this, path] { Decode(path); })) {}

BackgroundDecode::~BackgroundDecode() {
    if (done.valid()) {
        done.wait();
    }
}

// Runs on the decoding thread; nothing else touches the members until Take
// has waited for it.
void BackgroundDecode::Decode(const std::string& path) {
    ImageFile file;
    decoded = file.Open(path, problem, ImageFile::kMaxSide) && file.Decode(image);
}

const sf::Image* BackgroundDecode::Take(std::string& why) {
    if (done.valid()) {
        done.get();
    }
    why = problem;
    if (!decoded || !ImageFile::FitsWithin(image.getSize(), ImageFile::MaxSide(), why)) {
        return nullptr;
    }
    return &image;
}
