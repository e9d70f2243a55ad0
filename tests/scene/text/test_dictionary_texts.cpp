// The texts of the ten dictionaries, read as the data maker reads them
// (Dico.tsv and languages.txt, fallbacks taken), laid out by the text
// layout: where a mark must stay with its word a text holds "_", the blank
// that never breaks, so no line begins with ":", ";", "?", "!" or a closing
// guillemet, nor ends with an opening one, at any zone width. The chat's
// texts keep plain blanks: the greeting goes out to the other players as
// it stands, and chat lines are cut to one line, never broken.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/text/text_layout.h"
#include "tools/datamaker/dico.h"

namespace {

const unsigned char kOpenQuote = 0xAB, kCloseQuote = 0xBB;
// The texts the chat shows among its lines or sends.
const char* const kChatTexts[] = {"TR111", "CHAT_01"};

bool IsChatText(const std::string& key) {
  for (const char* chat : kChatTexts)
    if (key == chat) return true;
  return false;
}
bool ClosesWord(unsigned char c) { return c == ':' || c == ';' || c == '?' || c == '!' || c == kCloseQuote; }
// A mark alone (TR019, ":") stands where a screen's format puts it, between
// other texts: the blanks around it are the format's.
bool IsMarkAlone(const std::string& text) {
  for (unsigned char c : text)
    if (std::isalnum(c) || c >= 0xC0) return false;
  return true;
}
bool Checked(const std::string& key, const std::string& text) { return !IsChatText(key) && !IsMarkAlone(text); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

const std::vector<datamaker::Dictionary>& Dictionaries() {
  static const std::vector<datamaker::Dictionary> dictionaries = [] {
    std::vector<datamaker::Dictionary> out;
    std::string error;
    const std::string folder = std::string(VIVAR_SOURCE_DIR) + "/data/dico/";
    EXPECT_TRUE(datamaker::ReadDictionaries(ReadFile(folder + "Dico.tsv"), ReadFile(folder + "languages.txt"), &out,
                                            &error))
        << error;
    return out;
  }();
  return dictionaries;
}

const std::string* TextOf(const datamaker::Dictionary& d, const char* key) {
  for (const auto& text : d.texts)
    if (text.first == key) return &text.second;
  return nullptr;
}

// Letters of uneven widths, as a proportional font has them.
class UnevenGlyphs : public zov_cGlyphSource {
 public:
  int32_t GetGlyphWidth(uint8_t c) const override { return 6 + c % 11; }
};
const int32_t kSpaceWidth = 8, kZoneStep = 7;

TEST(DictionaryTexts, NoLineBeginsWithTheMarkOfTheWordBefore) {
  const UnevenGlyphs glyphs;
  zov_TextLayoutSettings s = zov_DefaultLayoutSettings();
  s.fonts[0] = &glyphs;
  s.fontCount = 1;
  s.fontWidth = 16;
  s.fontHeight = 20;
  s.spaceWidth = kSpaceWidth;
  s.zoneHeight = 0xFFFF;
  ASSERT_EQ(Dictionaries().size(), 10u);
  zov_TextLayoutResult r;
  for (const datamaker::Dictionary& d : Dictionaries()) {
    for (const auto& [key, text] : d.texts) {
      if (!Checked(key, text)) continue;
      s.zoneWidth = 0;
      zov_LayoutText(text.c_str(), s, &r);
      // Zones up to the text's width. A line ends before a mark in the
      // zones from the width before its blank to the width with the mark,
      // a blank and a mark wide (at least 8 + 6): a step of 7 meets each.
      for (int32_t zone = 1; zone <= r.width; zone += kZoneStep) {
        s.zoneWidth = static_cast<uint16_t>(zone);
        zov_TextLayoutResult lines;
        zov_LayoutText(text.c_str(), s, &lines);
        for (size_t i = 0; i < lines.letters.size(); ++i) {
          const bool first = i == 0 || lines.letters[i].y != lines.letters[i - 1].y;
          const bool last = i + 1 == lines.letters.size() || lines.letters[i + 1].y != lines.letters[i].y;
          const unsigned char c = lines.letters[i].character;
          ASSERT_FALSE(first && ClosesWord(c)) << d.suffix << " " << key << " at zone " << zone << ": \"" << text
                                               << "\" has a line that begins with '" << c << "'";
          ASSERT_FALSE(last && !first && c == kOpenQuote)
              << d.suffix << " " << key << " at zone " << zone << ": \"" << text << "\"";
        }
      }
    }
  }
}

// French spaces ":", ";", "?", "!" and the guillemets; its texts do it with
// "_". The score lines' formats put a mark right after some texts, which
// then end in the space.
TEST(DictionaryTexts, FrenchSpacesItsMarksWithTheBlankThatNeverBreaks) {
  ASSERT_FALSE(Dictionaries().empty());
  const datamaker::Dictionary& french = Dictionaries()[0];
  ASSERT_EQ(french.suffix, "FR");
  struct Followed {
    const char* key;
    const char* mark;  // what the score line's format puts after the text
  } const followed[] = {{"TR063", "!"}, {"TR064", "!"}, {"TR066", "!"}, {"TR067", ":"},
                        {"TR068", "!"}, {"TR069", "!"}, {"TR074", "!"}, {"TR077", "!"}};
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& [key, text] : french.texts)
    if (Checked(key, text)) shown.emplace_back(key, text);
  for (const Followed& f : followed) {
    const std::string* text = TextOf(french, f.key);
    ASSERT_NE(text, nullptr) << f.key;
    shown.emplace_back(std::string(f.key) + " in its score line", *text + f.mark);
  }
  for (const auto& [key, text] : shown) {
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (ClosesWord(c)) EXPECT_TRUE(i > 0 && text[i - 1] == '_') << key << ": \"" << text << "\"";
      if (c == kOpenQuote) EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '_') << key << ": \"" << text << "\"";
    }
  }
}

