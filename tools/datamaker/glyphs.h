// Text drawn with FreeType from the system's DejaVu fonts: the bitmap
// fonts' glyphs and the lettering on cards and sprites.
#pragma once
#include <string>
#include <vector>

#include "tools/datamaker/canvas.h"

namespace datamaker {

enum class Face { Sans, Bold, CondensedBold };

// The folder of the DejaVu fonts (fonts-dejavu-core); "" when absent.
std::string FontFolder();
// False with a message when FreeType or a face cannot be opened.
bool GlyphsInit(std::string* error);
void GlyphsDone();

struct LineMetrics {
  int ascent = 0, descent = 0, height = 0;  // pixels, descent positive
};
LineMetrics Metrics(Face face, int pixels);
// Whether the face has a glyph for the code point.
bool HasGlyph(Face face, int pixels, char32_t code);
// Advance width of a text in pixels.
float TextWidth(Face face, int pixels, const std::u32string& text);

enum Anchor { kLeft = 0, kCentre = 1, kRight = 2 };
// Draws a text with its baseline at y; x is its left edge, centre or
// right edge as anchored. Returns the advance.
float DrawText(Canvas* canvas, Face face, int pixels, const std::u32string& text, float x, float y, Color color,
               Anchor anchor = kLeft);
// The same, centred on (cx, cy) as a block (cap height centred).
void DrawTextCentred(Canvas* canvas, Face face, int pixels, const std::u32string& text, float cx, float cy,
                     Color color);
// The same with a dark outline of the given width around the letters.
void DrawTextOutlined(Canvas* canvas, Face face, int pixels, const std::u32string& text, float cx, float cy,
                      Color color, Color outline, int width);

// A UTF-8 text as code points (invalid bytes taken as Latin-1).
std::u32string Utf32(const std::string& utf8);

}  // namespace datamaker
