// Text layout on fonts of known glyph widths: wrapping, escapes, font
// switches, justification, spacing and the text's height.
#include <gtest/gtest.h>

#include <string>

#include "scene/text/text_layout.h"

namespace {

// Every glyph 10 wide, "W" 30 and "i" 4; a second font twice as wide.
class FixedGlyphs : public zov_cGlyphSource {
 public:
  explicit FixedGlyphs(int32_t scale) : scale_(scale) {}
  int32_t GetGlyphWidth(uint8_t c) const override { return scale_ * (c == 'W' ? 30 : c == 'i' ? 4 : 10); }

 private:
  int32_t scale_;
};

const FixedGlyphs kFont1(1), kFont2(2);

zov_TextLayoutSettings Settings() {
  zov_TextLayoutSettings s = zov_DefaultLayoutSettings();
  s.fonts[0] = &kFont1;
  s.fonts[1] = &kFont2;
  s.fontCount = 2;
  s.fontWidth = 10;
  s.fontHeight = 20;
  s.spaceWidth = 5;
  s.zoneHeight = 1000;
  return s;
}

// The letters of each line as text, lines by "|", and the x of each line's
// first letter.
std::string Lines(const zov_TextLayoutResult& r) {
  std::string out;
  float y = r.letters.empty() ? 0 : r.letters[0].y;
  for (const zov_PlacedLetter& l : r.letters) {
    if (l.y != y) {
      out += "|";
      y = l.y;
    }
    out += static_cast<char>(l.character);
  }
  return out;
}

struct Case {
  const char* name;
  const char* text;
  uint16_t zoneWidth;
  const char* lines;
  int32_t width;
  int lineCount;
};

// Lays the case's text out in its zone: its lines, widest line and height.
void ExpectLayout(const Case& c) {
  SCOPED_TRACE(c.name);
  zov_TextLayoutSettings s = Settings();
  s.zoneWidth = c.zoneWidth;
  zov_TextLayoutResult r;
  zov_LayoutText(c.text, s, &r);
  EXPECT_EQ(Lines(r), c.lines);
  EXPECT_EQ(r.width, c.width);
  EXPECT_EQ(r.lines, c.lineCount);
  EXPECT_EQ(r.height, c.lineCount * 20 - 20);
}

TEST(TextLayout, WrapsWordsInsideTheZone) {
  const std::string longText = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
  const Case cases[] = {
      // Zone width 0: single blanks never break.
      {"no zone", longText.c_str(), 0, "aaaabbbbccccddddeeeeffffgggghhhhiiiijjjjkkkkllll", 11 * 40 + 16 + 11 * 5, 1},
      // 40 per word, 5 per blank: ten words make 445, eleven 490, twelve 535.
      {"zone 500", "aaaa bbbb cccc dddd eeee ffff gggg hhhh jjjj kkkk llll mmmm", 500,
       "aaaabbbbccccddddeeeeffffgggghhhhjjjjkkkkllll|mmmm", 490, 2},
      // Zone width 0: blanks in a row end the line; the second blank
      // starts the next one.
      {"double blank", "ab  cd", 0, "ab|cd", 25, 2},
      // A word wider than the zone stands alone, wider than the zone.
      {"wide word", "ab WWWW cd", 50, "ab|WWWW|cd", 120, 3},
      {"wide first", "WWWW ab", 50, "WWWW|ab", 120, 2},
      {"line ends", "ab\\ncd\nef", 0, "ab|cd|ef", 20, 3},
      {"backslashes", "a\\\\b", 0, "a\\b", 30, 1},
      {"backslash last", "ab\\", 0, "ab\\", 30, 1},
      {"backslash other", "a\\x", 0, "a\\x", 30, 1},
      // "_" is a blank that never breaks.
      {"hard blank", "aaaa_bbbb cc", 90, "aaaabbbb|cc", 85, 2},
      {"exact fit", "aaaa bbbb", 85, "aaaabbbb", 85, 1},
      {"one over", "aaaa bbbb", 84, "aaaa|bbbb", 40, 2},
  };
  for (const Case& c : cases) ExpectLayout(c);
}

TEST(TextLayout, NoZoneKeepsOneLineOfEveryWord) {
  zov_TextLayoutSettings s = Settings();
  zov_TextLayoutResult r;
  zov_LayoutText("aaaa bbbb cccc", s, &r);
  EXPECT_EQ(r.lines, 1);
  EXPECT_EQ(r.width, 3 * 40 + 2 * 5);
  ASSERT_EQ(r.letters.size(), 12u);
  EXPECT_EQ(r.letters[4].x, 45);  // after "aaaa" and a blank
  EXPECT_EQ(r.letters[8].x, 90);
}

// With zone width 0 only an empty word (blanks in a row) breaks: a letter
// spacing of -10 makes "cd" 0 wide, still a word, and the line whole (a
// chat line cut to its width and shown again stays on one line).
TEST(TextLayout, NoZoneBreaksOnlyAtAnEmptyWord) {
  zov_TextLayoutSettings s = Settings();
  s.interChar = -10;
  zov_TextLayoutResult r;
  zov_LayoutText("ab cd", s, &r);
  EXPECT_EQ(r.lines, 1);
  EXPECT_EQ(Lines(r), "abcd");
  zov_LayoutText("ab  cd", s, &r);
  EXPECT_EQ(r.lines, 2);
}

TEST(TextLayout, FontSwitchesByEscapeAndByte) {
  zov_TextLayoutSettings s = Settings();
  zov_TextLayoutResult r;
  zov_LayoutText("a\\2bc\\1d", s, &r);
  ASSERT_EQ(Lines(r), "abcd");
  EXPECT_EQ(r.letters[0].font, 0);
  EXPECT_EQ(r.letters[1].font, 1);
  EXPECT_EQ(r.letters[2].font, 1);
  EXPECT_EQ(r.letters[3].font, 0);
  // The second font's letters are twice as wide.
  EXPECT_EQ(r.letters[2].x, 30);
  EXPECT_EQ(r.letters[3].x, 50);
  EXPECT_EQ(r.width, 60);
  // A byte 2 switches too; "\3" names no font here and is two letters.
  zov_LayoutText("a\x02" "b\\3", s, &r);
  EXPECT_EQ(Lines(r), "ab\\3");
  EXPECT_EQ(r.letters[1].font, 1);
  // Without escapes every byte is a letter.
  s.escapes = false;
  zov_LayoutText("a\\2b", s, &r);
  EXPECT_EQ(Lines(r), "a\\2b");
  EXPECT_EQ(r.letters[3].font, 0);
}

TEST(TextLayout, FontCarriesAcrossAWrappedLine) {
  zov_TextLayoutSettings s = Settings();
  s.zoneWidth = 50;
  zov_TextLayoutResult r;
  zov_LayoutText("ab \\2cd ef", s, &r);
  // "ab" then "cd" in font 2 (40 wide) cannot join; "ef" stays in font 2.
  ASSERT_EQ(Lines(r), "ab|cd|ef");
  EXPECT_EQ(r.letters[2].font, 1);
  EXPECT_EQ(r.letters[4].font, 1);
  EXPECT_EQ(r.letters[4].x, 0);
  EXPECT_EQ(r.endFont, 1);
}

TEST(TextLayout, JustificationAndSpacing) {
  struct J {
    int16_t jx, jy;
    int16_t interChar, interLine;
    float firstX, secondLineX, firstY;
    int16_t height;
  };
  // Two lines: "abcd" (40) and "ab" (20).
  const J cases[] = {
      {0, 3, 0, 0, 0, 0, 0, 20},
      {2, 3, 0, 0, -20, -10, 0, 20},
      {1, 3, 0, 0, -40, -20, 0, 20},
      {0, 0, 0, 0, 0, 0, -20, 20},
      {0, 1, 0, 0, 0, 0, -20, 20},
      {0, 2, 0, 5, 0, 0, -15, 30},   // half the height
      {2, 3, 2, 0, -24, -12, 0, 20}, // widths 48 and 24: InterChar on every letter
      {0, 3, 0, -30, 0, 0, 0, -40},  // lines closer than a font height
  };
  for (const J& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jx << "," << c.jy << " ic " << c.interChar << " il " << c.interLine);
    zov_TextLayoutSettings s = Settings();
    s.justifyX = c.jx;
    s.justifyY = c.jy;
    s.interChar = c.interChar;
    s.interLine = c.interLine;
    s.zoneHeight = 100;
    zov_TextLayoutResult r;
    zov_LayoutText("abcd\nab", s, &r);
    ASSERT_EQ(r.letters.size(), 6u);
    EXPECT_EQ(r.letters[0].x, c.firstX);
    EXPECT_EQ(r.letters[4].x, c.secondLineX);
    EXPECT_EQ(r.letters[0].y, c.firstY);
    EXPECT_EQ(r.letters[4].y - r.letters[0].y, 20 + c.interLine);
    EXPECT_EQ(r.height, c.height);
  }
}

