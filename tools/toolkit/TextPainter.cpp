/*
 * Walks the text twice over one FreeType face: once to add up the advances, which fixes the mask's
 * width, and once to copy glyph coverage into a mask of that size. The face's pixel size and its
 * glyph slot are shared state that even the const methods change, so measuring and drawing start
 * by setting the size again. A slot's contents last only until the next glyph is loaded.
 */
#include "TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

struct TextPainter::Library {
    FT_Library freetype = nullptr;
    FT_Face face = nullptr;

    // The face goes first, because FT_Done_FreeType also discards the faces that belong to it. The
    // null checks cover a TextPainter constructor that threw before both handles were set.
    ~Library() {
        if (face) {
            FT_Done_Face(face);
        }
        if (freetype) {
            FT_Done_FreeType(freetype);
        }
    }
};

namespace {

// Enough of UTF-8 for our labels: one to four byte sequences, no validation
// beyond skipping stray continuation bytes.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one.
        // Such a byte, or a sequence cut short by the end of the text, is skipped one byte at a
        // time.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) |
        // 0x29 gives 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        points.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// Rounds FreeType's 26.6 fixed point, 64 units to a pixel: 100 becomes 132 >> 6 = 2.
int ToPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

}  // namespace

TextPainter::TextPainter(const std::filesystem::path& fontFile) : library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library->freetype) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    if (FT_New_Face(library->freetype, fontFile.string().c_str(), 0, &library->face) != 0) {
        throw std::runtime_error("cannot read font " + fontFile.string());
    }
}

TextPainter::~TextPainter() = default;

int TextPainter::Baseline(unsigned pixelSize) const {
    FT_Set_Pixel_Sizes(library->face, 0, pixelSize);
    return ToPixels(library->face->size->metrics.ascender);
}

int TextPainter::CapGap(unsigned pixelSize) const {
    // Also sets the pixel size that loading the 'H' relies on.
    const int baseline = Baseline(pixelSize);
    if (FT_Load_Char(library->face, 'H', FT_LOAD_DEFAULT) != 0) {
        return 0;
    }
    return baseline - ToPixels(library->face->glyph->metrics.horiBearingY);
}

Mask TextPainter::Render(const std::string& text, unsigned pixelSize) const {
    FT_Face face = library->face;
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    const std::vector<char32_t> points = DecodeUtf8(text);

    // First pass measures the advance, second pass draws the glyphs.
    const auto walk = [&](auto&& place) {
        int pen = 0;
        FT_UInt previous = 0;
        for (char32_t point : points) {
            const FT_UInt glyph = FT_Get_Char_Index(face, point);
            if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face)) {
                FT_Vector kerning;
                FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning);
                pen += ToPixels(kerning.x);
            }
            // A glyph that fails to load draws nothing and adds no advance, in both passes alike.
            if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) == 0) {
                place(pen, face->glyph);
                pen += ToPixels(face->glyph->advance.x);
            }
            previous = glyph;
        }
        return pen;
    };
    const int width = walk([](int, FT_GlyphSlot) {});
    const int ascent = ToPixels(face->size->metrics.ascender);
    // The descender is negative below the baseline, so subtracting it adds height.
    const int height = ascent - ToPixels(face->size->metrics.descender);
    Mask mask(width, height);
    walk([&](int pen, FT_GlyphSlot slot) {
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = pen + slot->bitmap_left + static_cast<int>(column);
                const int y = ascent - slot->bitmap_top + static_cast<int>(row);
                // Glyphs can overhang their advance, so pixels outside the mask are dropped.
                if (x < 0 || y < 0 || x >= width || y >= height) {
                    continue;
                }
                const std::uint8_t value = bitmap.buffer[static_cast<int>(row) * bitmap.pitch + static_cast<int>(column)];
                float& cell = mask.Ref(x, y);
                // Where neighbouring glyphs overlap, the stronger coverage wins.
                cell = std::max(cell, static_cast<float>(value) / 255.f);
            }
        }
    });
    return mask;
}
