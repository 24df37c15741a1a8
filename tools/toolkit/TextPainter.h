#pragma once

// Turns a line of UTF-8 text into a coverage mask with FreeType, so pictures
// get their lettering without a display. The font file is read when the
// painter is made and is needed only while pictures are generated.

#include "Mask.h"

#include <filesystem>
#include <memory>
#include <string>

class TextPainter {
public:
    // Throws std::runtime_error if the font cannot be read.
    explicit TextPainter(const std::filesystem::path& fontFile);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The text at `pixelSize`, as wide as its advance and as tall as the font's
    // ascent plus descent; the baseline lies at Baseline(pixelSize).
    Mask Render(const std::string& text, unsigned pixelSize) const;
    int Baseline(unsigned pixelSize) const;
    // Room between the top of the mask and the top of a capital letter.
    int CapGap(unsigned pixelSize) const;

private:
    struct Library;
    std::unique_ptr<Library> library;
};
