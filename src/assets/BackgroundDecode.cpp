#include "assets/BackgroundDecode.h"

#include "assets/ImageFile.h"

BackgroundDecode::BackgroundDecode(const std::string& path) : BackgroundDecode(path, std::launch::async) {}

BackgroundDecode::BackgroundDecode(const std::string& path, std::launch policy)
    : done(std::async(policy, [this, path] { Decode(path); }).share()) {}

// Each decode is left to run when first waited for; the thread waits for them
// in order, and whichever waits first runs it, once.
std::vector<std::unique_ptr<BackgroundDecode>> BackgroundDecode::InTurn(const std::vector<std::string>& paths) {
    std::vector<std::unique_ptr<BackgroundDecode>> decodes;
    if (paths.empty()) {
        return decodes;
    }
    std::vector<std::shared_future<void>> order;
    for (const std::string& path : paths) {
        decodes.push_back(std::make_unique<BackgroundDecode>(path, std::launch::deferred));
        order.push_back(decodes.back()->done);
    }
    const auto turns = std::make_shared<std::future<void>>(std::async(std::launch::async, [order] {
        for (const std::shared_future<void>& decode : order) {
            decode.wait();
        }
    }));
    for (const auto& decode : decodes) {
        decode->turns = turns;
    }
    return decodes;
}

BackgroundDecode::~BackgroundDecode() {
    done.wait();
}

// Runs on the decoding thread; nothing else touches the members until Take
// has waited for it.
void BackgroundDecode::Decode(const std::string& path) {
    ImageFile file;
    decoded = file.Open(path, problem, ImageFile::kMaxSide) && file.Decode(image);
}

const sf::Image* BackgroundDecode::Take(std::string& why) {
    done.wait();
    why = problem;
    if (!decoded || !ImageFile::FitsWithin(image.getSize(), ImageFile::MaxSide(), why)) {
        return nullptr;
    }
    return &image;
}
