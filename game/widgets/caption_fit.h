// Fitting a button's caption to the face of its button sprite. The caption
// first takes its family's look: the normal scale, or the narrow one when
// its one-line width passes the family's limit (VivarCaptionStyle). When
// that still runs past the face's usable width (long words, long
// languages), it is made smaller on one line, or broken onto two lines
// when that leaves the letters larger and the face is tall enough for
// both; its middle stays where the family's look puts it. Pure: the text
// is measured through VivarCaptionMeasure, so the rule runs without a
// screen. Labels beside check boxes follow the same rule within their room.
// Main thread only.
#pragma once
#include <cstdint>

#include "game/widgets/vivar_widgets.h"

// Lays the caption out in a text zone of the given width (0: no wrapping)
// and tells the widest line's width and the number of lines, in text units.
class VivarCaptionMeasure {
 public:
  virtual ~VivarCaptionMeasure() {}
  virtual void Measure(uint16_t zoneWidth, int32_t* width, int* lines) = 0;
};

// Share of the sprite frame that a caption may cover: the pill's straight
// part across (its rounded ends cut in), its inner height up and down, less
// room for a caption on two lines, whose descenders sit low (its middle
// stays where the family's look puts it).
enum { VivarCaptionFaceWidthPercent = 86, VivarCaptionFaceHeightPercent = 78 };
// Share of the font's line height that the letters' ink takes (the rest is
// room above and below the letters).
enum { VivarCaptionInkPercent = 75 };

struct VivarCaptionFit {
  float scale[2];
  float y;             // the caption's place in the button, below its centre
  uint16_t zoneWidth;  // 0: one line
  int32_t width;       // the widest line, text units
  int lines;
  bool narrow;         // the family's narrow scale was taken
  bool fitted;         // smaller than the family's look, or on two lines
};

// The usable face, in the button's units, of a sprite frame at the style's
// sprite scale.
void vivar_CaptionFace(const VivarCaptionStyle& style, int32_t frameWidth, int32_t frameHeight, float* width,
                       float* height);
// The fit of a caption: widthParam is the widget's "Width", frame the
// button sprite's frame size, fontHeight the caption font's line height and
// offset the family's caption place (captionOffset in the button's units).
// The measure is left at the chosen zone's layout. A style without a limit
// keeps its look whatever the text.
VivarCaptionFit vivar_FitCaption(const VivarCaptionStyle& style, int widthParam, int32_t frameWidth,
                                 int32_t frameHeight, int32_t fontHeight, float offset,
                                 VivarCaptionMeasure* measure);

// A label placed by its left end beside what it names (a check box):
// justified left, centred up and down, at scale on both axes, placed at y.
// It keeps its scale while its one line fits roomWidth; else it takes the
// larger of smaller on one line and two lines, its ink no wider than
// roomWidth nor taller than roomHeight (the room's units, the label's
// parent's), its middle where it was. The measure is left at the chosen
// zone's layout.
struct VivarLabelFit {
  float scale;
  float y;
  uint16_t zoneWidth;  // 0: one line
  int32_t width;       // the widest line, text units
  int lines;
  bool fitted;
};
VivarLabelFit vivar_FitLabel(float scale, float y, float roomWidth, float roomHeight, int32_t fontHeight,
                             int16_t interLine, VivarCaptionMeasure* measure);
