/*
 * Builds coverage masks and derives new ones from them by padding, blurring and growing, and
 * paints an anti-aliased rounded rectangle from a distance formula. The derivations leave their
 * input alone and return a fresh mask. They read through At, which answers 0 beyond the edges, so
 * their windows may hang over the border, and write through Ref, which needs a position inside the
 * mask. Blurring and growing keep the mask's size, so room for a glow or an outline has to be
 * added with Padded first.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

float Clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

Mask::Mask(int width, int height)
    : width(width), height(height), coverage(static_cast<std::size_t>(width * height), 0.f) {}

float Mask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0.f;
    }
    return coverage[static_cast<std::size_t>(y * width + x)];
}

// No bounds check: x equal to width would land on the first pixel of the next row.
float& Mask::Ref(int x, int y) { return coverage[static_cast<std::size_t>(y * width + x)]; }

Mask Padded(const Mask& mask, int border) {
    Mask padded(mask.width + 2 * border, mask.height + 2 * border);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            padded.Ref(x + border, y + border) = mask.At(x, y);
        }
    }
    return padded;
}

namespace {

// One horizontal or vertical box pass, as a running sum along each line.
Mask BoxPass(const Mask& mask, int radius, bool horizontal) {
    Mask out(mask.width, mask.height);
    const int lines = horizontal ? mask.height : mask.width;
    const int length = horizontal ? mask.width : mask.height;
    const auto sample = [&](int line, int i) { return horizontal ? mask.At(i, line) : mask.At(line, i); };
    // The divisor stays the full window even where part of it hangs outside, so edges fade: with
    // radius 1, the end pixel of a fully covered row gets 2/3.
    const float scale = 1.f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        float sum = 0.f;
        for (int i = -radius; i <= radius; ++i) {
            sum += sample(line, i);
        }
        for (int i = 0; i < length; ++i) {
            (horizontal ? out.Ref(i, line) : out.Ref(line, i)) = sum * scale;
            // Slides the window one step. With radius 1 and i = 0 the sum holds samples -1 to 1;
            // adding sample 2 and dropping -1 leaves 0 to 2 for the next pixel.
            sum += sample(line, i + radius + 1) - sample(line, i - radius);
        }
    }
    return out;
}

}  // namespace

Mask Blurred(const Mask& mask, int radius) {
    Mask out = mask;
    const int passes = 3;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass spreads coverage by radius, so three reach 3 * radius pixels; a narrower
        // border cuts the glow off.
        out = BoxPass(BoxPass(out, radius, true), radius, false);
    }
    return out;
}

Mask Grown(const Mask& mask, int radius) {
    // The brush's coverage at each offset, worked out once.
    const int side = 2 * radius + 1;
    Mask brush(side, side);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // With radius 2, offset (1, 1) gets 1, (2, 0) gets 0.5 and (2, 2) gets 0, which rounds
            // the brush.
            brush.Ref(dx + radius, dy + radius) = Clamp01(static_cast<float>(radius) + 0.5f - std::hypot(dx, dy));
        }
    }
    Mask out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.f;
            // Full coverage cannot be beaten, so the remaining brush rows are skipped.
            for (int dy = -radius; dy <= radius && best < 1.f; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    best = std::max(best, mask.At(x + dx, y + dy) * brush.At(dx + radius, dy + radius));
                }
            }
            out.Ref(x, y) = best;
        }
    }
    return out;
}

Mask RoundedRect(int width, int height, float cornerRadius) {
    Mask mask(width, height);
    const float halfWidth = static_cast<float>(width) * 0.5f;
    const float halfHeight = static_cast<float>(height) * 0.5f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Signed distance to the rounded rectangle, negative inside.
            const float qx = std::fabs(static_cast<float>(x) + 0.5f - halfWidth) - (halfWidth - cornerRadius);
            const float qy = std::fabs(static_cast<float>(y) + 0.5f - halfHeight) - (halfHeight - cornerRadius);
            const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
            const float inside = std::min(std::max(qx, qy), 0.f);
            // Half coverage falls where the edge crosses a pixel's centre. For a 10 by 10 square
            // with corner radius 2, pixel (0, 5) lies 0.5 inside and gets 1, while corner pixel
            // (0, 0) lies about 0.12 outside and gets about 0.38.
            mask.Ref(x, y) = Clamp01(0.5f - (outside + inside - cornerRadius));
        }
    }
    return mask;
}
