// Larger pictures: the logo, the level medals, the lesson pictures of the
// manual and the icons of the other card games. The manual's pictures that
// hold words are drawn in each language from its dictionary.
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/datamaker/cards.h"
#include "tools/datamaker/draw_kit.h"
#include "tools/datamaker/sprites.h"

namespace datamaker {
namespace {
const Color kWhite = Rgb(0xffffff);
SpriteSet One(const std::string& name, Canvas c) { return SpriteSet{name, {Centred(std::move(c))}}; }

// A dictionary's words by key, as code points.
using Words = std::function<std::u32string(const char*)>;

// A dictionary text (Latin-1 bytes) as code points.
std::u32string Latin1ToUtf32(const std::string& latin1) {
  std::u32string out;
  for (unsigned char c : latin1) out.push_back(c);
  return out;
}

// A card at half size (75 x 135), turned and placed.
void SmallCard(Canvas* c, int card, float cx, float cy, float angle, float scale = 0.5f) {
  static Canvas cache[80];
  if (cache[card].Width() == 0) cache[card] = DrawCard(card);
  c->DrawTransformed(cache[card], cx, cy, scale, angle);
}

// The main menu draws the logo at 5.6 x 5.8 around (1536, 585) of the
// 3072-unit screen, and the "new version" notice right-aligned at x 2712,
// y 800 under it; in landscape around (1536, 854), where the screen shows
// from y 512 down. So the picture is 544 wide (3046 units), its letters and
// cards lie in rows 53 to 141 (from 512 in landscape), and its lower rows
// stay clear from the middle to the right, where that notice stands.
Canvas Logo() {
  const int w = 544, h = 224;
  const float top = 97;  // the middle of the letters and cards
  const int size = 106;
  Canvas c(w, h);
  for (int i = 0; i < 3; ++i)
    SmallCard(&c, i == 0 ? 78 : i == 1 ? 77 : 57, 40 + i * 11.0f, top, (i - 1) * 0.28f, 0.29f);
  for (int i = 0; i < 3; ++i)
    SmallCard(&c, i == 0 ? 14 : i == 1 ? 28 : 42, 482 + i * 11.0f, top, (i - 1) * 0.28f, 0.29f);
  Canvas text(w, h);
  for (int dy = 6; dy >= 1; --dy)
    DrawTextCentred(&text, Face::CondensedBold, size, Utf32("VIVAR"), w / 2.0f, top + dy, Rgb(0x3a1a00, 0.35f));
  DrawTextCentred(&text, Face::CondensedBold, size, Utf32("VIVAR"), w / 2.0f, top, kWhite);
  // Gold letters: the white mask painted with a gradient, then an outline.
  Canvas gold(w, h);
  gold.Apply([&](int x, int y, const Color&) {
    const Color& m = text.At(x, y);
    if (m.a <= 0) return Color{0, 0, 0, 0};
    if (m.r < 0.5f) return m;  // the shadow
    Color g = Mix(Rgb(0xfff1b0), Rgb(0xc9860c), (y - (top - 45)) / 90.0f);
    g.a = m.a;
    return g;
  });
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (dx * dx + dy * dy <= 10)
        DrawTextCentred(&c, Face::CondensedBold, size, Utf32("VIVAR"), w / 2.0f + dx, top + dy, Rgb(0x4a1e00));
  c.Draw(gold, 0, 0);
  return c;
}

Canvas Medal(int level) {
  const Color metals[4][2] = {{Rgb(0xf0b27a), Rgb(0x8a4a1a)},
                              {Rgb(0xf4f6f8), Rgb(0x8a9098)},
                              {Rgb(0xfff1a0), Rgb(0xc08a10)},
                              {Rgb(0xfff1a0), Rgb(0xb07000)}};
  const Color ribbons[4] = {Rgb(0x2e9c45), Rgb(0x2d6fd0), Rgb(0xc8322c), Rgb(0x7b43b8)};
  Canvas c(256, 256);
  Color ribbon = ribbons[level - 1];
  c.Fill(Polygon({{92, 8}, {132, 8}, {112, 120}, {72, 120}}), Shade(ribbon, 0.8f));
  c.Fill(Polygon({{124, 8}, {164, 8}, {184, 120}, {144, 120}}), ribbon);
  Shape disc = Circle(128, 158, 84);
  c.Shadow(disc, 0, 5, 8, 0.45f);
  c.Fill(disc, Radial({110, 130}, 110, metals[level - 1][0], metals[level - 1][1]));
  c.Fill(Ring(Circle(128, 158, 70), 2), Shade(metals[level - 1][1], 0.8f));
  c.Fill(Ring(disc, 1.5f), Shade(metals[level - 1][1], 0.6f));
  for (int i = 0; i < level; ++i) {
    float x = 128 + (i - (level - 1) / 2.0f) * 34;
    c.Fill(Star(x, 162, 18, 7.5f, 5), kWhite);
    c.Fill(Ring(Star(x, 162, 18, 7.5f, 5), 1), Shade(metals[level - 1][1], 0.6f));
  }
  if (level == 4) {
    Shape crown = Polygon({{92, 128}, {92, 100}, {110, 114}, {128, 92}, {146, 114}, {164, 100}, {164, 128}});
    c.Fill(crown, Linear({0, 92}, Rgb(0xfff1a0), {0, 128}, Rgb(0xc08a10)));
    c.Fill(Ring(crown, 1), Rgb(0x7a4a00));
  }
  return c;
}

Canvas Panel(int width, int height) {
  Canvas c(width, height);
  Shape p = RoundRect(width / 2.0f, height / 2.0f, width / 2.0f - 8, height / 2.0f - 8, 24);
  c.Shadow(p, 0, 5, 8, 0.4f);
  c.Fill(p, Linear({0, 0}, Rgb(0x1f7a45), {0, static_cast<float>(height)}, Rgb(0x0d4a26)));
  c.Fill(Ring(p, 2), Rgb(0xe0ad3a));
  return c;
}

// The largest size up to the given one at which the text keeps within
// the width (a longer language's words get smaller letters).
int FittingSize(Face face, int pixels, const std::u32string& text, float width) {
  while (pixels > 12 && TextWidth(face, pixels, text) > width) --pixels;
  return pixels;
}

void MiniButton(Canvas* c, float cx, float cy, const std::u32string& text, Color colour) {
  Canvas b(232, 60);
  Pill(&b, 24, colour, false, 4);
  DrawTextOutlined(&b, Face::Bold, FittingSize(Face::Bold, 26, text, 200), text, 116, 30, kWhite,
                   Shade(colour, 0.4f), 1);
  c->Draw(b, static_cast<int>(cx - 116), static_cast<int>(cy - 30));
}

// The bidding buttons: "TR008" (pass) then the four contracts.
Canvas Contract(const Words& words) {
  Canvas c = Panel(512, 320);
  const char* const keys[5] = {"TR008", "TR009", "TR010", "TR011", "TR012"};
  for (int i = 0; i < 5; ++i) MiniButton(&c, 256, 52 + i * 54.0f, words(keys[i]), Rgb(0xc8322c));
  return c;
}

Canvas Chien() {
  Canvas c = Panel(512, 320);
  for (int i = 0; i < 6; ++i) SmallCard(&c, kCardBack, 106 + i * 60.0f, 160, (i - 2.5f) * 0.08f, 0.8f);
  return c;
}

Canvas InGame() {
  Canvas c = Panel(512, 320);
  SmallCard(&c, 5, 256, 90, 0.0f, 0.6f);
  SmallCard(&c, 20, 170, 165, -0.15f, 0.6f);
  SmallCard(&c, 63, 342, 165, 0.15f, 0.6f);
  SmallCard(&c, 33, 256, 235, 0.05f, 0.6f);
  return c;
}

// The cut ("coupe"): a trick of hearts that a trump takes, the trump drawn
// a little larger and higher as the card that wins.
Canvas Cut() {
  Canvas c = Panel(512, 320);
  SmallCard(&c, 19, 130, 166, -0.12f, 0.6f);  // five of hearts, led
  SmallCard(&c, 24, 212, 166, -0.04f, 0.6f);  // ten of hearts
  SmallCard(&c, 27, 294, 166, 0.04f, 0.6f);   // queen of hearts
  SmallCard(&c, 63, 384, 150, 0.12f, 0.68f);  // the 7 of trumps cuts
  return c;
}

// Three tables of the lobby list, each with the head of its row's text as
// the lobby writes it: the game's length, "TR099", the free seats and
// "TR018" for one seat, "TR100" for more.
Canvas Lobby(const Words& words) {
  Canvas c(512, 320);
  Shape p = RoundRect(256, 160, 248, 152, 20);
  c.Shadow(p, 0, 5, 8, 0.4f);
  c.Fill(p, Linear({0, 0}, Rgb(0xf4f6fa), {0, 320}, Rgb(0xd9dee8)));
  c.Fill(Ring(p, 2), Rgb(0x55607a));
  const struct {
    const char* length;
    int free;
  } rows[3] = {{"TR046", 1}, {"TR044", 2}, {"TR045", 3}};
  for (int i = 0; i < 3; ++i) {
    char count[16];
    std::snprintf(count, sizeof count, " %d ", rows[i].free);
    const std::u32string text = words(rows[i].length) + U" " + words("TR099") + Utf32(count) +
                                words(rows[i].free == 1 ? "TR018" : "TR100");
    float y = 62 + i * 96.0f;
    Canvas b(472, 84);
    Pill(&b, 22, Rgb(0x2d6fd0), false, 4);
    DrawTextOutlined(&b, Face::Bold, FittingSize(Face::Bold, 26, text, 432), text, 236, 42, kWhite,
                     Rgb(0x10306a), 1);
    c.Draw(b, 20, static_cast<int>(y - 42));
  }
  return c;
}

Canvas Poignee() {
  Canvas c = Panel(512, 320);
  for (int i = 0; i < 10; ++i) {
    float a = (i - 4.5f) * 0.12f;
    SmallCard(&c, 58 + i * 2, 256 + std::sin(a) * 260, 330 - std::cos(a) * 200, a, 0.62f);
  }
  return c;
}

// The other card games.
Canvas GameIcon(int n) {
  const Color colours[5] = {Rgb(0xc8322c), Rgb(0x2e9c45), Rgb(0x1b1b24), Rgb(0x2d6fd0), Rgb(0xe08a1e)};
  Canvas c(192, 192);
  Shape tile = RoundRect(96, 96, 88, 88, 30);
  c.Shadow(tile, 0, 4, 6, 0.45f);
  c.Fill(tile, Linear({0, 8}, Mix(colours[n], kWhite, 0.25f), {0, 184}, Shade(colours[n], 0.6f)));
  c.Fill(Ring(tile, 1.5f), Shade(colours[n], 0.4f));
  switch (n) {
    case 0:  // belote: the jack and nine of trumps
      SmallCard(&c, 11, 78, 100, -0.2f, 0.55f);
      SmallCard(&c, 9, 114, 100, 0.2f, 0.55f);
      break;
    case 1:  // solitaire: a cascade
      for (int i = 0; i < 4; ++i) SmallCard(&c, 1 + i * 15, 96, 64 + i * 18.0f, 0, 0.45f);
      break;
    case 2:  // black lady: the queen of spades
      SmallCard(&c, 13, 96, 100, 0.1f, 0.62f);
      break;
    case 3:  // war: two cards face to face
      SmallCard(&c, 14, 70, 96, -0.3f, 0.5f);
      SmallCard(&c, 27, 122, 96, 0.3f, 0.5f);
      break;
    default:  // rummy: a run
      for (int i = 0; i < 3; ++i) SmallCard(&c, 46 + i, 66 + i * 30.0f, 100, (i - 1) * 0.15f, 0.5f);
  }
  return c;
}
}  // namespace

const std::vector<std::string>& OtherGameIcons() {
  static const std::vector<std::string> names = {"game_belote", "game_solitaire", "game_dames", "game_bataille",
                                                 "game_rami"};
  return names;
}

std::vector<SpriteSet> PictureSprites() {
  std::vector<SpriteSet> out;
  out.push_back(One("logo", Logo()));
  const char* const levels[4] = {"novice", "amateur", "confirme", "maitre"};
  for (int i = 0; i < 4; ++i) out.push_back(One(levels[i], Medal(i + 1)));
  out.push_back(One("chien", Chien()));
  out.push_back(One("ingame", InGame()));
  out.push_back(One("coupe", Cut()));
  out.push_back(One("poignee", Poignee()));
  for (int i = 0; i < 5; ++i) out.push_back(One(OtherGameIcons()[i], GameIcon(i)));
  return out;
}

const std::vector<std::string>& WordedPictures() {
  static const std::vector<std::string> names = {"contrat", "lobby"};
  return names;
}

std::vector<SpriteSet> WordedPictureSprites(const std::vector<Dictionary>& dictionaries) {
  std::vector<SpriteSet> out;
  for (const Dictionary& d : dictionaries) {
    // A key the dictionary lacks shows as its key, as the game shows it.
    const Words words = [&d](const char* key) {
      for (const auto& t : d.texts)
        if (t.first == key) return Latin1ToUtf32(t.second);
      return Utf32(key);
    };
    std::vector<SpriteSet> drawn = {One("contrat", Contract(words)), One("lobby", Lobby(words))};
    for (SpriteSet& s : drawn) {
      // French is also the picture under its plain name.
      if (d.suffix == "FR") out.push_back(SpriteSet{s.name, s.frames});
      s.name += d.suffix;
      out.push_back(std::move(s));
    }
  }
  return out;
}

}  // namespace datamaker
