// Frame sets as the game loads them: one picture page holding every frame
// and a parameter file "<name>.tex" describing them. The description's root
// "FrameSet" carries "NbGfxFile" (1), "NbSprites" (the frame count),
// "Filter" and "Intensity"; a child "GfxFile" names the page picture in its
// field "GfxFile"; a leaf "Sprite" holds one 24-byte entry per frame, in
// frame order, little-endian: page (u32), x (u32), y (u32), width (u16),
// height (u16), hotspot x (u16), hotspot y (u16), 4 bytes 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datamaker/canvas.h"

namespace datamaker {

enum { kFrameEntrySize = 24, kMaxPageSize = 2048, kFramePadding = 2 };

struct Frame {
  Canvas picture;
  int hotX = 0, hotY = 0;  // the point drawn at the item's position
};

// A frame whose hotspot is its centre.
Frame Centred(Canvas picture);

struct Placed {
  int x = 0, y = 0, width = 0, height = 0, hotX = 0, hotY = 0;
};

// Places the frames on the smallest square-ish power-of-two page that holds
// them (rows of frames, kFramePadding apart). False when they do not fit
// a kMaxPageSize page.
bool PackFrames(const std::vector<Frame>& frames, int* pageWidth, int* pageHeight, std::vector<Placed>* placed);

// The description's bytes for frames placed on a page picture named so.
bool FrameSetDescription(const std::string& pictureName, const std::vector<Placed>& placed,
                         std::vector<uint8_t>* out, std::string* error);

// Writes <folder>/<name>.png and <folder>/<name>.tex. The page is returned
// when asked for (the contact sheet draws from it).
bool WriteFrameSet(const std::string& folder, const std::string& name, const std::vector<Frame>& frames,
                   std::string* error);

// An 8-bit RGBA PNG of a canvas.
bool WritePng(const std::string& path, const Canvas& canvas, std::string* error);
// Raw bytes to a file (through a temporary name and a rename).
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace datamaker
