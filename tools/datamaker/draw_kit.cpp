// Shared sprite pieces.
#include "tools/datamaker/draw_kit.h"

#include <cmath>

namespace datamaker {

// Draws the sprites' shared pieces in layers, from the shadow through the body and rims to the
// gloss, so the order of the calls decides what lies on top. Some functions paint straight onto a
// canvas, while the arrows and the house only return a Shape for the caller to fill. Measures
// follow from the size passed in, with y growing downwards. Pressed buttons sit lower, are darker
// and lose their gloss.
Canvas Disc(int size, Color colour, bool pressed) {
  Canvas c(size, size);
  // The margin of 6 leaves room for the shadow and the pressed shift: at size 64 the radius is 26,
  // and a pressed disc ends at 34 + 26 = 60.
  float r = size / 2.0f - 6, cx = size / 2.0f, cy = size / 2.0f + (pressed ? 2 : 0);
  c.Shadow(Circle(cx, cy, r), 0, pressed ? 1 : 4, 6, 0.45f);
  Color top = pressed ? Shade(colour, 0.8f) : Mix(colour, Rgb(0xffffff), 0.3f);
  Color bottom = pressed ? Shade(colour, 0.55f) : Shade(colour, 0.7f);
  c.Fill(Circle(cx, cy, r), Linear({0, cy - r}, top, {0, cy + r}, bottom));
  c.Fill(Ring(Circle(cx, cy, r - 1), 1.2f), Color{1, 1, 1, 0.45f});
  if (!pressed)
    c.Fill(Ellipse(cx, cy - r * 0.45f, r * 0.7f, r * 0.4f), Linear({0, cy - r}, Color{1, 1, 1, 0.45f}, {0, cy},
                                                                     Color{1, 1, 1, 0}));
  return c;
}

void Pill(Canvas* c, float radius, Color colour, bool pressed, float inset, float bottomShade) {
  float w = c->Width(), h = c->Height();
  // Raised, the body sits 1 above the middle, so a press moves it 3 pixels in all.
  float cx = w / 2, cy = h / 2 + (pressed ? 2 : -1);
  float hw = w / 2 - inset, hh = h / 2 - inset;
  Shape body = RoundRect(cx, cy, hw, hh, radius);
  c->Shadow(body, 0, pressed ? 1 : 4, inset, 0.5f);
  Color top = pressed ? Shade(colour, 0.75f) : Mix(colour, Rgb(0xffffff), 0.25f);
  Color bottom = pressed ? Shade(colour, bottomShade - 0.07f) : Shade(colour, bottomShade);
  c->Fill(body, Linear({0, cy - hh}, top, {0, cy + hh}, bottom));
  c->Fill(Ring(RoundRect(cx, cy, hw - 1, hh - 1, radius), 1.2f), Color{1, 1, 1, pressed ? 0.15f : 0.5f});
  // Drawn after the white rim and on the body's own edge, so the dark outline stays visible.
  c->Fill(Ring(body, 0.8f), Shade(colour, 0.35f));
  if (!pressed) {
    Shape gloss = RoundRect(cx, cy - hh * 0.45f, hw - radius * 0.4f, hh * 0.42f, radius * 0.7f);
    c->Fill(gloss, Linear({0, cy - hh}, Color{1, 1, 1, 0.5f}, {0, cy}, Color{1, 1, 1, 0.05f}));
  }
}

void Symbol(Canvas* c, const std::string& utf8, float cx, float cy, int size, Color colour, Face face) {
  DrawTextCentred(c, face, size, Utf32(utf8), cx, cy, colour);
}

Shape ArrowUp(float cx, float cy, float length, float width) {
  // The head takes 45% of the length, and the shaft is 36% of the width: 18 pixels on either side
  // of the centre for a width of 100.
  float top = cy - length / 2, bottom = cy + length / 2, head = length * 0.45f;
  return Polygon({{cx, top},
                  {cx + width / 2, top + head},
                  {cx + width * 0.18f, top + head},
                  {cx + width * 0.18f, bottom},
                  {cx - width * 0.18f, bottom},
                  {cx - width * 0.18f, top + head},
                  {cx - width / 2, top + head}});
}

Shape ArrowDown(float cx, float cy, float length, float width) {
  // The mirror swaps the upper and lower bounds too. The lambda keeps its own copy of this shape,
  // because the result outlives the call.
  Shape up = ArrowUp(cx, cy, length, width);
  // Mirrored about the centre's row.
  return Shape{[up, cy](float x, float y) { return up(x, 2 * cy - y); }, up.x0, 2 * cy - up.y1, up.x1, 2 * cy - up.y0};
}

Shape House(float cx, float cy, float s) {
  Shape roof = Polygon({{cx, cy - s}, {cx + s, cy - s * 0.05f}, {cx - s, cy - s * 0.05f}});
  // The walls start at cy - 0.1 s, above the roof's lower edge at cy - 0.05 s, so the two overlap
  // and leave no gap.
  Shape walls = RoundRect(cx, cy + s * 0.45f, s * 0.7f, s * 0.55f, 2);
  // Reaches to cy + 1.01 s, just past the walls' foot at cy + s, so the doorway is open at the
  // bottom.
  Shape door = RoundRect(cx, cy + s * 0.65f, s * 0.2f, s * 0.36f, 2);
  return Subtract(Union(roof, walls), door);
}

void TickBadge(Canvas* c) {
  float r = c->Width() * 0.2f, cx = c->Width() - r - 4, cy = c->Height() - r - 4;
  c->Shadow(Circle(cx, cy, r), 0, 2, 3, 0.4f);
  c->Fill(Circle(cx, cy, r), Linear({0, cy - r}, Rgb(0x5fd35f), {0, cy + r}, Rgb(0x1f8f2f)));
  c->Fill(Ring(Circle(cx, cy, r), 1.2f), Rgb(0xffffff));
  // Both strokes share the tick's lowest point, which joins them.
  Shape tick = Union(Segment({cx - r * 0.45f, cy}, {cx - r * 0.1f, cy + r * 0.38f}, r * 0.13f),
                     Segment({cx - r * 0.1f, cy + r * 0.38f}, {cx + r * 0.5f, cy - r * 0.35f}, r * 0.13f));
  c->Fill(tick, Rgb(0xffffff));
}

}  // namespace datamaker
