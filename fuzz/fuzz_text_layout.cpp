// Text layout over arbitrary texts (chat lines and dictionary texts reach it
// unchecked) and settings: the first eight bytes choose the zone, spacing,
// justification, font count and escapes, the rest is the text. Every
// placed letter must name a font that exists and come from a byte of the
// text, and the layout must end. Lines break at blanks only: a blank or a
// "_" is never drawn as a letter, and without escapes (every other byte a
// letter) a line begins only after a blank, never inside a word that "_"
// holds together. The same text cut to the zone's width (as
// a chat line is cut at the window's edge) keeps a start of the text, ends
// in the ellipsis when cut, and its first line is then no wider than the
// width unless only the ellipsis is left.
#include <cstdint>
#include <cstring>
#include <string>

#include "scene/text/text_layout.h"

namespace {
class Glyphs : public zov_cGlyphSource {
 public:
  explicit Glyphs(int32_t scale) : scale_(scale) {}
  int32_t GetGlyphWidth(uint8_t c) const override { return scale_ * (1 + (c % 13)); }

 private:
  int32_t scale_;
};
const Glyphs kFonts[ZOV_TEXT_MAX_FONTS] = {Glyphs(1), Glyphs(2), Glyphs(3), Glyphs(0)};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > 4096) return 0;
  zov_TextLayoutSettings s = zov_DefaultLayoutSettings();
  s.fontCount = 1 + data[0] % ZOV_TEXT_MAX_FONTS;
  for (int i = 0; i < s.fontCount; ++i) s.fonts[i] = &kFonts[i];
  s.zoneWidth = static_cast<uint16_t>(data[1] * 4);
  s.zoneHeight = static_cast<uint16_t>(data[2] * 16);
  s.interChar = static_cast<int8_t>(data[3]) / 8;
  s.interLine = static_cast<int8_t>(data[4]) / 4;
  s.justifyX = data[5] % 3;
  s.justifyY = data[5] / 3 % 4;
  s.escapes = (data[6] & 1) != 0;
  s.proportional = (data[6] & 2) != 0;
  s.fontWidth = 1 + data[7] % 20;
  s.fontHeight = 10;
  s.spaceWidth = s.interChar + s.fontWidth / 2;
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  zov_TextLayoutResult r;
  zov_LayoutText(text.c_str(), s, &r);
  const size_t length = std::strlen(text.c_str());
  if (r.letters.size() > length) __builtin_trap();
  for (const zov_PlacedLetter& l : r.letters) {
    if (l.font < 0 || l.font >= s.fontCount) __builtin_trap();
    if (l.character == 0 || !std::memchr(text.c_str(), l.character, length)) __builtin_trap();
  }
  if (r.lines < 1) __builtin_trap();
  for (const zov_PlacedLetter& l : r.letters)
    if (l.character == ' ' || l.character == '_') __builtin_trap();
  if (!s.escapes) {
    // The placed letters are the text's other bytes in order; between the
    // last letter of a line and the first of the next stands a blank.
    size_t at = 0;
    bool blankSince = false;
    for (size_t i = 0; i < r.letters.size(); ++i) {
      for (;; ++at) {
        if (at >= length) __builtin_trap();
        const char c = text[at];
        if (c != ' ' && c != '_') break;
        blankSince |= c == ' ';
      }
      if (static_cast<uint8_t>(text[at]) != r.letters[i].character) __builtin_trap();
      if (i > 0 && r.letters[i].y != r.letters[i - 1].y && !blankSince) __builtin_trap();
      blankSince = false;
      ++at;
    }
  }

  const int32_t width = data[1] * 4;
  std::string cut;
  const bool wasCut = zov_CutTextToWidth(text.c_str(), s, width, "...", &cut);
  if (!wasCut) {
    if (cut != text.c_str()) __builtin_trap();
    return 0;
  }
  if (cut.size() < 3 || cut.compare(cut.size() - 3, 3, "...") != 0) __builtin_trap();
  const std::string kept = cut.substr(0, cut.size() - 3);
  if (std::strncmp(kept.c_str(), text.c_str(), kept.size()) != 0) __builtin_trap();
  if (!kept.empty()) {
    zov_TextLayoutSettings one = s;
    one.zoneWidth = 0;
    one.zoneHeight = 0;
    zov_LayoutText(cut.c_str(), one, &r);
    if (r.width > width) __builtin_trap();
  }
  return 0;
}
