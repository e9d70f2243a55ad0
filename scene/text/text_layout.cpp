// Text layout: reading with escapes, measuring and wrapping lines, placing
// and justifying letters.
#include "scene/text/text_layout.h"

namespace {

enum Token { TOKEN_LETTER, TOKEN_BLANK, TOKEN_HARD_BLANK, TOKEN_LINE_END, TOKEN_END };

// Reads one character at *pos, taking font switches on the way; *character
// holds the letter's byte.
Token Read(const char* text, int32_t* pos, int* font, int fontCount, bool escapes, uint8_t* character) {
  for (;;) {
    const uint8_t c = static_cast<uint8_t>(text[*pos]);
    if (c == 0) return TOKEN_END;
    ++*pos;
    if (escapes) {
      if (c >= 1 && c <= fontCount) {
        *font = c - 1;
        continue;
      }
      if (c == '\n') return TOKEN_LINE_END;
      if (c == '\\') {
        const uint8_t next = static_cast<uint8_t>(text[*pos]);
        if (next == '\\') {
          ++*pos;
          *character = '\\';
          return TOKEN_LETTER;
        }
        if (next == 'n') {
          ++*pos;
          return TOKEN_LINE_END;
        }
        if (next >= '1' && next < '1' + fontCount) {
          ++*pos;
          *font = next - '1';
          continue;
        }
        // A backslash at the end, or before anything else, is a letter.
        *character = '\\';
        return TOKEN_LETTER;
      }
    }
    if (c == ' ') return TOKEN_BLANK;
    if (c == '_') return TOKEN_HARD_BLANK;
    *character = c;
    return TOKEN_LETTER;
  }
}

int32_t Advance(const zov_TextLayoutSettings& s, int font, uint8_t c) {
  if (!s.proportional) return s.fontWidth + s.interChar;
  const zov_cGlyphSource* source = font >= 0 && font < ZOV_TEXT_MAX_FONTS ? s.fonts[font] : nullptr;
  return (source ? source->GetGlyphWidth(c) : 0) + s.interChar;
}

struct LineMeasure {
  int32_t width;
  int32_t end;      // first byte not placed on this line
  int32_t next;     // where the next line starts reading
  int nextFont;
};

// Step a: one line from pos in font. Lines break at blanks only: a "_"
// is a blank inside its word, drawn as one, so words joined by it (French
// "sec_: la donne") move to the next line together.
LineMeasure Measure(const char* text, int32_t pos, int font, const zov_TextLayoutSettings& s) {
  const int32_t zone = s.zoneWidth;
  int32_t lineWidth = 0, wordWidth = 0;
  int32_t wordStart = pos;
  int wordFont = font;
  bool spaceAdded = false, lineHasWord = false, wordEmpty = true;
  for (;;) {
    const int32_t tokenStart = pos;
    uint8_t c = 0;
    const Token token = Read(text, &pos, &font, s.fontCount, s.escapes, &c);
    if (token == TOKEN_LETTER) {
      wordWidth += Advance(s, font, c);
      wordEmpty = false;
      continue;
    }
    if (token == TOKEN_HARD_BLANK) {
      wordWidth += s.spaceWidth;
      wordEmpty = false;
      continue;
    }
    // The word is closed. It goes to the next line when it would make this
    // one wider than the zone; a word wider than the zone itself still
    // starts a line of its own. With a zone width of 0 only empty words,
    // that is blanks in a row, break (a word that a negative letter spacing
    // makes 0 wide or less is still a word).
    const bool breaks = zone > 0 ? wordWidth <= zone || lineHasWord : wordEmpty;
    if (lineWidth + wordWidth > zone && breaks) {
      if (spaceAdded) lineWidth -= s.spaceWidth;
      return {lineWidth, wordStart, wordStart, wordFont};
    }
    lineWidth += wordWidth;
    if (wordWidth > 0) lineHasWord = true;
    if (token == TOKEN_LINE_END) return {lineWidth, tokenStart, pos, font};
    if (token == TOKEN_END) return {lineWidth, tokenStart, pos, font};
    lineWidth += s.spaceWidth;
    spaceAdded = true;
    wordWidth = 0;
    wordEmpty = true;
    wordStart = pos;
    wordFont = font;
  }
}

}  // namespace

zov_TextLayoutSettings zov_DefaultLayoutSettings() {
  zov_TextLayoutSettings s{};
  s.justifyX = ZOV_JUSTIFY_LEFT;
  s.justifyY = ZOV_JUSTIFY_NONE;
  s.proportional = true;
  s.escapes = true;
  return s;
}

void zov_LayoutText(const char* text, const zov_TextLayoutSettings& s, zov_TextLayoutResult* result) {
  result->letters.clear();
  result->width = 0;
  result->height = 0;
  result->lines = 0;
  if (!text) text = "";
  int font = s.startFont;
  int32_t pos = 0;
  int32_t y = 0;
  do {
    const LineMeasure line = Measure(text, pos, font, s);
    if (line.width > result->width) result->width = line.width;
    int32_t x = 0;
    if (s.justifyX == ZOV_JUSTIFY_CENTRE) x = -(line.width / 2);
    else if (s.justifyX == ZOV_JUSTIFY_RIGHT) x = -line.width;
    // Step d: the same characters again, placed.
    while (pos < line.end) {
      uint8_t c = 0;
      const Token token = Read(text, &pos, &font, s.fontCount, s.escapes, &c);
      if (token == TOKEN_LETTER) {
        result->letters.push_back({font, c, static_cast<float>(x), static_cast<float>(y)});
        x += Advance(s, font, c);
      } else if (token == TOKEN_BLANK || token == TOKEN_HARD_BLANK) {
        x += s.spaceWidth;
      } else {
        break;
      }
    }
    pos = line.next;
    font = line.nextFont;
    y += s.fontHeight + s.interLine;
    ++result->lines;
  } while (y <= s.zoneHeight && text[pos] != 0);
  result->height = static_cast<int16_t>(y - s.fontHeight);
  result->endFont = font;
  if (s.justifyY != ZOV_JUSTIFY_NONE) {
    const int32_t shift = s.justifyY == ZOV_JUSTIFY_CENTRE ? result->height / 2 : result->height;
    for (zov_PlacedLetter& letter : result->letters) letter.y -= static_cast<float>(shift);
  }
}

bool zov_CutTextToWidth(const char* text, const zov_TextLayoutSettings& settings, int32_t width, const char* ellipsis,
                        std::string* out) {
  if (!text) text = "";
  if (!ellipsis) ellipsis = "";
  zov_TextLayoutSettings s = settings;
  s.zoneWidth = 0;
  const LineMeasure line = Measure(text, 0, s.startFont, s);
  if (line.width <= width) {
    out->assign(text);
    return false;
  }
  // The longest start whose letters and the ellipsis (in the font current
  // at the cut) fit; blanks count where a letter follows them.
  int32_t pos = 0, x = 0, kept = 0;
  int font = s.startFont;
  while (pos < line.end) {
    uint8_t c = 0;
    const Token token = Read(text, &pos, &font, s.fontCount, s.escapes, &c);
    if (token == TOKEN_LINE_END || token == TOKEN_END) break;
    x += token == TOKEN_LETTER ? Advance(s, font, c) : s.spaceWidth;
    if (token != TOKEN_LETTER) continue;
    int32_t tail = 0;
    for (const char* e = ellipsis; *e; ++e) tail += Advance(s, font, static_cast<uint8_t>(*e));
    if (x + tail > width) break;
    kept = pos;
  }
  out->assign(text, static_cast<size_t>(kept));
  out->append(ellipsis);
  return true;
}