TEST(TextLayout, ZoneHeightLimitsTheLines) {
  zov_TextLayoutSettings s = Settings();
  zov_TextLayoutResult r;
  s.zoneHeight = 0;  // one line only
  zov_LayoutText("ab\ncd\nef", s, &r);
  EXPECT_EQ(Lines(r), "ab");
  EXPECT_EQ(r.height, 0);
  s.zoneHeight = 40;  // y 20 and 40 still lay out a line
  zov_LayoutText("ab\ncd\nef\ngh", s, &r);
  EXPECT_EQ(Lines(r), "ab|cd|ef");
  EXPECT_EQ(r.height, 40);
}

TEST(TextLayout, FixedAdvanceWhenNotProportional) {
  zov_TextLayoutSettings s = Settings();
  s.proportional = false;
  s.fontWidth = 12;
  s.interChar = 1;
  zov_TextLayoutResult r;
  zov_LayoutText("iWi", s, &r);
  ASSERT_EQ(r.letters.size(), 3u);
  EXPECT_EQ(r.letters[1].x, 13);
  EXPECT_EQ(r.letters[2].x, 26);
  EXPECT_EQ(r.width, 39);
}

TEST(TextLayout, EmptyAndNullTextsPlaceNothing) {
  zov_TextLayoutSettings s = Settings();
  zov_TextLayoutResult r;
  zov_LayoutText("", s, &r);
  EXPECT_TRUE(r.letters.empty());
  EXPECT_EQ(r.width, 0);
  zov_LayoutText(nullptr, s, &r);
  EXPECT_TRUE(r.letters.empty());
  // No fonts: letters are placed, nothing wide.
  zov_TextLayoutSettings none = zov_DefaultLayoutSettings();
  zov_LayoutText("abc", none, &r);
  EXPECT_EQ(r.letters.size(), 3u);
  EXPECT_EQ(r.width, 0);
}

