// Two-frame buttons, tick boxes, keyboard keys and the "Interface" icons.
#include <cmath>

#include "tools/datamaker/draw_kit.h"
#include "tools/datamaker/sprites.h"

namespace datamaker {
namespace {

// Frame 0 pressed, frame 1 normal.
SpriteSet Button(const std::string& name, Color colour) {
  SpriteSet s{name, {}};
  for (bool pressed : {true, false}) {
    Canvas c(384, 128);
    Pill(&c, 44, colour, pressed, 8);
    s.frames.push_back(Centred(std::move(c)));
  }
  return s;
}

// The platform pictures of the lobby's seat ticks and the store buttons.
void PlatformPicture(Canvas* c, const std::string& platform, float cx, float cy, float s) {
  if (platform == "android") {
    Color g = Rgb(0x3ddc84);
    c->Fill(Intersect(Circle(cx, cy - s * 0.05f, s * 0.55f), RoundRect(cx, cy - s * 0.35f, s, s * 0.3f, 0)), g);
    c->Fill(Segment({cx - s * 0.3f, cy - s * 0.55f}, {cx - s * 0.45f, cy - s * 0.8f}, s * 0.05f), g);
    c->Fill(Segment({cx + s * 0.3f, cy - s * 0.55f}, {cx + s * 0.45f, cy - s * 0.8f}, s * 0.05f), g);
    c->Fill(Circle(cx - s * 0.22f, cy - s * 0.3f, s * 0.07f), Rgb(0xffffff));
    c->Fill(Circle(cx + s * 0.22f, cy - s * 0.3f, s * 0.07f), Rgb(0xffffff));
    c->Fill(RoundRect(cx, cy + s * 0.3f, s * 0.55f, s * 0.35f, s * 0.12f), g);
    c->Fill(RoundRect(cx - s * 0.7f, cy + s * 0.2f, s * 0.1f, s * 0.3f, s * 0.1f), g);
    c->Fill(RoundRect(cx + s * 0.7f, cy + s * 0.2f, s * 0.1f, s * 0.3f, s * 0.1f), g);
  } else if (platform == "ios") {
    Shape body = RoundRect(cx, cy, s * 0.48f, s * 0.85f, s * 0.16f);
    c->Fill(body, Linear({0, cy - s}, Rgb(0x50505a), {0, cy + s}, Rgb(0x18181c)));
    c->Fill(RoundRect(cx, cy - s * 0.05f, s * 0.4f, s * 0.65f, s * 0.05f),
            Linear({cx - s, cy - s}, Rgb(0x8fd3ff), {cx + s, cy + s}, Rgb(0x2860c8)));
    c->Fill(Circle(cx, cy + s * 0.73f, s * 0.06f), Rgb(0xbbbbbb));
  } else if (platform == "windows") {
    Color b = Rgb(0x1e90e0);
    float g = s * 0.06f, q = s * 0.36f;
    for (int i = 0; i < 4; ++i) {
      float x = cx + ((i & 1) ? q + g : -q - g), y = cy + ((i >> 1) ? q + g : -q - g);
      c->Fill(RoundRect(x, y, q, q, s * 0.04f), Linear({0, y - q}, Mix(b, Rgb(0xffffff), 0.3f), {0, y + q}, b));
    }
  } else if (platform == "linux") {
    // A penguin.
    c->Fill(Ellipse(cx, cy + s * 0.1f, s * 0.55f, s * 0.8f), Rgb(0x202024));
    c->Fill(Ellipse(cx, cy + s * 0.25f, s * 0.38f, s * 0.55f), Rgb(0xf4f4f0));
    c->Fill(Circle(cx - s * 0.15f, cy - s * 0.42f, s * 0.09f), Rgb(0xffffff));
    c->Fill(Circle(cx + s * 0.15f, cy - s * 0.42f, s * 0.09f), Rgb(0xffffff));
    c->Fill(Circle(cx - s * 0.14f, cy - s * 0.41f, s * 0.04f), Rgb(0x000000));
    c->Fill(Circle(cx + s * 0.14f, cy - s * 0.41f, s * 0.04f), Rgb(0x000000));
    c->Fill(Polygon({{cx - s * 0.14f, cy - s * 0.28f}, {cx + s * 0.14f, cy - s * 0.28f}, {cx, cy - s * 0.12f}}),
            Rgb(0xf2a007));
    c->Fill(Ellipse(cx - s * 0.28f, cy + s * 0.88f, s * 0.22f, s * 0.1f), Rgb(0xf2a007));
    c->Fill(Ellipse(cx + s * 0.28f, cy + s * 0.88f, s * 0.22f, s * 0.1f), Rgb(0xf2a007));
  } else {  // osx: a laptop
    c->Fill(RoundRect(cx, cy - s * 0.15f, s * 0.75f, s * 0.5f, s * 0.06f), Rgb(0x3a3a40));
    c->Fill(RoundRect(cx, cy - s * 0.15f, s * 0.66f, s * 0.42f, s * 0.02f),
            Linear({cx - s, cy - s}, Rgb(0xb58cff), {cx + s, cy + s}, Rgb(0x3c5adc)));
    c->Fill(RoundRect(cx, cy + s * 0.45f, s * 0.95f, s * 0.08f, s * 0.06f), Rgb(0xb8bcc4));
  }
}

// A tick box: frame 0 ticked, frame 1 empty. With a platform, its picture.
SpriteSet TickBox(const std::string& name, const std::string& platform) {
  SpriteSet s{name, {}};
  for (bool ticked : {true, false}) {
    Canvas c(128, 128);
    Shape box = RoundRect(64, 64, 54, 54, 16);
    c.Shadow(box, 0, 3, 5, 0.45f);
    c.Fill(box, Linear({0, 10}, Rgb(0xffffff), {0, 118}, Rgb(0xd8dde6)));
    c.Fill(Ring(box, 1.2f), Rgb(0x5a6170));
    if (platform.empty()) {
      if (ticked) {
        Shape tick = Union(Segment({34, 66}, {56, 90}, 9), Segment({56, 90}, {96, 38}, 9));
        c.Shadow(tick, 0, 2, 3, 0.35f);
        c.Fill(tick, Linear({0, 38}, Rgb(0x4fd04f), {0, 96}, Rgb(0x178a27)));
      }
    } else {
      PlatformPicture(&c, platform, 64, 62, 40);
      if (ticked)
        TickBadge(&c);
      else
        c.Fill(box, Color{0.85f, 0.87f, 0.9f, 0.45f});  // greyed while not ready
    }
    s.frames.push_back(Centred(std::move(c)));
  }
  return s;
}

// A keyboard key: frame 0 normal, frame 1 pressed. The keyboard draws its
// keys at 2.4 with rows 240 units apart and hit boxes 160 high: a key is 96
// rows high (80 drawn), so that the rows stand apart. Its letter hangs from
// 40 units above the key's place and comes out low, so the key is drawn
// 8 rows lower than its hotspot. Keys are dark slate with a light rim: the
// letters (the game's white font) and the small corner symbols (light)
// read on them; a pressed key turns blue.
SpriteSet Key(const std::string& name, int width, const std::string& symbol) {
  SpriteSet s{name, {}};
  const int height = 96, drop = 8, inset = 8;
  for (bool pressed : {false, true}) {
    Canvas c(width, height);
    const float cx = width / 2.0f, cy = height / 2.0f + (pressed ? 1 : 0);
    const float hw = width / 2.0f - inset, hh = height / 2.0f - inset;
    Shape body = RoundRect(cx, cy, hw, hh, 14);
    c.Shadow(body, 0, pressed ? 1 : 3, 6, 0.6f);
    Color top = pressed ? Rgb(0x3f86e8) : Rgb(0x59616f);
    Color bottom = pressed ? Rgb(0x1f58b0) : Rgb(0x363c47);
    c.Fill(body, Linear({0, cy - hh}, top, {0, cy + hh}, bottom));
    c.Fill(Ring(RoundRect(cx, cy, hw - 1.5f, hh - 1.5f, 13), 1.0f), Color{1, 1, 1, pressed ? 0.35f : 0.28f});
    c.Fill(Ring(body, 0.8f), Rgb(0x14171d));
    if (!symbol.empty()) Symbol(&c, symbol, cx, cy - 1, 48, Rgb(0xf4f6fa));
    Frame f = Centred(std::move(c));
    f.hotY -= drop;
    s.frames.push_back(std::move(f));
  }
  return s;
}

Canvas InterfaceIcon(int n) {
  bool pressed = n == 11;
  Canvas c = Disc(128, n == 7 || n == 11 ? Rgb(0xd2382f) : Rgb(0x2f74c8), pressed);
  Color w = Rgb(0xffffff);
  float cx = 64, cy = pressed ? 66 : 64;
  switch (n) {
    case 0: c.Fill(Polygon({{50, 40}, {90, 64}, {50, 88}}), w); break;
    case 1: c.Fill(Union(RoundRect(52, 64, 7, 24, 2), RoundRect(76, 64, 7, 24, 2)), w); break;
    case 2: c.Fill(Polygon({{78, 40}, {38, 64}, {78, 88}}), w); break;
    case 3: c.Fill(Union(RoundRect(64, 64, 26, 7, 3), RoundRect(64, 64, 7, 26, 3)), w); break;
    case 4: c.Fill(Union(Segment({44, 44}, {84, 84}, 7), Segment({84, 44}, {44, 84}, 7)), w); break;
    case 5: Symbol(&c, "?", cx, cy, 64, w, Face::Bold); break;
    case 6: Symbol(&c, "i", cx, cy, 64, w, Face::Bold); break;
    case 8: Symbol(&c, "\u2699", cx, cy, 70, w); break;
    case 9: Symbol(&c, "\u266B", cx, cy, 64, w); break;
    case 10: c.Fill(Star(cx, cy, 32, 13, 5), w); break;
    default: {  // 7 and 11: back to the menu (a curved arrow)
      Shape arc = Subtract(Ring(Circle(cx + 4, cy + 4, 22), 6), RoundRect(cx - 16, cy - 20, 22, 20, 0));
      c.Fill(arc, w);
      c.Fill(Polygon({{cx - 30, cy - 18}, {cx - 4, cy - 36}, {cx - 4, cy}}), w);
    }
  }
  return c;
}
}  // namespace

std::vector<SpriteSet> ButtonSprites() {
  std::vector<SpriteSet> out = {
      Button("bouton_rouge", Rgb(0xc8322c)),  Button("bouton_bleu", Rgb(0x2d6fd0)),
      Button("bouton_vert", Rgb(0x2e9c45)),   Button("bouton_violet", Rgb(0x7b43b8)),
      TickBox("bouton_tick", ""),             TickBox("android_tick", "android"),
      TickBox("ios_tick", "ios"),             TickBox("linux_tick", "linux"),
      TickBox("windows_tick", "windows"),     TickBox("osx_tick", "osx"),
      // The wider keys' hit boxes are 320 units across (133 pixels at 2.4).
      Key("key", 128, ""),                    Key("large", 144, ""),
      Key("space", 560, ""),                  Key("shift", 144, "\u21E7"),
      Key("del", 144, "\u232B"),              Key("ok", 144, "\u21B5"),
  };
  SpriteSet ui{"Interface", {}};
  for (int n = 0; n < 12; ++n) ui.frames.push_back(Centred(InterfaceIcon(n)));
  out.push_back(std::move(ui));
  return out;
}

// Shared with the icons: the store buttons draw the same platform pictures.
void DrawPlatform(Canvas* c, const std::string& platform, float cx, float cy, float s) {
  PlatformPicture(c, platform, cx, cy, s);
}

}  // namespace datamaker
