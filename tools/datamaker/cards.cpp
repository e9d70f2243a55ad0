// Card faces: corner indices, pips, court panels, trumps, the Excuse, the back.
#include "tools/datamaker/cards.h"

#include <cmath>
#include <string>

#include "tools/datamaker/glyphs.h"

namespace datamaker {
namespace {
// Held as floats so that W / 2 and H / 2 keep their halves in the layout sums.
constexpr float W = kCardWidth, H = kCardHeight;

// Suits count from 1 to 4 and index this table directly; entry 0 is a filler.
const char32_t kSuitSymbol[5] = {0, U'\u2660', U'\u2665', U'\u2666', U'\u2663'};
Color SuitColour(int suit) {
  switch (suit) {
    case 1: return Rgb(0x1b1b24);  // spades: black
    case 2: return Rgb(0xd0202a);  // hearts: red
    case 3: return Rgb(0x1f62c8);  // diamonds: blue
    default: return Rgb(0x17883a); // clubs: green
  }
}
const Color kTrumpInk = Rgb(0x2a2160);
const Color kGold = Rgb(0xd9a520);

Canvas Turned180(const Canvas& c) { return c.TurnedLeft().TurnedLeft(); }

void Blank(Canvas* c) {
  // Inset by 1.5 so that the outline, which reaches 0.8 beyond the body, stays on the canvas. Back
  // uses the same body, so faces and back share one silhouette.
  Shape body = RoundRect(W / 2, H / 2, W / 2 - 1.5f, H / 2 - 1.5f, 12);
  c->Fill(body, Linear({0, 0}, Rgb(0xffffff), {0, H}, Rgb(0xf1ede2)));
  c->Fill(Ring(body, 0.8f), Rgb(0x4a4a55));
}

// The index: rank over suit (or the trump number alone), top left and,
// turned over, bottom right.
void Corners(Canvas* c, const std::u32string& rank, char32_t symbol, Color ink) {
  // Large enough to read at the game's size (the card at half this size,
  // overlapping its neighbours in the hand but for its left edge).
  Canvas corner(40, 74);
  // Two characters, as in "10" or trump 21, get a smaller size so that they fit the 40 pixel wide
  // corner.
  int size = rank.size() > 1 ? 26 : 31;
  DrawTextCentred(&corner, Face::CondensedBold, size, rank, 20, 17, ink);
  // Trumps and the Excuse pass 0 here and show the rank alone.
  if (symbol) DrawTextCentred(&corner, Face::Sans, 29, std::u32string(1, symbol), 20, 50, ink);
  c->Draw(corner, 2, 4);
  // The same picture turned upside down, with the same margins of 2 and 4 pixels from the opposite
  // edges.
  c->Draw(Turned180(corner), static_cast<int>(W) - 2 - 40, static_cast<int>(H) - 4 - 74);
}

void Pip(Canvas* c, int suit, float x, float y, int size) {
  DrawTextCentred(c, Face::Sans, size, std::u32string(1, kSuitSymbol[suit]), x, y, SuitColour(suit));
}

// n is the pip count, from 1 to 10, and indexes the table directly; its first entry is empty to
// keep the two in step.
void PipLayout(Canvas* c, int suit, int n) {
  // Columns -1, 0, 1 and rows -1..1 over the middle of the card.
  struct P { float col, row; };
  static const std::vector<std::vector<P>> layouts = {
      {},
      {{0, 0}},
      {{0, -1}, {0, 1}},
      {{0, -1}, {0, 0}, {0, 1}},
      {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, -0.5f}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, -0.5f}, {-1, 0}, {1, 0}, {0, 0.5f}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, -1 / 3.0f}, {1, -1 / 3.0f}, {0, 0}, {-1, 1 / 3.0f}, {1, 1 / 3.0f}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, -2 / 3.0f}, {-1, -1 / 3.0f}, {1, -1 / 3.0f}, {-1, 1 / 3.0f}, {1, 1 / 3.0f},
       {0, 2 / 3.0f}, {-1, 1}, {1, 1}},
  };
  // The ace gets one large pip of size 84 in place of the usual 28.
  if (n == 1) {
    Pip(c, suit, W / 2, H / 2, 84);
    return;
  }
  // Columns are 22 pixels apart and a full row step is 74, so the seven's extra pip at row -0.5
  // sits 37 pixels above the middle.
  for (const P& p : layouts[n]) Pip(c, suit, W / 2 + p.col * 22, H / 2 + p.row * 74, 28);
}