// Lines break at blanks only. "_" is a blank that never breaks: the texts
// put it where a mark must stay with its word (the French blank before ":",
// ";", "?", "!" and "\xbb", after "\xab"), and the words it joins move to
// the next line together; a plain blank breaks wherever the line is full,
// before a mark too. 40 per word of four, 10 per letter or mark, 5 per
// blank of either kind.
TEST(TextLayout, HardBlankKeepsMarksWithTheirWord) {
  const Case cases[] = {
      // "aaaa bbbb" is 85; "_:" would make 100: "bbbb_:" goes down whole.
      {"colon", "aaaa bbbb_: cc", 95, "aaaa|bbbb:cc", 80, 2},
      {"question", "aaaa bbbb_?", 95, "aaaa|bbbb?", 55, 2},
      {"exclamation", "aaaa bbbb_!", 95, "aaaa|bbbb!", 55, 2},
      {"semicolon", "aaaa bbbb_; cc", 95, "aaaa|bbbb;cc", 80, 2},
      {"guillemets", "aa \xab_bbbb_\xbb cc", 90, "aa|\xab" "bbbb\xbb|cc", 70, 3},
      {"opening guillemet", "aaaa \xab_bb", 65, "aaaa|\xab" "bb", 40, 2},
      // A plain blank is a break like any other, before a mark too.
      {"plain blank", "aaaa bbbb : cc", 95, "aaaabbbb|:cc", 85, 2},
      {"plain closing guillemet", "aa \xab bbbb \xbb cc", 90, "aa\xab" "bbbb|\xbb" "cc", 80, 2},
      // A mark that fits stays where it is.
      {"fits", "aaaa bbbb_: cc", 100, "aaaabbbb:|cc", 100, 2},
      // The French rules' line: "sec_:" moves down, never ": la donne";
      // with a plain blank the line would begin with the colon.
      {"rules", "le Petit sec_: la donne est refaite.", 115, "lePetit|sec:la|donneest|refaite.", 85, 4},
      {"rules, plain", "le Petit sec : la donne est refaite.", 115, "lePetitsec|:ladonne|estrefaite.", 109, 3},
      // Joined words wider than the zone stand alone on their line, wider.
      {"wide run", "bbbb_: cc", 50, "bbbb:|cc", 55, 2},
      {"two marks", "aaaa bbbb_?_!", 100, "aaaa|bbbb?!", 70, 2},
      // A "_" at the end of a text is a blank the line keeps.
      {"trailing", "aaaa_", 0, "aaaa", 45, 1},
      // Zone width 0: still one line.
      {"no zone", "aa_: bb_?", 0, "aa:bb?", 75, 1},
  };
  for (const Case& c : cases) ExpectLayout(c);
  // "_" is drawn as a blank: no letter, one space width.
  zov_TextLayoutResult r;
  zov_LayoutText("ab_:", Settings(), &r);
  ASSERT_EQ(Lines(r), "ab:");
  EXPECT_EQ(r.letters[2].x, 25);
}

