// The data maker's pieces, each checked against the reader that will take
// its output: the dictionary source and its Latin-1 texts, frame-set
// descriptions through the engine's parameter-file reader, page packing,
// the wave writer, and the fonts' coverage of the dictionaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "tools/datamaker/dico.h"
#include "tools/datamaker/fonts.h"
#include "tools/datamaker/frameset.h"
#include "tools/datamaker/glyphs.h"
#include "tools/datamaker/sounds.h"
#include "tools/datamaker/sprites.h"

namespace dm = datamaker;

namespace {
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool ReadFile(const char* path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  *out = all.str();
  return in.good() || in.eof();
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}
}  // namespace

TEST(DataMakerText, Latin1KeepsWhatTheFontsHoldAndRefusesTheRest) {
  std::string out, error;
  ASSERT_TRUE(dm::ToLatin1("\xC3\x80 vous, \xC3\xA9t\xC3\xA9 \xC2\xA0!", &out, &error));
  EXPECT_EQ(out, "\xC0 vous, \xE9t\xE9 \xA0!");
  // "œ" and "€" lie beyond Latin-1; a cut sequence is no character either.
  for (const char* bad : {"C\xC5\x93ur", "5 \xE2\x82\xAC", "fin \xC3"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(dm::ToLatin1(bad, &out, &error));
    EXPECT_NE(error.find("Latin-1"), std::string::npos) << error;
  }
}

TEST(DataMakerText, LanguagesTakeTheirColumnAndBadSourcesAreRefused) {
  const std::string table =
      "# comment\n"
      "KEY\tFR\tEN\tGE\n"
      "TR001\tOui\tYes\tJa\n"
      "TR002\tL\xC3\xA0\\n-bas\tOver\\\\there\t\n"
      "TR003\tNon\tNo\n";
  std::vector<dm::Dictionary> dicos;
  std::string error;
  ASSERT_TRUE(dm::ReadDictionaries(table, "FR FR -\nGE GE EN  German\nIT EN -  Italian\n", &dicos, &error))
      << error;
  ASSERT_EQ(dicos.size(), 3u);
  EXPECT_EQ(dicos[0].suffix, "FR");
  EXPECT_EQ(dicos[0].texts[1].second, "L\xE0\\n-bas");
  EXPECT_EQ(dicos[1].suffix, "GE");
  EXPECT_EQ(dicos[1].texts[0].second, "Ja");
  // An empty cell and a row ending early both take the fallback's text.
  EXPECT_EQ(dicos[1].texts[1].second, "Over\\\\there");
  EXPECT_EQ(dicos[1].texts[2].second, "No");
  EXPECT_EQ(dicos[2].texts[0].second, "Yes");
  // Escapes resolved: the line end and the backslash are used bytes.
  const std::string used = dm::UsedBytes(dicos);
  EXPECT_NE(used.find('\n'), std::string::npos);
  EXPECT_NE(used.find('\\'), std::string::npos);
  EXPECT_NE(used.find('\xE0'), std::string::npos);
  EXPECT_EQ(used.find('\t'), std::string::npos);

  // The source table keeps what is written: the raw cells tell a missing
  // translation from a present one.
  dm::Table raw;
  ASSERT_TRUE(dm::ReadTable(table, &raw, &error)) << error;
  EXPECT_EQ(dm::Cell(raw, 0, "GE"), "Ja");
  EXPECT_EQ(dm::Cell(raw, 1, "GE"), "");
  EXPECT_EQ(dm::Cell(raw, 2, "GE"), "");
  EXPECT_EQ(dm::Cell(raw, 2, "EN"), "No");

  struct Bad {
    std::string table, languages, says;
  } bad[] = {
      {table + "TR004\n", "FR FR -\n", "line 6"},                              // a key alone
      {table + "TR004\ta\tb\tc\td\n", "FR FR -\n", "line 6"},                 // a tab too many
      {table + "TR001\tSi\tYes\n", "FR FR -\n", "TR001 twice"},
      {table, "GE GE -\n", "TR002: no text in GE"},                           // no text, no fallback
      {table, "IT IT -\n", "no such column"},
      {table, "GE GE IT\n", "no such column"},                                 // unknown fallback
      {table, "# none\n", "no language listed"},
      {"TR001\n", "FR FR -\n", "no language column"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.languages + " / " + b.says);
    EXPECT_FALSE(dm::ReadDictionaries(b.table, b.languages, &dicos, &error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

// The game's own dictionary: each of the ten languages reads its own
// column, every key has a text there, and no text is left in English
// unless the language writes it the same way.
TEST(DataMakerText, EveryKeyIsTranslatedIntoEachLanguage) {
  std::string table, languages, error;
  ASSERT_TRUE(ReadFile(VIVAR_SOURCE_DIR "/data/dico/Dico.tsv", &table));
  ASSERT_TRUE(ReadFile(VIVAR_SOURCE_DIR "/data/dico/languages.txt", &languages));
  dm::Table t;
  std::vector<dm::Language> listed;
  ASSERT_TRUE(dm::ReadTable(table, &t, &error)) << error;
  ASSERT_TRUE(dm::ReadLanguages(languages, &listed, &error)) << error;
  std::vector<std::string> suffixes;
  for (const dm::Language& l : listed) {
    EXPECT_EQ(l.column, l.suffix) << "language " << l.suffix << " reads another language's column";
    suffixes.push_back(l.suffix);
  }
  std::sort(suffixes.begin(), suffixes.end());
  EXPECT_EQ(suffixes, (std::vector<std::string>{"DA", "EN", "FR", "GE", "IT", "NL", "NO", "PO", "SP", "SW"}));

  // Texts that stay as in English, and why.
  struct Same {
    std::vector<std::string> keys, languages;  // no languages: all of them
    const char* why;
  } const same[] = {
      {{"TR009", "TR010", "TR011", "TR012", "TR071", "TR072", "TR073", "TR075"},
       {},
       "the contracts and the poign\xE9" "e keep their French names in every language"},
      {{"TR017"}, {}, "\"Ok\" is the same word"},
      {{"TR019", "TR109"}, {}, "no words: a colon, a format"},
      {{"TR151", "TR152", "TR153", "TR154", "TR155", "TR156"}, {}, "each language's name is written in it"},
      {{"TR008"}, {"NO", "SW"}, "\"Pass\" is the Scandinavian word"},
      {{"TR037"}, {"SP"}, "\"Triple\" is the Spanish word"},
      {{"TR057"}, {"SP", "PO"}, "\"Total\" is the Spanish and Portuguese word"},
      {{"TR132"}, {"GE", "NL"}, "\"Amateur\" is the German and Dutch word"},
      {{"TR185"}, {"SP", "PO"}, "\"Manual\" is the Spanish and Portuguese word"},
      {{"TR216"}, {"GE", "IT", "SP", "NL", "DA"}, "\"Chat\" is the word these languages use"},
  };
  auto allowed = [&](const std::string& key, const std::string& language) {
    for (const Same& s : same)
      if (std::count(s.keys.begin(), s.keys.end(), key) &&
          (s.languages.empty() || std::count(s.languages.begin(), s.languages.end(), language)))
        return true;
    return false;
  };
  ASSERT_FALSE(t.rows.empty());
  for (size_t r = 0; r < t.rows.size(); ++r) {
    const std::string& key = t.rows[r][0];
    const std::string& english = dm::Cell(t, r, "EN");
    EXPECT_FALSE(english.empty()) << key << " has no English text";
    for (const dm::Language& l : listed) {
      if (l.column == "EN") continue;
      const std::string& text = dm::Cell(t, r, l.column);
      EXPECT_FALSE(text.empty()) << key << " has no text in " << l.column;
      if (l.column != "FR" && !text.empty())
        EXPECT_TRUE(text != english || allowed(key, l.column)) << key << " is English in " << l.column << ": " << text;
      // A format or font switch the English text holds, the translation
      // holds as often.
      for (const char* escape : {"%s", "%d", "\\n", "\\1", "\\2", "\\3", "\\4"})
        EXPECT_EQ(Count(text, escape), Count(english, escape)) << key << " in " << l.column << ": " << escape;
    }
  }
  // Every allowed text is still the English one somewhere: a stale entry
  // would hide the next untranslated text.
  for (const Same& s : same)
    for (const std::string& key : s.keys) {
      bool seen = false;
      for (size_t r = 0; r < t.rows.size(); ++r)
        if (t.rows[r][0] == key)
          for (const dm::Language& l : listed)
            seen |= l.column != "EN" && l.column != "FR" && dm::Cell(t, r, l.column) == dm::Cell(t, r, "EN");
      EXPECT_TRUE(seen) << key << " (" << s.why << ") no longer needs its place in the list";
    }
}

TEST(DataMakerFrames, DescriptionReadsBackThroughTheParameterFileReader) {
  core_ParamPoolInit(400, 1);
  std::vector<dm::Placed> placed = {{0, 0, 32, 48, 16, 48}, {34, 0, 300, 20, 0, 10}};
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(dm::FrameSetDescription("page.png", placed, &bytes, &error)) << error;
  core_cParamFile file;
  ASSERT_EQ(file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0), 1);
  const core_cParamNode* root = file.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->GetName(), "FrameSet");
  EXPECT_EQ(root->GetInt("NbGfxFile", 0), 1);
  EXPECT_EQ(root->GetInt("NbSprites", 0), 2);
  EXPECT_EQ(root->GetInt("Filter", -1), 1);
  EXPECT_STREQ(root->GetString("Intensity", ""), "COLORMAP");
  const core_cParamNode* page = root->GetFirstChild()->Find("GfxFile", 0);
  const core_cParamNode* sprites = root->GetFirstChild()->Find("Sprite", 0);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(sprites, nullptr);
  EXPECT_STREQ(page->GetString("GfxFile", ""), "page.png");
  ASSERT_EQ(sprites->GetDataSize(), 48u);
  const unsigned char* e = sprites->GetData() + 24;
  EXPECT_EQ(U32(e), 0u);
  EXPECT_EQ(U32(e + 4), 34u);
  EXPECT_EQ(U32(e + 8), 0u);
  EXPECT_EQ(U16(e + 12), 300);
  EXPECT_EQ(U16(e + 14), 20);
  EXPECT_EQ(U16(e + 16), 0);
  EXPECT_EQ(U16(e + 18), 10);
  EXPECT_EQ(U32(e + 20), 0u);
}

TEST(DataMakerFrames, PagesArePowersOfTwoWithFramesApart) {
  std::vector<dm::Frame> frames;
  for (int i = 0; i < 79; ++i) frames.push_back(dm::Centred(dm::Canvas(270, 150)));
  frames.push_back(dm::Centred(dm::Canvas(5, 300)));
  int w = 0, h = 0;
  std::vector<dm::Placed> placed;
  ASSERT_TRUE(dm::PackFrames(frames, &w, &h, &placed));
  EXPECT_EQ(w & (w - 1), 0);
  EXPECT_EQ(h & (h - 1), 0);
  EXPECT_LE(w, 2048);
  EXPECT_LE(h, 2048);
  ASSERT_EQ(placed.size(), frames.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    const dm::Placed& a = placed[i];
    EXPECT_LE(a.x + a.width, w);
    EXPECT_LE(a.y + a.height, h);
    EXPECT_EQ(a.hotX, a.width / 2);
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const dm::Placed& b = placed[j];
      bool apart = a.x + a.width + dm::kFramePadding <= b.x || b.x + b.width + dm::kFramePadding <= a.x ||
                   a.y + a.height + dm::kFramePadding <= b.y || b.y + b.height + dm::kFramePadding <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  // A frame wider than the largest page, or too many to fit, has no page.
  EXPECT_FALSE(dm::PackFrames({dm::Centred(dm::Canvas(2049, 4))}, &w, &h, &placed));
  std::vector<dm::Frame> many(2, dm::Centred(dm::Canvas(1030, 1030)));
  EXPECT_FALSE(dm::PackFrames(many, &w, &h, &placed));
}

TEST(DataMakerSounds, WaveHeaderAndClippedSamples) {
  const std::vector<uint8_t> wav = dm::WavBytes({0.0f, 0.5f, 2.0f, -2.0f});
  ASSERT_EQ(wav.size(), 44u + 8u);
  const unsigned char* p = wav.data();
  EXPECT_EQ(std::memcmp(p, "RIFF", 4), 0);
  EXPECT_EQ(U32(p + 4), 44u);
  EXPECT_EQ(U16(p + 22), 1);
  EXPECT_EQ(U32(p + 24), 44100u);
  EXPECT_EQ(U16(p + 34), 16);
  EXPECT_EQ(U32(p + 40), 8u);
  EXPECT_EQ(static_cast<int16_t>(U16(p + 46)), 16384);
  EXPECT_EQ(static_cast<int16_t>(U16(p + 48)), 32767);
  EXPECT_EQ(static_cast<int16_t>(U16(p + 50)), -32767);
  for (const std::string& name : dm::EffectNames()) EXPECT_GT(dm::Synthesise(name).size(), 1000u) << name;
  EXPECT_TRUE(dm::Synthesise("SFX_None").empty());
}

TEST(DataMakerFonts, CharactersCoverLatin1AndAnUncoveredByteIsRefused) {
  const std::string chars = dm::FontCharacters();
  EXPECT_EQ(chars[0], '?');
  EXPECT_EQ(chars.find('?', 1), std::string::npos);  // each byte once
  for (int c = 33; c < 256; ++c)
    if (c < 127 || c >= 160) {
      EXPECT_NE(chars.find(static_cast<char>(c)), std::string::npos) << c;
    }
  std::vector<dm::FontMade> made;
  std::string error;
  EXPECT_FALSE(dm::MakeFonts("/nonexistent", std::string("ok\x7F"), &made, &error));
  EXPECT_NE(error.find("127"), std::string::npos) << error;
}

// The glyphs as the text item draws them: each letter hangs from its box's
// top left, the line's middle about 48 pixels lower (the screens place
// texts by the box's top: a caption 190 units up at scale 4 comes out
// centred; the keys' corner symbols stand lower, inside their keys), and
// no letter runs into its box's edges, where the frame would cut it.
TEST(DataMakerFonts, LettersHangFromTheirBoxAndNoneIsCut) {
  std::string error;
  ASSERT_TRUE(dm::GlyphsInit(&error)) << error;
  const std::string folder = testing::TempDir() + "datamaker_fonts";
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  std::vector<dm::FontMade> made;
  ASSERT_TRUE(dm::MakeFonts(folder, "", &made, &error)) << error;
  ASSERT_EQ(made.size(), 3u);
  for (const dm::FontMade& font : made) {
    SCOPED_TRACE(font.label);
    const int height = font.frames[0].picture.Height();
    for (size_t i = 0; i < font.frames.size(); ++i) {
      const dm::Frame& f = font.frames[i];
      const dm::Canvas& c = f.picture;
      const unsigned char ch = static_cast<unsigned char>(font.characters[i]);
      SCOPED_TRACE(int(ch));
      EXPECT_EQ(f.hotX, 0);
      EXPECT_EQ(f.hotY, 0);
      EXPECT_EQ(c.Height(), height);
      int top = c.Height(), bottom = -1;
      bool edge = false;
      for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
          if (c.At(x, y).a < 0.1f) continue;
          top = std::min(top, y), bottom = std::max(bottom, y);
          if (x == 0 || y == 0 || x == c.Width() - 1 || y == c.Height() - 1) edge = true;
        }
      EXPECT_FALSE(edge) << "ink on the frame's edge";
      if ((ch == 'H' || ch == 'E') && font.label == "firaBlack") {
        // The keyboard's corner symbols: their text hangs from 100 units
        // above the key's place at 0.8, the key's top edge is 77 units and
        // its letter's top about 4 units below it (at 0.8: 29 and 130 texels
        // down the box): the ink stands between them.
        EXPECT_GT(top, 29 + 5);
        EXPECT_LT(bottom, 130 - 10);
      } else if (ch == 'H' || ch == 'E') {
        EXPECT_NEAR((top + bottom) / 2.0, 48, 6);
      }
    }
  }
  dm::GlyphsDone();
}

// The manual's pictures with words come in each dictionary's language
// under "<name><suffix>", French also under the plain name, and a long
// word gets smaller letters rather than crossing its button.
TEST(DataMakerPictures, WordedPicturesInEachLanguageWithTheirWordsInside) {
  std::string error;
  ASSERT_TRUE(dm::GlyphsInit(&error)) << error;
  const std::string table =
      "KEY\tFR\tEN\tGE\n"
      "TR008\tPasse\tPass\tDieses Wort ist viel zu lang\n"
      "TR009\tPetite\tPetite\n"
      "TR010\tGarde\tGarde\n"
      "TR011\tGarde sans\tGarde sans\n"
      "TR012\tGarde contre\tGarde contre\n"
      "TR018\tJoueur\tPlayer\n"
      "TR044\t4 donnes\t4 deals\n"
      "TR045\t10 donnes\t10 deals\n"
      "TR046\t500 points\t500 points\n"
      "TR099\t- il manque\t- waiting for\tnoch einmal ein sehr, sehr langer Text\n"
      "TR100\tjoueurs\tplayers\n";
  std::vector<dm::Dictionary> dicos;
  ASSERT_TRUE(dm::ReadDictionaries(table, "FR FR -\nEN EN -\nGE GE EN\n", &dicos, &error)) << error;
  const std::vector<dm::SpriteSet> sets = dm::WordedPictureSprites(dicos);
  std::map<std::string, const dm::Canvas*> by;
  for (const dm::SpriteSet& s : sets) {
    ASSERT_EQ(s.frames.size(), 1u) << s.name;
    by[s.name] = &s.frames[0].picture;
  }
  std::vector<std::string> names;
  for (const auto& b : by) names.push_back(b.first);
  EXPECT_EQ(names, (std::vector<std::string>{"contrat", "contratEN", "contratFR", "contratGE", "lobby", "lobbyEN",
                                             "lobbyFR", "lobbyGE"}));
  auto same = [](const dm::Canvas& a, const dm::Canvas& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (std::memcmp(&a.At(x, y), &b.At(x, y), sizeof(dm::Color)) != 0) return false;
    return true;
  };
  EXPECT_TRUE(same(*by["contrat"], *by["contratFR"]));
  EXPECT_TRUE(same(*by["lobby"], *by["lobbyFR"]));
  EXPECT_FALSE(same(*by["contratFR"], *by["contratEN"]));  // "Passe", "Pass"
  EXPECT_FALSE(same(*by["lobbyFR"], *by["lobbyEN"]));
  // White letters only between the ends of the pills: the pass button
  // spans x 140..372 (text within 156..356), the lobby rows 20..492.
  struct Band {
    const char* picture;
    int top, bottom, left, right;
  } const bands[] = {{"contratGE", 40, 64, 150, 362}, {"lobbyGE", 40, 84, 30, 482}, {"lobbyEN", 232, 276, 30, 482}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.picture);
    const dm::Canvas& c = *by[b.picture];
    int inked = 0;
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = 0; x < c.Width(); ++x) {
        const dm::Color& p = c.At(x, y);
        if (p.a < 0.99f || p.r < 0.99f || p.g < 0.99f || p.b < 0.99f) continue;  // the letters, not the panel
        ++inked;
        EXPECT_TRUE(x >= b.left && x <= b.right) << "letter at " << x << ", " << y;
      }
    EXPECT_GT(inked, 50);
  }
  dm::GlyphsDone();
}

// The backdrops are shown at scale 4 around the screen's centre (1536, 2048)
// in both orientations; the landscape view spans x -512..3584, the portrait
// one 0..3072. Each backdrop covers both, keeps the portrait picture in its
// middle, carries its pattern on over the sides (no stretched edge, no flat
// or black band) and stays on one 1024 x 1024 page.
TEST(DataMakerPictures, BackdropsCoverTheLandscapeViewWithTheirMiddleKept) {
  constexpr float kScale = 4, kCentreX = 1536, kCentreY = 2048;
  constexpr int kPortraitWidth = 768;
  const std::vector<dm::SpriteSet> sets = dm::BackdropSprites();
  for (const char* name : {"background", "blue", "droplet", "metal", "tapis"}) {
    SCOPED_TRACE(name);
    auto set = std::find_if(sets.begin(), sets.end(), [&](const dm::SpriteSet& s) { return s.name == name; });
    ASSERT_NE(set, sets.end());
    ASSERT_EQ(set->frames.size(), 1u);
    const dm::Frame& f = set->frames[0];
    const dm::Canvas& c = f.picture;
    EXPECT_LE(kCentreX - kScale * f.hotX, -512);
    EXPECT_GE(kCentreX + kScale * (c.Width() - f.hotX), 3584);
    EXPECT_LE(kCentreY - kScale * f.hotY, 0);
    EXPECT_GE(kCentreY + kScale * (c.Height() - f.hotY), 4096);
    // The portrait view's texels are the portrait picture, where they were.
    const int left = f.hotX - kPortraitWidth / 2;
    const dm::Canvas portrait = dm::DrawBackdrop(name, kPortraitWidth, c.Height());
    int differing = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < kPortraitWidth; ++x)
        differing += std::memcmp(&c.At(left + x, y), &portrait.At(x, y), sizeof(dm::Color)) != 0;
    EXPECT_EQ(differing, 0) << "the middle moved or changed";
    // Each side against the portrait part: the same liveliness from column
    // to column (a stretched edge repeats one column), and a brightness
    // like the portrait part's edge (not a dark or flat band).
    const auto columnChange = [&](int from, int to) {
      double sum = 0;
      for (int x = from; x < to - 1; ++x)
        for (int y = 0; y < c.Height(); ++y) {
          const dm::Color &a = c.At(x, y), &b = c.At(x + 1, y);
          sum += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        }
      return sum / ((to - from - 1) * c.Height());
    };
    const auto brightness = [&](int from, int to) {
      double sum = 0;
      for (int x = from; x < to; ++x)
        for (int y = c.Height() / 8; y < c.Height() * 7 / 8; ++y) sum += c.At(x, y).r + c.At(x, y).g + c.At(x, y).b;
      return sum / ((to - from) * (c.Height() * 3 / 4));
    };
    const double middleChange = columnChange(left, left + kPortraitWidth);
    const double edgeLight = (brightness(left, left + 64) + brightness(left + kPortraitWidth - 64, left + kPortraitWidth)) / 2;
    const int right = left + kPortraitWidth;
    for (const auto& side : {std::make_pair(0, left), std::make_pair(right, c.Width())}) {
      SCOPED_TRACE("side from " + std::to_string(side.first));
      ASSERT_GT(side.second - side.first, 100);
      EXPECT_GT(columnChange(side.first, side.second), 0.4 * middleChange);
      EXPECT_GT(brightness(side.first, side.second), 0.6 * edgeLight);
      EXPECT_LT(brightness(side.first, side.second), 1.4 * edgeLight);
    }
    // One power-of-two page no larger than the portrait picture took.
    int w = 0, h = 0;
    std::vector<dm::Placed> placed;
    ASSERT_TRUE(dm::PackFrames(set->frames, &w, &h, &placed));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 1024);
  }
}
