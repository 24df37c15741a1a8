#pragma once

#include <string>

// The first bytes of picture files, claiming a size: enough for a reader of
// headers, far too little to decode. A picture of gigabytes in a few bytes.

// A PNG signature, an IHDR chunk (8-bit RGBA) and IEND, each with its CRC, and no pixels.
std::string PngHeader(unsigned int width, unsigned int height);
