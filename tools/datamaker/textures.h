// The splash picture shown at start-up before anything else: "loader.bmp"
// (24-bit, bottom-up rows) and "loader.tga" (32-bit, uncompressed). The
// picture is 1024 x 1024; the splash is drawn over its left three
// quarters (768 x 1024, the window's shape), the rest holds the backdrop.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datamaker/canvas.h"

namespace datamaker {

Canvas DrawSplash();
std::vector<uint8_t> BmpBytes(const Canvas& c);  // 24-bit, alpha dropped
std::vector<uint8_t> TgaBytes(const Canvas& c);  // 32-bit BGRA, bottom-up
bool WriteTextures(const std::string& folder, const Canvas& splash, std::string* error);

}  // namespace datamaker