// The chat shows and sends its texts as they stand: a "_" would reach the
// other players as a "_".
TEST(DictionaryTexts, ChatTextsKeepPlainBlanks) {
  ASSERT_EQ(Dictionaries().size(), 10u);
  for (const datamaker::Dictionary& d : Dictionaries())
    for (const char* key : kChatTexts) {
      const std::string* text = TextOf(d, key);
      ASSERT_NE(text, nullptr) << d.suffix << " " << key;
      EXPECT_EQ(text->find('_'), std::string::npos) << d.suffix << " " << key << ": \"" << *text << "\"";
    }
}

// Leaving a game that could not be saved: the notice's second line says
// that pressing again leaves anyway (never "leave again to leave").
TEST(DictionaryTexts, UnsavedLeaveSaysPressingAgainLeavesAnyway) {
  struct Anyway {
    const char* suffix;
    const char* word;  // Latin-1
  } const anyway[] = {{"FR", "quand m\xeame"}, {"EN", "anyway"},  {"GE", "Trotzdem"},   {"IT", "comunque"},
                      {"SP", "igualmente"},    {"NL", "toch"},    {"PO", "na mesma"},   {"DA", "alligevel"},
                      {"NO", "likevel"},       {"SW", "\xe4nd\xe5"}};
  ASSERT_EQ(Dictionaries().size(), 10u);
  for (const Anyway& a : anyway) {
    const datamaker::Dictionary* d = nullptr;
    for (const datamaker::Dictionary& each : Dictionaries())
      if (each.suffix == a.suffix) d = &each;
    ASSERT_NE(d, nullptr) << a.suffix;
    const std::string* text = TextOf(*d, "SAVGOUT");
    ASSERT_NE(text, nullptr) << a.suffix;
    const size_t lineEnd = text->find("\\n");
    ASSERT_NE(lineEnd, std::string::npos) << a.suffix << ": \"" << *text << "\"";
    EXPECT_NE(text->find(a.word, lineEnd), std::string::npos) << a.suffix << ": \"" << *text << "\"";
  }
}

}  // namespace
