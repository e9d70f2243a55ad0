// Text layout: how a text item breaks its string into lines inside a text
// zone and where each letter goes. It reads the string with or without
// escapes (font switches, "\n", "\\"), measures words by the fonts' glyph
// widths, wraps before a word that would make the line wider than the zone,
// justifies each line and, at the end, the whole block. Lines break at
// blanks only; "_" is a blank that never breaks (drawn as a blank), which
// the texts put where a mark must stay with its word ("sec_: la donne",
// "\xab_mot_\xbb"). It also cuts a line to a width, for items of one line.
// It knows fonts only through zov_cGlyphSource, so it runs without a
// screen. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum { ZOV_TEXT_MAX_FONTS = 4 };
enum { ZOV_JUSTIFY_LEFT = 0, ZOV_JUSTIFY_RIGHT = 1, ZOV_JUSTIFY_CENTRE = 2, ZOV_JUSTIFY_NONE = 3 };

// What the layout needs of a font: the width of the glyph that draws a byte.
class zov_cGlyphSource {
 public:
  virtual ~zov_cGlyphSource() {}
  virtual int32_t GetGlyphWidth(uint8_t character) const = 0;
};

struct zov_TextLayoutSettings {
  const zov_cGlyphSource* fonts[ZOV_TEXT_MAX_FONTS];  // font 0 first; null past the count
  int fontCount;
  int startFont;          // the current font when the layout starts
  int32_t fontWidth;      // of font 0: the advance when not proportional
  int32_t fontHeight;
  int32_t spaceWidth;     // InterChar + font width / 2
  int16_t interChar, interLine;
  uint16_t zoneWidth;     // 0: no wrapping
  uint16_t zoneHeight;    // 0: one line
  int16_t justifyX;       // 0 left, 1 right, 2 centred
  int16_t justifyY;       // 3: no vertical adjustment
  bool proportional;
  bool escapes;
};

struct zov_PlacedLetter {
  int font;
  uint8_t character;
  float x, y;
};

struct zov_TextLayoutResult {
  std::vector<zov_PlacedLetter> letters;
  int32_t width;    // the widest line
  int16_t height;   // lines x (font height + InterLine) - font height
  int lines;
  int endFont;      // the current font after the last placed line
};

// Lays text (bytes up to its terminator) out; the result's letter vector is
// cleared first and its storage kept (so a caller may reuse it each time).
void zov_LayoutText(const char* text, const zov_TextLayoutSettings& settings, zov_TextLayoutResult* result);

// Default settings: no fonts, left and unadjusted, proportional, escapes on.
zov_TextLayoutSettings zov_DefaultLayoutSettings();

// The text an item of one line shows within width: the text itself when
// its first line (laid out as with settings, zone width 0) is no wider,
// else the longest start of that line that is, with blanks at its end
// dropped and ellipsis appended inside the width (the ellipsis alone when
// nothing fits beside it). The cut falls between characters, never inside
// an escape. True when the text was cut.
bool zov_CutTextToWidth(const char* text, const zov_TextLayoutSettings& settings, int32_t width, const char* ellipsis,
                        std::string* out);