// An item of one line cut to a width: its text when its first line fits,
// else the longest start that fits beside the ellipsis, blanks at the cut
// dropped, never half an escape.
TEST(TextLayout, CutsALineToAWidth) {
  struct Cut {
    const char* name;
    const char* text;
    int32_t width;
    bool escapes;
    const char* shown;
    bool cut;
  };
  const std::string longLine(1023, 'x');
  const Cut cases[] = {
      {"fits", "abc", 30, true, "abc", false},
      {"empty", "", 0, true, "", false},
      // "..." is 30: a letter stays while it ends at 20 or less.
      {"cut", "abcdef", 50, true, "ab...", true},
      {"blank at the cut", "ab cdef", 60, true, "ab...", true},
      {"blank inside", "ab cdefg", 65, true, "ab c...", true},
      {"nothing fits", "WWWW", 20, true, "...", true},
      // "\\" is one letter: both bytes stay.
      {"escaped backslash", "a\\\\bcdef", 50, true, "a\\\\...", true},
      {"no escapes", "a\\\\bcdef", 50, false, "a\\...", true},
      // The ellipsis in the font of the cut (font 2: 60 wide).
      {"font switch", "a\\2bbbbb", 100, true, "a\\2b...", true},
      // Only the first line counts, as an item of one line shows it.
      {"line end", "ab\\ncdefghij", 30, true, "ab\\ncdefghij", false},
      {"double blank", "ab  cdefghij", 40, true, "ab  cdefghij", false},
      // A long line (a broadcast) cut once, to its start.
      {"long", longLine.c_str(), 95, true, "xxxxxx...", true},
  };
  for (const Cut& c : cases) {
    SCOPED_TRACE(c.name);
    zov_TextLayoutSettings s = Settings();
    s.escapes = c.escapes;
    s.zoneHeight = 0;
    std::string out = "old";
    EXPECT_EQ(zov_CutTextToWidth(c.text, s, c.width, "...", &out), c.cut);
    EXPECT_EQ(out, c.shown);
    // What is shown is no wider than the width (but for the ellipsis alone).
    zov_TextLayoutResult r;
    zov_LayoutText(out.c_str(), s, &r);
    if (out != "...") EXPECT_LE(r.width, c.width) << out;
  }
}

}  // namespace
