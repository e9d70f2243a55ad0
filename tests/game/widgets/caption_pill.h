// The rule a button's caption keeps, shared by the caption table test (every
// caption in the ten dictionaries, laid out without a display) and the
// every-screen display test (the captions' pixels as drawn): the caption's
// ink stays on its button's pill, which is the button sprite's frame less
// the margin the data maker leaves round the pill, at the sprite's scale.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>

#include "scene/text/text_layout.h"

namespace captionrule {

// Texels between a button frame's edge and its pill, on every side.
constexpr float kPillMargin = 8.0f;

// Half the pill's width and height, in the units of the sprite's parent
// (the button), for a frame of frameW x frameH at the sprite's scale.
struct PillHalf {
  float width, height;
};
inline PillHalf PillOf(int32_t frameW, int32_t frameH, float scaleX, float scaleY) {
  return {(static_cast<float>(frameW) / 2.0f - kPillMargin) * scaleX,
          (static_cast<float>(frameH) / 2.0f - kPillMargin) * scaleY};
}

// A box, in the button's units around its place or in a glyph's frame
// (texels from its top left).
struct Box {
  float left, top, right, bottom;
  bool Inside(const PillHalf& pill) const {
    return left >= -pill.width && right <= pill.width && top >= -pill.height && bottom <= pill.height;
  }
};

// The ink of one letter in its frame; none for a letter that draws nothing.
struct GlyphInk {
  bool any;
  Box box;
};

// The box a laid-out caption inks: its letters (each placed by its frame's
// top left, relative to the caption's place) with each letter's ink in its
// frame, scaled by (scaleX, scaleY) and placed at (0, y) in the button.
// A caption with no ink gives an empty box at its place.
inline Box InkOf(const zov_TextLayoutResult& layout, const std::function<GlyphInk(uint8_t)>& inkOf, float scaleX,
                 float scaleY, float y) {
  Box b = {0, 0, 0, 0};
  bool first = true;
  for (const zov_PlacedLetter& letter : layout.letters) {
    const GlyphInk ink = inkOf(letter.character);
    if (!ink.any) continue;
    const Box at = {letter.x + ink.box.left, letter.y + ink.box.top, letter.x + ink.box.right,
                    letter.y + ink.box.bottom};
    b = first ? at
              : Box{std::min(b.left, at.left), std::min(b.top, at.top), std::max(b.right, at.right),
                    std::max(b.bottom, at.bottom)};
    first = false;
  }
  return {b.left * scaleX, y + b.top * scaleY, b.right * scaleX, y + b.bottom * scaleY};
}

}  // namespace captionrule
