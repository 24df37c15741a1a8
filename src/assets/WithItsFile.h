#pragma once

#include <memory>
#include <string>

#include "core/RegularFile.h"

// A medium that reads its file while it is in use (music streams, a font's
// glyphs are read as they are drawn) keeps the file open beside it; the
// medium is declared last, so it goes first.
template <typename Medium>
struct WithItsFile {
    RegularFile file;
    Medium medium;

    // `open` reads the medium from the opened file; null, with `why` set, when
    // the file is not a regular one or does not hold such a medium.
    template <typename Reader>
    static std::shared_ptr<Medium> Open(const std::string& path, std::string& why, Reader open) {
        auto opened = std::make_shared<WithItsFile<Medium>>();
        if (!opened->file.Open(path)) {
            why = opened->file.Why();
            return nullptr;
        }
        if (!open(opened->medium, opened->file)) {
            return nullptr;
        }
        return std::shared_ptr<Medium>(opened, &opened->medium);
    }
};
