// Bitmap fonts from the DejaVu faces.
#include "tools/datamaker/fonts.h"

#include <algorithm>
#include <cmath>

#include "tools/datamaker/glyphs.h"
#include "tools/paramfile/param_writer.h"

namespace datamaker {
namespace {
struct FontSpec {
  const char* label;
  Face face;
  int pixels;
  // 1, or the texels of a drawn pixel: the letters are drawn at "pixels"
  // and each pixel becomes a block of that many texels a side.
  int block;
  // Light letters with no outline, lowered this many pixels in their box.
  bool plain;
  int lowered;
};
// "firaBlack" is the keyboard's corner symbols' font, drawn at 0.8 (a fifth
// of a texel a window pixel in the 1,024-row window) on the dark keys: a
// letter drawn at 12 pixels and blown up 5 times comes back whole at that
// size, where a fine 54-pixel letter loses most of its strokes. Its text
// hangs from 25 pixels above the key's place, 6 above the key's top edge:
// its ink stands 4 pixels lower, inside the key.
const FontSpec kFonts[] = {
    {"fira", Face::Sans, 48, 1, false, 0},
    {"firaBold", Face::Bold, 48, 1, false, 0},
    {"firaBlack", Face::CondensedBold, 12, 5, true, 4},
};
constexpr int kOutline = 2;
int OutlineOf(const FontSpec& spec) { return spec.plain ? 0 : kOutline; }
const Color kPlainInk = Rgb(0xdfe5ee);

// Each glyph stands in a line box taller than the line: the screens place a
// text by the top of its box (the hotspot, top left, as the text item's
// letters are placed and as its magnifier turns them about their middle)
// and reckon the line's middle about 48 units lower at the fonts' 48 pixels
// (a caption's offset of -190 at scale 4 is -47.5 a unit). So the line
// stands 3/10 of its height below the box's top, with 1/10 below it; the
// taller pitch also keeps lines apart under the negative line spacing
// some texts ask for (-20 to -35).
int PadAbove(int lineHeight) { return lineHeight * 3 / 10; }
int PadBelow(int lineHeight) { return lineHeight / 10; }

// One letter in its box: white with a dark outline, the pen kOutline in
// from the left. The box is the letter's advance plus the outline on both
// sides, widened where the letter's ink reaches past it (an overhanging
// "f", a wide accent on a narrow "i"), so that the frame cuts no ink and
// keeps a clear pixel all round for the texture's filtering.
// A plain font's letter is light, without the outline, in its advance.
Canvas Glyph(const FontSpec& spec, const std::u32string& text, int advance, int ascent, int height) {
  const int slack = spec.pixels / 2;
  const int outline = OutlineOf(spec);
  Canvas wide(advance + 2 * outline + 2 * slack, height);
  const float penX = static_cast<float>(slack + outline);
  const float baseline = static_cast<float>(outline + ascent);
  if (!spec.plain)
    for (int dy = -kOutline; dy <= kOutline; ++dy)
      for (int dx = -kOutline; dx <= kOutline; ++dx)
        if ((dx || dy) && dx * dx + dy * dy <= kOutline * kOutline + 1)
          DrawText(&wide, spec.face, spec.pixels, text, penX + dx, baseline + dy, Color{0.05f, 0.05f, 0.1f, 0.85f});
  DrawText(&wide, spec.face, spec.pixels, text, penX, baseline, spec.plain ? kPlainInk : Color{1, 1, 1, 1});
  int left = slack, right = slack + advance + 2 * outline;  // [left, right)
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < wide.Width(); ++x)
      if (wide.At(x, y).a > 0) left = std::min(left, x - 1), right = std::max(right, x + 2);
  left = std::max(left, 0), right = std::min(right, wide.Width());
  // A plain font's small letters: edge pixels of more than about half
  // coverage become solid, so the strokes stay whole and light at the
  // size they are drawn (a heavier, crisper letter).
  if (spec.plain)
    for (int y = 0; y < height; ++y)
      for (int x = left; x < right; ++x) wide.At(x, y).a = std::min(1.0f, wide.At(x, y).a * 1.8f);
  const int b = spec.block;
  Canvas glyph((right - left) * b, height * b);
  for (int y = 0; y < height * b; ++y)
    for (int x = 0; x < (right - left) * b; ++x) glyph.At(x, y) = wide.At(left + x / b, y / b);
  return glyph;
}

bool LayoutHandles(unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
}  // namespace

std::string FontCharacters() {
  std::string s = "?";
  for (int c = 33; c < 127; ++c)
    if (c != '?') s.push_back(static_cast<char>(c));
  for (int c = 160; c < 256; ++c) s.push_back(static_cast<char>(c));
  return s;
}

bool MakeFonts(const std::string& folder, const std::string& used, std::vector<FontMade>* made,
               std::string* error) {
  const std::string chars = FontCharacters();
  for (unsigned char c : used) {
    if (!LayoutHandles(c) && chars.find(static_cast<char>(c)) == std::string::npos) {
      *error = "the fonts hold no character " + std::to_string(c) + " that the dictionaries use";
      return false;
    }
  }
  paramwriter::Node list;
  list.name = "Fontes";
  list.fields = {{"NbFonte", std::to_string(sizeof kFonts / sizeof kFonts[0])}};
  made->clear();
  for (const FontSpec& spec : kFonts) {
    LineMetrics m = Metrics(spec.face, spec.pixels);
    const int line = m.height + 2 * OutlineOf(spec);
    const int pad = PadAbove(line) + spec.lowered;
    const int height = pad + line + PadBelow(line);
    FontMade font;
    font.label = spec.label;
    font.characters = chars;
    for (unsigned char c : chars) {
      char32_t code = c;
      if (!HasGlyph(spec.face, spec.pixels, code) && c != 0xA0) {
        *error = std::string(spec.label) + ": no glyph for character " + std::to_string(c);
        return false;
      }
      std::u32string text(1, code);
      const int advance = static_cast<int>(std::ceil(TextWidth(spec.face, spec.pixels, text)));
      Frame f;
      f.picture = Glyph(spec, text, advance, m.ascent + pad, height);
      f.hotX = 0;
      f.hotY = 0;
      font.frames.push_back(std::move(f));
    }
    if (!WriteFrameSet(folder, spec.label, font.frames, error)) return false;
    paramwriter::Node entry;
    entry.name = "Fonte";
    entry.fields = {{"Label", spec.label},
                    {"TexFile", std::string(spec.label) + ".tex"},
                    {"UseOffsetX", "1"},
                    {"NbChars", std::to_string(chars.size())}};
    entry.leaf = true;
    entry.data.assign(chars.begin(), chars.end());
    list.children.push_back(entry);
    made->push_back(std::move(font));
  }
  std::vector<uint8_t> bytes;
  paramwriter::Options options;
  return paramwriter::Write(list, options, &bytes, error) && WriteBytes(folder + "/Fontes.bin", bytes, error);
}

}  // namespace datamaker
