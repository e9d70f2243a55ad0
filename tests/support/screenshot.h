// Reading the GL frame buffer back in tests: pixels at known places and whole
// screenshots written as PNG files (through LodePNG) for a person to look at.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct vrPixel {
  uint8_t r, g, b, a;
};

// The pixel at (x, y) of the current read buffer, y counted from the bottom
// as GL counts it.
vrPixel vrReadPixel(int x, int y);
// Writes RGBA pixels, top row first, to a PNG file. Returns an empty text on
// success, else what failed.
std::string vrWritePNG(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h);
// Reads w x h pixels from (x, y) of the current read buffer and writes them,
// top row first, to a PNG file. Returns an empty text on success, else what
// failed.
std::string vrWriteScreenshot(const std::string& path, int x, int y, int w, int h);
