// Single-frame icons: the menus' round buttons, store buttons, game tools,
// markers and panels.
#include <cmath>

#include "tools/datamaker/draw_kit.h"
#include "tools/datamaker/sprites.h"

namespace datamaker {
namespace {
const Color kWhite = Rgb(0xffffff);

SpriteSet One(const std::string& name, Canvas c) { return SpriteSet{name, {Centred(std::move(c))}}; }

Canvas RefreshArrows(Color colour) {
  Canvas c = Disc(160, colour);
  for (int half = 0; half < 2; ++half) {
    float a0 = half * static_cast<float>(M_PI);
    // An arc of just under half a turn, ending in an arrow head.
    Shape arc = Intersect(Ring(Circle(80, 80, 36), 7),
                          half ? RoundRect(80, 106, 60, 26, 0) : RoundRect(80, 54, 60, 26, 0));
    c.Fill(arc, kWhite);
    float hx = 80 + 36 * std::cos(a0), hy = 80 + 36 * std::sin(a0);
    float dir = half ? -1.0f : 1.0f;
    c.Fill(Polygon({{hx - 16, hy - 2 * dir}, {hx + 16, hy - 2 * dir}, {hx, hy + 18 * dir}}), kWhite);
  }
  return c;
}

Canvas Loupe() {
  Canvas c = Disc(160, Rgb(0x2f74c8));
  c.Fill(Segment({92, 92}, {118, 118}, 9), kWhite);
  c.Fill(Circle(70, 70, 26), Color{0.8f, 0.92f, 1.0f, 0.5f});
  c.Fill(Ring(Circle(70, 70, 28), 6), kWhite);
  return c;
}

Canvas Save() {
  Canvas c = Disc(160, Rgb(0x3c8c5a));
  Shape disk = Polygon({{46, 42}, {104, 42}, {116, 54}, {116, 118}, {46, 118}});
  c.Fill(disk, kWhite);
  c.Fill(RoundRect(80, 58, 22, 13, 2), Rgb(0x3c8c5a));
  c.Fill(RoundRect(80, 98, 26, 16, 3), Rgb(0x9cc8ac));
  return c;
}

Canvas Finger() {
  // A pointer arrow: the game shows it over the card to play.
  Canvas c(128, 160);
  Shape arrow = Polygon({{30, 12}, {104, 86}, {70, 90}, {92, 136}, {74, 146}, {52, 100}, {30, 124}});
  c.Shadow(arrow, 3, 6, 6, 0.5f);
  c.Fill(arrow, Linear({0, 10}, Rgb(0xffffff), {0, 146}, Rgb(0xdfe4ea)));
  c.Fill(Ring(arrow, 2.2f), Rgb(0x1a1a22));
  return c;
}

Canvas Fleche() {
  Canvas c(128, 192);
  Shape arrow = Polygon({{64, 184}, {120, 112}, {86, 112}, {86, 10}, {42, 10}, {42, 112}, {8, 112}});
  c.Shadow(arrow, 0, 5, 6, 0.45f);
  c.Fill(arrow, Linear({0, 10}, Rgb(0xffc13a), {0, 184}, Rgb(0xe5570f)));
  c.Fill(Ring(arrow, 2.2f), Rgb(0x7a2a05));
  return c;
}

Canvas Triangle() {
  Canvas c(128, 112);
  Shape t = Polygon({{64, 8}, {120, 104}, {8, 104}});
  c.Shadow(t, 0, 3, 4, 0.4f);
  c.Fill(t, Linear({0, 8}, Rgb(0xffe27a), {0, 104}, Rgb(0xd18a0a)));
  c.Fill(Ring(t, 2), Rgb(0x6e4300));
  return c;
}

Canvas BigStar() {
  Canvas c(256, 256);
  Shape s = Star(128, 134, 118, 50, 5);
  c.Shadow(s, 0, 5, 8, 0.45f);
  c.Fill(s, Radial({110, 100}, 150, Rgb(0xfff3a8), Rgb(0xe39b0c)));
  c.Fill(Ring(s, 2.5f), Rgb(0x8a5600));
  return c;
}

Canvas Warning() {
  Canvas c(256, 232);
  Shape t = Polygon({{128, 10}, {246, 218}, {10, 218}});
  c.Shadow(t, 0, 5, 8, 0.5f);
  c.Fill(t, Linear({0, 10}, Rgb(0xffd54a), {0, 218}, Rgb(0xf29a0c)));
  c.Fill(Ring(t, 6), Rgb(0x3a2a10));
  c.Fill(RoundRect(128, 110, 13, 50, 10), Rgb(0x2a1e0a));
  c.Fill(Circle(128, 186, 14), Rgb(0x2a1e0a));
  return c;
}

// The typing field behind a typed line. The chat screen stretches it to
// 8.8 x 1 across the window (340 wide: 2,992 units, inside the 3,072 of
// the window, its ends showing); the lobby draws it at 1 x 1, 100 units
// high, so that it stays clear of the list's second table button 344
// units above it (that button reaches 280 units below its middle). The
// field holds one line of text at 1.6: dark, as the keyboard's keys, so
// that the typed letters (the game's white font) read on it.
Canvas TextBox() {
  Canvas c(352, 128);
  Shape box = RoundRect(176, 64, 170, 50, 6);
  c.Shadow(box, 0, 3, 5, 0.35f);
  c.Fill(box, Linear({0, 14}, Rgb(0x222730, 0.92f), {0, 114}, Rgb(0x343b47, 0.92f)));
  c.Fill(Ring(box, 1.5f), Rgb(0x9aa3b2));
  return c;
}

Canvas Band() {
  // The ornamental band above and below the friends' text.
  Canvas c(768, 96);
  Color gold = Rgb(0xe0ad3a);
  // A gold line fading out towards both ends.
  c.Fill(RoundRect(384, 48, 360, 4, 3), [gold](float x, float) {
    Color g = gold;
    g.a = 1.0f - std::fabs(x - 384) / 370;
    return g;
  });
  c.Fill(RoundRect(384, 60, 300, 2, 2), Color{1, 0.85f, 0.4f, 0.6f});
  Shape diamond = Polygon({{384, 12}, {420, 48}, {384, 84}, {348, 48}});
  c.Fill(diamond, Radial({378, 38}, 50, Rgb(0xfff0b0), gold));
  c.Fill(Ring(diamond, 1.5f), Rgb(0x7a5200));
  for (float dx : {-1.0f, 1.0f}) {
    c.Fill(Circle(384 + dx * 60, 48, 9), gold);
    c.Fill(Circle(384 + dx * 96, 48, 6), gold);
  }
  return c;
}

Canvas NumberButton(int n) {
  Canvas c = Disc(128, Rgb(0x7b43b8));
  Symbol(&c, std::to_string(n), 64, 64, 64, kWhite, Face::Bold);
  return c;
}

Canvas Globe() {
  Canvas c = Disc(160, Rgb(0x9aa0a8));
  Shape globe = Circle(80, 80, 46);
  c.Fill(globe, Radial({70, 66}, 60, Rgb(0xffffff), Rgb(0xd0d4da)));
  c.Fill(Ring(globe, 1.5f), Rgb(0x555a62));
  c.Fill(Ring(Ellipse(80, 80, 20, 46), 1.2f), Rgb(0x8a9098));
  c.Fill(RoundRect(80, 80, 46, 1, 0), Rgb(0x8a9098));
  Symbol(&c, "W", 80, 82, 52, Rgb(0x202428), Face::Bold);
  return c;
}

Canvas NewBadge() {
  Canvas c(192, 192);
  Shape burst = Star(96, 96, 90, 70, 16);
  c.Shadow(burst, 0, 4, 6, 0.45f);
  c.Fill(burst, Radial({84, 80}, 100, Rgb(0xff6a5a), Rgb(0xc0141c)));
  c.Fill(Ring(burst, 1.5f), Rgb(0x6a0008));
  // An exclamation mark rather than a word: the one picture serves every
  // language.
  DrawTextOutlined(&c, Face::Bold, 96, Utf32("!"), 96, 96, kWhite, Rgb(0x6a0008), 3);
  return c;
}

Canvas Thumb() {
  Canvas c = Disc(160, Rgb(0x2f74c8));
  c.Fill(RoundRect(86, 96, 28, 26, 8), kWhite);
  c.Fill(Segment({72, 76}, {78, 40}, 10), kWhite);
  c.Fill(RoundRect(50, 96, 9, 26, 3), kWhite);
  for (int i = 0; i < 3; ++i) c.Fill(RoundRect(92, 82 + i * 14.0f, 22, 0.8f, 0), Rgb(0x2f74c8));
  return c;
}

Canvas Forum() {
  Canvas c = Disc(160, Rgb(0xe08a1e));
  Shape b1 = Union(RoundRect(70, 66, 36, 24, 12), Polygon({{50, 84}, {64, 84}, {46, 104}}));
  Shape b2 = Union(RoundRect(96, 96, 32, 20, 10), Polygon({{116, 110}, {104, 110}, {122, 126}}));
  c.Fill(b2, Rgb(0xffe6c2));
  c.Fill(b1, kWhite);
  for (int i = 0; i < 3; ++i) c.Fill(Circle(56 + i * 14.0f, 66, 4), Rgb(0xe08a1e));
  return c;
}

Canvas Donate() {
  Canvas c = Disc(160, Rgb(0xe6a817));
  Shape coin = Circle(80, 80, 44);
  c.Fill(coin, Radial({70, 66}, 60, Rgb(0xfff0a8), Rgb(0xe0a010)));
  c.Fill(Ring(coin, 2), Rgb(0x8a5a00));
  Symbol(&c, "\u2665", 80, 80, 56, Rgb(0xd0202a));
  return c;
}

Canvas Store(const std::string& platform) {
  Canvas c = Disc(160, Rgb(0xf2f2f4));
  DrawPlatform(&c, platform, 80, 80, 40);
  return c;
}

// The panel behind the on-screen keyboard, drawn at (10, 6): a dark,
// see-through rounded board a little larger than the keys' 3100 x 910 units.
Canvas KeyboardPanel() {
  Canvas c(320, 160);
  c.Fill(RoundRect(160, 80, 158, 78, 10), Color{0.05f, 0.06f, 0.09f, 0.6f});
  return c;
}

// The leader's (and the dealer's) marker, drawn at half size beside a seat:
// a fan of three cards on an amber disc, large and bold enough to read as
// cards at about 100 units, small enough to clear the corner of the seat's
// trick card.
Canvas CardStack() {
  Canvas c = Disc(208, Rgb(0xe08a1e));
  for (int i = 0; i < 3; ++i) {
    float a = (i - 1) * 0.38f;
    Canvas card(92, 132);
    Shape body = RoundRect(46, 66, 36, 56, 8);
    card.Shadow(body, 2, 3, 4, 0.4f);
    card.Fill(body, Linear({0, 10}, Rgb(0xffffff), {0, 122}, Rgb(0xe8e3d6)));
    card.Fill(Ring(body, 2.5f), Rgb(0x3a2a18));
    card.Fill(RoundRect(46, 66, 20, 36, 4), i == 1 ? Rgb(0xb0182c) : Rgb(0x22358f));
    c.DrawTransformed(card, 104 + (i - 1) * 28.0f, 112, 1.0f, a);
  }
  return c;
}

Canvas Sort() {
  Canvas c = Disc(160, Rgb(0x2e9c45));
  c.Fill(ArrowUp(60, 78, 74, 42), kWhite);
  Canvas down(160, 160);
  down.Fill(ArrowUp(80, 80, 74, 42), kWhite);
  c.DrawTransformed(down, 100, 82, 1.0f, static_cast<float>(M_PI));
  return c;
}

// The lobby list's page buttons: a white arrow, up or down, on a blue disc
// the size of the chat button beside them (the lobby draws both at one
// scale), large enough to find and to press.
Canvas PageButton(bool up) {
  Canvas c = Disc(160, Rgb(0x2f74c8));
  Shape arrow = up ? ArrowUp(80, 79, 82, 72) : ArrowDown(80, 81, 82, 72);
  c.Shadow(arrow, 0, 2, 3, 0.35f);
  c.Fill(arrow, kWhite);
  return c;
}

Canvas Reset() {
  Canvas c = Disc(160, Rgb(0xc8322c));
  Shape arc = Subtract(Ring(Circle(80, 84, 34), 7), Polygon({{80, 84}, {40, 30}, {80, 30}}));
  c.Fill(arc, kWhite);
  c.Fill(Polygon({{70, 32}, {96, 52}, {66, 64}}), kWhite);
  return c;
}
}  // namespace

std::vector<SpriteSet> IconSprites() {
  std::vector<SpriteSet> out;
  out.push_back(One("black", KeyboardPanel()));
  out.push_back(One("warning", Warning()));
  out.push_back(One("textbox", TextBox()));
  out.push_back(One("recycle", Band()));
  {
    Canvas up = Disc(160, Rgb(0x2f74c8));
    up.Fill(ArrowUp(80, 78, 80, 64), kWhite);
    out.push_back(One("up", std::move(up)));
  }
  out.push_back(One("fleche", Fleche()));
  {
    Canvas home = Disc(160, Rgb(0x2f74c8));
    home.Fill(House(80, 80, 40), kWhite);
    out.push_back(One("home", std::move(home)));
    Canvas button(160, 160);
    Pill(&button, 36, Rgb(0xc8322c), false, 8);
    button.Fill(House(80, 78, 38), kWhite);
    out.push_back(One("button_home", std::move(button)));
  }
  out.push_back(One("Button_forum", Forum()));
  {
    Canvas add = Disc(128, Rgb(0x2e9c45));
    add.Fill(Union(RoundRect(64, 64, 30, 8, 3), RoundRect(64, 64, 8, 30, 3)), kWhite);
    out.push_back(One("Button_add", std::move(add)));
    Canvas sub = Disc(128, Rgb(0xc8322c));
    sub.Fill(RoundRect(64, 64, 30, 8, 3), kWhite);
    out.push_back(One("Button_moins", std::move(sub)));
  }
  out.push_back(One("Button_up", PageButton(true)));
  out.push_back(One("Button_down", PageButton(false)));
  out.push_back(One("paypal", Donate()));
  for (const char* p : {"android", "ios", "windows", "linux", "osx"}) out.push_back(One(p, Store(p)));
  out.push_back(One("thumbup", Thumb()));
  out.push_back(One("wikipedia", Globe()));
  out.push_back(One("new", NewBadge()));
  for (int n = 1; n <= 3; ++n) out.push_back(One("bouton_" + std::to_string(n), NumberButton(n)));
  out.push_back(One("reorg", Sort()));
  out.push_back(One("button_save", Save()));
  out.push_back(One("button_ini", Reset()));
  out.push_back(One("refresh", RefreshArrows(Rgb(0xe08a1e))));
  out.push_back(One("loupe", Loupe()));
  out.push_back(One("triangle", Triangle()));
  out.push_back(One("finger", Finger()));
  out.push_back(One("star", BigStar()));
  out.push_back(One("button_pli", CardStack()));
  return out;
}

}  // namespace datamaker