// s is half the crown's width and scales everything else, so one outline serves both court sizes.
void Crown(Canvas* c, float cx, float cy, float s, Color fill) {
  Shape crown = Polygon({{cx - s, cy + s * 0.5f}, {cx - s, cy - s * 0.4f}, {cx - s * 0.5f, cy},
                         {cx, cy - s * 0.7f}, {cx + s * 0.5f, cy}, {cx + s, cy - s * 0.4f}, {cx + s, cy + s * 0.5f}});
  c->Fill(crown, Linear({cx, cy - s}, Shade(fill, 1.25f), {cx, cy + s}, fill));
  c->Fill(Ring(crown, 0.7f), Shade(fill, 0.5f));
  for (float dx : {-1.0f, 0.0f, 1.0f})
    c->Fill(Circle(cx + dx * s * (dx == 0 ? 1 : 1), cy - s * (dx == 0 ? 0.7f : 0.4f), s * 0.14f), Rgb(0xffffff));
}

// rank runs from 10 to 13, one below the rank DrawCard works out: its 14 arrives as 13 and picks
// letter 3, the R. Later fills cover earlier ones, so the panel comes first and the letter and
// suit pip last.
void Court(Canvas* c, int suit, int rank) {
  static const char32_t kLetters[4] = {U'V', U'C', U'D', U'R'};
  Color ink = SuitColour(suit);
  Shape panel = RoundRect(W / 2, H / 2, 34, 86, 10);
  c->Fill(panel, Linear({0, H / 2 - 86}, Mix(ink, Rgb(0xffffff), 0.82f), {0, H / 2 + 86}, Mix(ink, Rgb(0xffffff), 0.55f)));
  c->Fill(Ring(panel, 1.6f), kGold);
  c->Fill(Ring(RoundRect(W / 2, H / 2, 29, 81, 7), 0.6f), Shade(ink, 0.9f));
  // The two highest ranks wear a crown, the top one larger; ranks 10 and 11 get a star or a lance
  // in the same place instead.
  if (rank >= 12) Crown(c, W / 2, H / 2 - 52, rank == 13 ? 20 : 15, kGold);
  if (rank == 11) {
    // The knight's lance and pennant.
    c->Fill(Segment({W / 2 - 22, H / 2 - 42}, {W / 2 + 22, H / 2 - 68}, 2.2f), Shade(ink, 0.7f));
    c->Fill(Polygon({{W / 2 + 6, H / 2 - 59}, {W / 2 + 22, H / 2 - 68}, {W / 2 + 17, H / 2 - 53}}), kGold);
  }
  if (rank == 10) c->Fill(Star(W / 2, H / 2 - 52, 13, 6, 5), kGold);
  DrawTextOutlined(c, Face::CondensedBold, 64, std::u32string(1, kLetters[rank - 10]), W / 2, H / 2 + 2,
                   Rgb(0xffffff), Shade(ink, 0.75f), 2);
  Pip(c, suit, W / 2, H / 2 + 56, 36);
}

void Trump(Canvas* c, int n) {
  std::u32string number = Utf32(std::to_string(n));
  // Trumps 1 and 21 are set apart by purple panels and larger stars.
  bool oudler = n == 1 || n == 21;
  Color top = oudler ? Rgb(0x7a2a86) : Rgb(0x2b3f9e), bottom = oudler ? Rgb(0x3a0f4a) : Rgb(0x15205a);
  Shape panel = RoundRect(W / 2, H / 2, 34, 90, 12);
  c->Fill(panel, Linear({0, H / 2 - 90}, top, {0, H / 2 + 90}, bottom));
  c->Fill(Ring(panel, 1.6f), kGold);
  // A sunburst behind the number.
  for (int i = 0; i < 12; ++i) {
    // Twelve rays, 30 degrees apart. They are 33 long and drawn before the disc of radius 27, so
    // just their outer 6 pixels or so show.
    float a = static_cast<float>(M_PI) * i / 6;
    c->Fill(Segment({W / 2, H / 2}, {W / 2 + 33 * std::cos(a), H / 2 + 33 * std::sin(a)}, 1.2f),
            Color{1, 0.9f, 0.5f, 0.35f});
  }
  c->Fill(Circle(W / 2, H / 2, 27), Radial({W / 2, H / 2 - 8}, 31, Rgb(0xfff3c4), kGold));
  c->Fill(Ring(Circle(W / 2, H / 2, 27), 1), Shade(kGold, 0.6f));
  DrawTextCentred(c, Face::CondensedBold, n >= 10 ? 30 : 36, number, W / 2, H / 2, kTrumpInk);
  for (float dy : {-66.0f, 66.0f}) c->Fill(Star(W / 2, H / 2 + dy, oudler ? 12 : 8, oudler ? 5 : 3.5f, 5), kGold);
  Corners(c, number, 0, kTrumpInk);
}

