// The contact sheet.
#include "tools/datamaker/contact_sheet.h"

#include <algorithm>

#include "tools/datamaker/glyphs.h"

namespace datamaker {
namespace {
// Lays everything out on one canvas 2048 pixels wide, in bands from top to bottom: the cards
// turned upright, a sample hand, a line for each font, then a grid of labelled sprites. The top of
// each band is computed from the one before it, and all of them before any drawing, because the
// canvas is created at its full height. The finished canvas is returned and nothing is written to
// disk here.
constexpr int kSheetWidth = 2048, kCell = 232, kLabel = 22;

// A text set with a font's own frames, as the game's text items lay it out.
void FontLine(Canvas* c, const FontMade& font, const std::string& latin1, int x, int y) {
  for (unsigned char ch : latin1) {
    if (ch == ' ') {
      // The blank has no entry in FontCharacters, so it advances by half the width of frame 0, the
      // "?".
      x += font.frames[0].picture.Width() / 2;
      continue;
    }
    // A byte's position in the character text is also its frame index; a byte that is absent shows
    // frame 0.
    size_t i = font.characters.find(static_cast<char>(ch));
    const Frame& f = font.frames[i == std::string::npos ? 0 : i];
    c->Draw(f.picture, x, y - f.hotY);
    x += f.picture.Width();
  }
}
}  // namespace

Canvas DrawContactSheet(const std::vector<SpriteSet>& sets, const SpriteSet& cards,
                        const std::vector<FontMade>& fonts) {
  // Cards: 13 a row at 110 x 198, upright.
  const int cardW = 110, cardH = 198, perRow = 15;
  // Rounds up so that a part-filled last row counts: 79 frames give (79 + 14) / 15 = 6 rows, which
  // puts handTop at 40 + 6 * 208 + 10 = 1298.
  int cardRows = (static_cast<int>(cards.frames.size()) + perRow - 1) / perRow;
  int cells = 0;
  for (const SpriteSet& s : sets) cells += static_cast<int>(s.frames.size());
  int cellsPerRow = kSheetWidth / kCell;
  int cellRows = (cells + cellsPerRow - 1) / cellsPerRow;
  int handTop = 40 + cardRows * (cardH + 10) + 10;
  int fontTop = handTop + 200;
  int spriteTop = fontTop + static_cast<int>(fonts.size()) * 80 + 30;
  int height = spriteTop + cellRows * (kCell + kLabel) + 20;
  Canvas sheet(kSheetWidth, height, Rgb(0x6a6f78));
  // A checkerboard behind the sprites shows their transparent parts.
  sheet.Apply([](int x, int y, const Color& now) {
    return ((x / 16 + y / 16) & 1) ? Shade(now, 1.12f) : now;
  });
  DrawText(&sheet, Face::Bold, 24, Utf32("vivar (79 frames, shown upright; the file holds them turned left)"), 10, 28,
           Rgb(0xffffff));
  for (size_t i = 0; i < cards.frames.size(); ++i) {
    Canvas upright = cards.frames[i].picture.TurnedRight();
    float scale = static_cast<float>(cardW) / upright.Width();
    // The last column, 14, ends at 20 + 14 * 136 + 110 = 2034, just inside the sheet; a wider gap
    // or a 16th column would run off it.
    int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
    sheet.DrawTransformed(upright, 20 + col * (cardW + 26) + cardW / 2.0f, 40 + row * (cardH + 10) + cardH / 2.0f, scale, 0);
  }
  // A hand as the game shows it in a 768 x 1024 window: cards at half
  // size, 38 pixels apart.
  DrawText(&sheet, Face::Bold, 20, Utf32("a hand at the game's size"), 10, handTop + 20.0f, Rgb(0xffe080));
  const int hand[18] = {1, 5, 10, 13, 16, 22, 28, 33, 40, 44, 51, 57, 61, 66, 70, 75, 77, 78};
  for (int i = 0; i < 18; ++i) {
    // The hand lists card numbers, which start at 1, so card 78 is frame 77.
    Canvas upright = cards.frames[hand[i] - 1].picture.TurnedRight();
    sheet.DrawTransformed(upright, 60 + i * 38.0f, handTop + 110.0f, 0.5f, 0);
  }
  // The escapes are Latin-1 bytes because FontLine looks up single bytes. The blank after \xC8
  // also ends that escape, which would otherwise take in the digits.
  const std::string sample = "Vivar : \xC0 vous de jouer ! Garde contre, \xE9\xE8\xEA\xE0\xE7\xF9 \xC9\xC8 0123456789";
  for (size_t i = 0; i < fonts.size(); ++i) {
    int y = fontTop + static_cast<int>(i) * 80 + 35;
    DrawText(&sheet, Face::Bold, 20, Utf32(fonts[i].label), 10, static_cast<float>(y + 6), Rgb(0xffe080));
    FontLine(&sheet, fonts[i], sample, 130, y);
  }
  // Runs on across the sets, so a new set continues the current row, in step with the cell count
  // that fixed the height.
  int n = 0;
  for (const SpriteSet& s : sets) {
    for (size_t f = 0; f < s.frames.size(); ++f, ++n) {
      const Canvas& p = s.frames[f].picture;
      int col = n % cellsPerRow, row = n / cellsPerRow;
      float x = col * kCell + kCell / 2.0f, y = spriteTop + row * (kCell + kLabel) + kCell / 2.0f;
      // Only shrinks: a 440-pixel side gets 220 / 440 = 0.5, while a small picture stays at 1.
      float scale = std::min(1.0f, (kCell - 12.0f) / std::max(p.Width(), p.Height()));
      sheet.DrawTransformed(p, x, y, scale, 0);
      std::string label = s.frames.size() > 1 ? s.name + " " + std::to_string(f) : s.name;
      DrawText(&sheet, Face::Sans, 16, Utf32(label), x, y + kCell / 2.0f + 12, Rgb(0xffffff), kCentre);
    }
  }
  return sheet;
}

}  // namespace datamaker
