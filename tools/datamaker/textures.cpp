// The splash picture and its two files.
#include "tools/datamaker/textures.h"

#include <cmath>

#include "tools/datamaker/cards.h"
#include "tools/datamaker/frameset.h"
#include "tools/datamaker/glyphs.h"
#include "tools/datamaker/sprites.h"

namespace datamaker {
namespace {
void Put16(std::vector<uint8_t>* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); }
}  // namespace

Canvas DrawSplash() {
  Canvas c = DrawBackdrop("tapis", 1024, 1024);
  // The visible part: the left 768 columns. From the top: the title, the
  // four suits on the felt just under it, the fan of cards, and three dots
  // at the foot while the game loads. One picture serves every language:
  // it holds no words but the game's name.
  const float cx = 384;
  for (int i = 0; i < 5; ++i) {
    static const int cards[5] = {78, 57, 1, 77, 70};
    float a = (i - 2) * 0.26f;
    c.DrawTransformed(DrawCard(cards[i]), cx + std::sin(a) * 300, 830 - std::cos(a) * 250, 1.15f, a);
  }
  for (int dy = 10; dy >= 1; dy -= 3)
    DrawTextCentred(&c, Face::CondensedBold, 190, Utf32("VIVAR"), cx, 240 + dy, Color{0, 0, 0, 0.25f});
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx)
      if (dx * dx + dy * dy <= 17)
        DrawTextCentred(&c, Face::CondensedBold, 190, Utf32("VIVAR"), cx + dx, 240.0f + dy, Rgb(0x3a1a00));
  DrawTextCentred(&c, Face::CondensedBold, 190, Utf32("VIVAR"), cx, 240, Rgb(0xf6c845));
  DrawTextCentred(&c, Face::Sans, 44, U"\u2660   \u2665   \u2666   \u2663", cx, 362, Rgb(0xffffff));
  for (int i = -1; i <= 1; ++i) c.Fill(Circle(cx + i * 34.0f, 940, 7), Color{1, 1, 1, 0.85f});
  return c;
}

std::vector<uint8_t> BmpBytes(const Canvas& c) {
  const uint32_t w = static_cast<uint32_t>(c.Width()), h = static_cast<uint32_t>(c.Height());
  const uint32_t row = (w * 3 + 3) & ~3u;
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(&b, 54 + row * h);
  Put32(&b, 0);
  Put32(&b, 54);
  Put32(&b, 40);  // BITMAPINFOHEADER
  Put32(&b, w);
  Put32(&b, h);  // positive: bottom-up rows
  Put16(&b, 1);
  Put16(&b, 24);
  Put32(&b, 0);  // no compression
  Put32(&b, row * h);
  Put32(&b, 2835);
  Put32(&b, 2835);
  Put32(&b, 0);
  Put32(&b, 0);
  for (uint32_t y = h; y-- > 0;) {
    size_t start = b.size();
    for (uint32_t x = 0; x < w; ++x) {
      const Color& p = c.At(static_cast<int>(x), static_cast<int>(y));
      b.push_back(Byte(p.b));
      b.push_back(Byte(p.g));
      b.push_back(Byte(p.r));
    }
    while (b.size() - start < row) b.push_back(0);
  }
  return b;
}

std::vector<uint8_t> TgaBytes(const Canvas& c) {
  std::vector<uint8_t> b(18, 0);
  b[2] = 2;  // uncompressed true colour
  b[12] = static_cast<uint8_t>(c.Width());
  b[13] = static_cast<uint8_t>(c.Width() >> 8);
  b[14] = static_cast<uint8_t>(c.Height());
  b[15] = static_cast<uint8_t>(c.Height() >> 8);
  b[16] = 32;
  b[17] = 8;  // 8 alpha bits, bottom-up rows
  for (int y = c.Height(); y-- > 0;) {
    for (int x = 0; x < c.Width(); ++x) {
      const Color& p = c.At(x, y);
      b.push_back(Byte(p.b));
      b.push_back(Byte(p.g));
      b.push_back(Byte(p.r));
      b.push_back(Byte(p.a));
    }
  }
  return b;
}

bool WriteTextures(const std::string& folder, const Canvas& splash, std::string* error) {
  return WriteBytes(folder + "/loader.bmp", BmpBytes(splash), error) &&
         WriteBytes(folder + "/loader.tga", TgaBytes(splash), error);
}

}  // namespace datamaker