void Excuse(Canvas* c) {
  Shape panel = RoundRect(W / 2, H / 2, 34, 90, 12);
  c->Fill(panel, Radial({W / 2, H / 2}, 110, Rgb(0x2c2c3a), Rgb(0x0c0c14)));
  c->Fill(Ring(panel, 1.6f), kGold);
  for (int i = 0; i < 14; ++i) {
    // Sine and cosine with unlike steps scatter the stars without a random source, so the card
    // comes out the same on every run. The factors 26 and 78 keep them within the panel's half
    // sizes of 34 and 90.
    float x = W / 2 + 26 * std::sin(i * 2.1f), y = H / 2 + 78 * std::cos(i * 1.3f);
    c->Fill(Star(x, y, 3, 1.2f, 4), Color{1, 1, 1, 0.7f});
  }
  c->Fill(Star(W / 2, H / 2 - 14, 30, 12, 5), Radial({W / 2, H / 2 - 20}, 36, Rgb(0xfff2b0), kGold));
  DrawTextCentred(c, Face::CondensedBold, 17, Utf32("EXCUSE"), W / 2, H / 2 + 44, kGold);
  // The star goes in as the rank, not as the symbol, so it is drawn in the upper place with the
  // bold face.
  Corners(c, std::u32string(1, U'\u2605'), 0, Rgb(0x8a6a10));
}

void Back(Canvas* c) {
  Shape body = RoundRect(W / 2, H / 2, W / 2 - 1.5f, H / 2 - 1.5f, 12);
  c->Fill(body, Rgb(0xfbf8ef));
  c->Fill(Ring(body, 0.8f), Rgb(0x4a4a55));
  Shape inner = RoundRect(W / 2, H / 2, W / 2 - 9, H / 2 - 9, 8);
  // A lattice of small diamonds over a deep red.
  Canvas pattern(kCardWidth, kCardHeight);
  pattern.Apply([](int x, int y, const Color&) {
    // u and v follow the two diagonals and repeat every 16 pixels, running from -8 to 8. A
    // diagonal sum of 8 gives u = 0, on a gold line; a sum of 0 gives -8, far from one. The colour
    // fades to red within 1.2 pixels of a line.
    float u = std::fmod(std::fabs(x + 0.5f - W / 2 + (y + 0.5f - H / 2)), 16.0f) - 8;
    float v = std::fmod(std::fabs(x + 0.5f - W / 2 - (y + 0.5f - H / 2)), 16.0f) - 8;
    float line = std::min(std::fabs(u), std::fabs(v));
    Color base = Mix(Rgb(0x9c1b2a), Rgb(0x5e0c18), (y + 0.0f) / H);
    return Mix(Rgb(0xe7b85a), base, std::min(1.0f, line / 1.2f));
  });
  // Fill passes pixel centres, so cutting off the fraction gives the pixel's own index. The lookup
  // has no bounds check and relies on the pattern being as large as the card. The pattern is held
  // by reference, which works because Fill is done with the paint before it returns.
  c->Fill(inner, [&](float x, float y) {
    return pattern.At(static_cast<int>(x), static_cast<int>(y));
  });
  c->Fill(Ring(inner, 1.2f), kGold);
  Shape medal = Ellipse(W / 2, H / 2, 34, 48);
  c->Fill(medal, Radial({W / 2, H / 2 - 10}, 56, Rgb(0xfff4d2), Rgb(0xe0b04a)));
  c->Fill(Ring(medal, 1.5f), Rgb(0x7a1020));
  DrawTextCentred(c, Face::CondensedBold, 48, Utf32("V"), W / 2, H / 2, Rgb(0x7a1020));
}
}  // namespace

// Cards 1 to 56 are the suits, 57 to 77 the trumps and 78 the Excuse. Another number, unless it is
// kCardBack, gives a blank face.
Canvas DrawCard(int card) {
  Canvas c(kCardWidth, kCardHeight);
  // Drawn first, so that the card body covers all but the soft rim.
  c.Shadow(RoundRect(W / 2, H / 2, W / 2 - 2, H / 2 - 2, 12), 0, 0, 2, 0.25f);
  if (card == kCardBack) {
    Back(&c);
    return c;
  }
  Blank(&c);
  if (card >= 1 && card <= 56) {
    // Fourteen cards to a suit: card 14 gives suit 1, rank 14, and card 15 gives suit 2, rank 1.
    int suit = (card - 1) / 14 + 1, rank = (card - 1) % 14 + 1;
    static const char* const kRanks[15] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "V", "C", "D", "R"};
    Corners(&c, Utf32(kRanks[rank]), kSuitSymbol[suit], SuitColour(suit));
    if (rank <= 10)
      PipLayout(&c, suit, rank);
    else
      Court(&c, suit, rank - 1);
  } else if (card >= 57 && card <= 77) {
    // Moves 57..77 to trump numbers 1..21.
    Trump(&c, card - 56);
  } else if (card == 78) {
    Excuse(&c);
  }
  return c;
}

std::vector<Frame> CardFrames() {
  std::vector<Frame> frames;
  // Cards count from 1 but frames from 0, so card n lands in frame n - 1. Each is turned on its
  // side, so the picture's width is the card's height.
  for (int card = 1; card <= kCardFrames; ++card) frames.push_back(Centred(DrawCard(card).TurnedLeft()));
  return frames;
}

}  // namespace datamaker
