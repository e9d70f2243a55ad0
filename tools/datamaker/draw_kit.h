// Small drawing pieces the sprites share: glossy discs and pills, symbols.
#pragma once
#include <string>

#include "tools/datamaker/canvas.h"
#include "tools/datamaker/glyphs.h"

namespace datamaker {

// A glossy round button face filling a square canvas of the given size.
Canvas Disc(int size, Color colour, bool pressed = false);
// A glossy rounded rectangle filling the canvas (buttons, keys, tiles).
void Pill(Canvas* c, float radius, Color colour, bool pressed, float inset = 6, float bottomShade = 0.62f);
// A symbol glyph (DejaVu Sans) centred at (cx, cy).
void Symbol(Canvas* c, const std::string& utf8, float cx, float cy, int size, Color colour,
            Face face = Face::Sans);
// An arrow pointing up, centred, of the given length and width.
Shape ArrowUp(float cx, float cy, float length, float width);
// The same arrow pointing down.
Shape ArrowDown(float cx, float cy, float length, float width);
// A house outline (home buttons).
Shape House(float cx, float cy, float size);
// The same canvas with a white check badge in its lower right corner.
void TickBadge(Canvas* c);

}  // namespace datamaker

namespace datamaker {
// The platform pictures (android, ios, windows, linux, osx) centred at
// (cx, cy), about 2 s across.
void DrawPlatform(Canvas* c, const std::string& platform, float cx, float cy, float s);
}  // namespace datamaker
