#pragma once

// A coverage mask: how much of each pixel a shape (text, a rounded panel) covers,
// from 0 to 1. Masks are painted once and then stamped onto pictures in colour.

#include <vector>

struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;  // row by row

    Mask() = default;
    Mask(int width, int height);

    float At(int x, int y) const;  // 0 outside the mask
    float& Ref(int x, int y);
};

// A value held to the 0..1 a coverage spans.
float Clamp01(float v);

// The same mask with `border` empty pixels on every side, room for a glow or an outline.
Mask Padded(const Mask& mask, int border);
// Box blur of the given radius, three passes, close to a Gaussian glow.
Mask Blurred(const Mask& mask, int radius);
// Grown by `radius` pixels in every direction (a round brush), for outlines.
Mask Grown(const Mask& mask, int radius);
// A filled rectangle with rounded corners, anti-aliased.
Mask RoundedRect(int width, int height, float cornerRadius);
