// The game's data as the program finds it: the static archive it carries
// (what start-up reads before it mounts "resource.dat") and "resource.dat"
// beside it. Every dictionary key, font, frame set, texture and sound
// effect the game loads is read back through the engine's own readers: the
// dictionary loader, parameter files, the archive and the picture library.
// Frame-set descriptions and the font list have no engine reader yet, so
// their node layout and 24-byte frame entries are read here by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/files/file_layer.h"
#include "core/files/framework_files.h"
#include "core/params/param.h"
#include "core/params/param_file.h"
#include "picture/picture.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_layout.h"

namespace {

// The dictionary keys the game's screens ask for.
std::vector<std::string> DictionaryKeys() {
  const int ranges[][2] = {{1, 12},    {14, 42},   {44, 51},   {55, 78},   {91, 91},   {99, 103},
                           {107, 107}, {109, 113}, {115, 116}, {118, 123}, {125, 125}, {128, 134},
                           {137, 137}, {140, 157}, {159, 159}, {165, 177}, {179, 187}, {189, 190},
                           {195, 200}, {208, 216}, {220, 221}};
  std::vector<std::string> keys;
  char key[16];
  for (const auto& r : ranges)
    for (int n = r[0]; n <= r[1]; ++n) {
      std::snprintf(key, sizeof key, "TR%03d", n);
      keys.push_back(key);
    }
  for (int n = 30; n <= 37; ++n) {
    std::snprintf(key, sizeof key, "ERR_%02d", n);
    keys.push_back(key);
  }
  return keys;
}

// Frame sets by name with the frame count the game needs (at least).
std::map<std::string, int> FrameSets() {
  std::map<std::string, int> sets = {{"vivar", 79}, {"Interface", 12}};
  for (const char* two : {"bouton_rouge", "bouton_bleu", "bouton_vert", "bouton_violet", "bouton_tick",
                          "android_tick", "ios_tick", "linux_tick", "windows_tick", "osx_tick", "key", "large",
                          "space", "shift", "del", "ok"})
    sets[two] = 2;
  for (const char* one :
       {"background", "blue",       "droplet",     "metal",        "tapis",        "woodtile",     "bluetile",
        "droptile",   "metaltile",  "tapistile",   "black",        "logo",         "warning",      "textbox",
        "recycle",    "up",         "fleche",      "home",         "button_home",  "Button_forum", "Button_add",
        "Button_moins", "Button_up", "Button_down", "paypal",   "android",     "ios",          "windows",      "linux",        "osx",
        "thumbup",    "wikipedia",  "new",         "bouton_1",     "bouton_2",     "bouton_3",     "reorg",
        "button_save", "button_ini", "refresh",    "loupe",        "triangle",     "finger",       "star",
        "button_pli", "novice",     "amateur",     "confirme",     "maitre",       "contrat",      "chien",
        "ingame",     "coupe",      "lobby",       "poignee",      "game_belote",  "game_solitaire",
        "game_dames", "game_bataille", "game_rami"})
    sets[one] = 1;
  // The manual's pictures with words, one per language.
  for (const char* suffix : {"FR", "EN", "IT", "SP", "PO", "GE", "DA", "NO", "SW", "NL"})
    for (const char* worded : {"contrat", "lobby"}) sets[std::string(worded) + suffix] = 1;
  return sets;
}

const char* const kLanguages[10] = {"FR", "EN", "IT", "SP", "PO", "GE", "DA", "NO", "SW", "NL"};
const char* const kEffects[8] = {"SFX_Bip",  "SFX_Lobby", "SFX_Message", "SFX_Start",
                                 "SFX_Touch", "SFX_Turn", "SFX_Valid",   "SFX_Wrong"};

uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::vector<uint8_t> ReadWhole(const std::string& name) {
  vrFile f = vrFileOpen(name.c_str());
  if (!f) return {};
  std::vector<uint8_t> out(vrFileSize(f));
  if (!out.empty() && vrFileRead(out.data(), 1, static_cast<uint32_t>(out.size()), f) != out.size()) out.clear();
  vrFileClose(f);
  return out;
}

// One frame entry of a frame-set description.
struct FrameEntry {
  uint32_t page, x, y;
  uint16_t width, height, hotX, hotY;
};

// A frame-set description read by hand, its page picture loaded by the
// picture library.
struct FrameSet {
  bool ok = false;
  int nbSprites = 0;
  std::string picture;
  std::vector<FrameEntry> frames;
  int pageWidth = 0, pageHeight = 0;
};

class GameData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core_ParamPoolInit(20000, 1);
    settings_ = vrBigFileSettings{2048, 2, {300, 2048}, 40, 0, nullptr};
    ASSERT_EQ(vrBigFileCheckSettings(&settings_), 1);
    memory_ = new std::vector<uint8_t>(settings_.memorySize, 0);
    settings_.memory = memory_->data();
    ASSERT_EQ(vrBigFileInit(&settings_), 1);
    picSettings pic{2048, 2048, 4, 0, nullptr};
    ASSERT_EQ(picGetBufferSize(&pic), 1);
    picture_ = new std::vector<uint8_t>(pic.bufferSize, 0);
    pic.memory = picture_->data();
    ASSERT_EQ(picInit(&pic), 1);
  }
  static void TearDownTestSuite() {
    vrBigFileUnmountAll();
    delete memory_;
    delete picture_;
  }
  void SetUp() override {
    vrBigFileUnmountAll();
    // The program's two archives, in start-up order.
    ASSERT_EQ(vrBigFileMount(VIVAR_STATIC_ARCHIVE_FILE), 1);
    ASSERT_EQ(vrBigFileMount(VIVAR_RESOURCE_ARCHIVE_FILE), 1);
  }
  void TearDown() override { core_DicoUnload(); }

  static FrameSet ReadFrameSet(const std::string& name) {
    FrameSet fs;
    core_cParamFile file;
    if (!file.Load(core_cString((name + ".tex").c_str()), 0) || !file.GetRoot()) return fs;
    const core_cParamNode* root = file.GetRoot();
    fs.nbSprites = root->GetInt("NbSprites", 0);
    if (root->GetInt("NbGfxFile", 1) != 1 || !root->GetFirstChild()) return fs;
    const core_cParamNode* page = root->GetFirstChild()->Find("GfxFile", 0);
    const core_cParamNode* sprites = root->GetFirstChild()->Find("Sprite", 0);
    if (!page || !sprites || sprites->GetDataSize() != static_cast<uint32_t>(fs.nbSprites) * 24) return fs;
    fs.picture = page->GetString("GfxFile", "");
    for (int i = 0; i < fs.nbSprites; ++i) {
      const unsigned char* e = sprites->GetData() + i * 24;
      fs.frames.push_back(FrameEntry{U32(e), U32(e + 4), U32(e + 8), U16(e + 12), U16(e + 14), U16(e + 16),
                                     U16(e + 18)});
    }
    picImage image;
    std::memset(&image, 0, sizeof image);
    if (picLoad(fs.picture.c_str(), &image, 0, 0) != 1) return fs;
    fs.pageWidth = image.width;
    fs.pageHeight = image.height;
    fs.ok = true;
    return fs;
  }

  static vrBigFileSettings settings_;
  static std::vector<uint8_t>* memory_;
  static std::vector<uint8_t>* picture_;
};
vrBigFileSettings GameData::settings_;
std::vector<uint8_t>* GameData::memory_;
std::vector<uint8_t>* GameData::picture_;

bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

void ExpectFramesOnPage(const std::string& name, const FrameSet& fs) {
  SCOPED_TRACE(name);
  EXPECT_TRUE(PowerOfTwo(fs.pageWidth) && PowerOfTwo(fs.pageHeight)) << fs.pageWidth << " x " << fs.pageHeight;
  EXPECT_LE(fs.pageWidth, 2048);
  EXPECT_LE(fs.pageHeight, 2048);
  for (size_t i = 0; i < fs.frames.size(); ++i) {
    const FrameEntry& f = fs.frames[i];
    EXPECT_EQ(f.page, 0u) << "frame " << i;
    EXPECT_GT(f.width, 0) << "frame " << i;
    EXPECT_GT(f.height, 0) << "frame " << i;
    EXPECT_LE(f.x + f.width, static_cast<uint32_t>(fs.pageWidth)) << "frame " << i;
    EXPECT_LE(f.y + f.height, static_cast<uint32_t>(fs.pageHeight)) << "frame " << i;
    EXPECT_LE(f.hotX, f.width) << "frame " << i;
    EXPECT_LE(f.hotY, f.height) << "frame " << i;
  }
}

TEST_F(GameData, StartUpFilesLieInTheStaticArchive) {
  // Dictionaries and fonts load before "resource.dat" is mounted.
  vrBigFileUnmountAll();
  ASSERT_EQ(vrBigFileMount(VIVAR_STATIC_ARCHIVE_FILE), 1);
  std::vector<std::string> names = {"_Profile.bin", "Fontes.bin"};
  for (const char* l : kLanguages) names.push_back(std::string("Dico") + l + ".bin");
  for (const char* f : {"fira", "firaBold", "firaBlack"}) {
    names.push_back(std::string(f) + ".tex");
    names.push_back(std::string(f) + ".png");
  }
  for (const std::string& n : names) EXPECT_EQ(vrFileExists(n.c_str()), 1) << n;
  // An all-language file would be loaded for every language.
  EXPECT_EQ(vrFileExists("Dico.bin"), 0);
  // The rest waits for "resource.dat".
  EXPECT_EQ(vrFileExists("vivar.tex"), 0);
  EXPECT_EQ(vrFileExists("SFX_Bip.wav"), 0);
}

TEST_F(GameData, EveryDictionaryHoldsEveryKey) {
  const std::vector<std::string> keys = DictionaryKeys();
  ASSERT_EQ(keys.size(), 170u);  // 162 texts and 8 error messages
  for (int language = 0; language < 10; ++language) {
    SCOPED_TRACE(kLanguages[language]);
    ASSERT_TRUE(core_DicoLoad("Dico", language));
    EXPECT_EQ(core_DicoGetLanguage(), language);
    for (const std::string& key : keys) {
      const char* text = core_DicoGetText(key.c_str());
      ASSERT_NE(text, nullptr) << key;
      EXPECT_GT(std::strlen(text), 0u) << key;
    }
    EXPECT_EQ(core_DicoGetText("TR013"), nullptr);
  }
  // The contract names are the game's own words in French.
  ASSERT_TRUE(core_DicoLoad("Dico", 0));
  EXPECT_STREQ(core_DicoGetText("TR009"), "Petite");
  EXPECT_STREQ(core_DicoGetText("TR010"), "Garde");
  EXPECT_STREQ(core_DicoGetText("TR011"), "Garde sans");
  EXPECT_STREQ(core_DicoGetText("TR012"), "Garde contre");
  // Latin-1, as the fonts are indexed: "À vous de jouer !".
  EXPECT_EQ(static_cast<unsigned char>(core_DicoGetText("TR030")[0]), 0xC0);
  std::string french = core_DicoGetText("TR007");
  ASSERT_TRUE(core_DicoSelectLanguage(1));
  EXPECT_NE(french, core_DicoGetText("TR007"));
}

TEST_F(GameData, FontsCoverEveryByteTheDictionariesUse) {
  std::set<unsigned char> used;
  for (int language = 0; language < 10; ++language) {
    ASSERT_TRUE(core_DicoLoad("Dico", language));
    for (const std::string& key : DictionaryKeys())
      for (const char* p = core_DicoGetText(key.c_str()); p && *p; ++p) used.insert(static_cast<unsigned char>(*p));
  }
  used.erase(' ');
  used.erase('\n');
  ASSERT_GT(used.size(), 60u);

  core_cParamFile list;
  ASSERT_EQ(list.Load(core_cString("Fontes.bin"), 0), 1);
  const core_cParamNode* root = list.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetInt("NbFonte", 0), 3);
  std::set<std::string> labels;
  for (const core_cParamNode* font = root->GetFirstChild(); font; font = font->GetNext()) {
    const std::string label = font->GetString("Label", "NULL");
    SCOPED_TRACE(label);
    labels.insert(label);
    EXPECT_STREQ(font->GetName(), "Fonte");
    EXPECT_EQ(font->GetInt("UseOffsetX", 0), 1);
    const std::string characters(reinterpret_cast<const char*>(font->GetData()), font->GetDataSize());
    EXPECT_EQ(font->GetInt("NbChars", 0), static_cast<int>(characters.size()));
    EXPECT_EQ(characters[0], '?');  // absent bytes show frame 0
    for (unsigned char c : used) EXPECT_NE(characters.find(static_cast<char>(c)), std::string::npos) << int(c);

    const std::string tex = font->GetString("TexFile", "NULL");
    ASSERT_EQ(tex, label + ".tex");
    FrameSet fs = ReadFrameSet(label);
    ASSERT_TRUE(fs.ok);
    EXPECT_EQ(fs.nbSprites, static_cast<int>(characters.size()));
    ExpectFramesOnPage(label, fs);
    // Every letter stands in a box of one height, its hotspot at the top
    // left (the text item places letters by it).
    for (const FrameEntry& f : fs.frames) {
      EXPECT_EQ(f.height, fs.frames[0].height);
      EXPECT_EQ(f.hotX, 0);
      EXPECT_EQ(f.hotY, 0);
    }
  }
  EXPECT_EQ(labels, (std::set<std::string>{"fira", "firaBold", "firaBlack"}));
}

TEST_F(GameData, EveryFrameSetLoadsWithItsFrames) {
  for (const auto& entry : FrameSets()) {
    SCOPED_TRACE(entry.first);
    FrameSet fs = ReadFrameSet(entry.first);
    ASSERT_TRUE(fs.ok);
    EXPECT_EQ(fs.picture, entry.first + ".png");
    EXPECT_GE(fs.nbSprites, entry.second);
    if (entry.second != 12) {
      EXPECT_EQ(fs.nbSprites, entry.second);
    }
    ExpectFramesOnPage(entry.first, fs);
  }
  // The cards lie sideways: the items turn them a quarter turn.
  FrameSet cards = ReadFrameSet("vivar");
  ASSERT_TRUE(cards.ok);
  for (const FrameEntry& f : cards.frames) {
    EXPECT_GT(f.width, f.height);
    EXPECT_EQ(f.hotX, f.width / 2);
    EXPECT_EQ(f.hotY, f.height / 2);
  }
  // The keyboard's keys, drawn at 2.4 in rows 240 units apart, stand apart;
  // the wider ones (at +-1340, hit boxes 320 across) stay on the screen.
  for (const char* k : {"key", "large", "space", "shift", "del", "ok"}) {
    FrameSet fs = ReadFrameSet(k);
    ASSERT_TRUE(fs.ok);
    EXPECT_LT(fs.frames[0].height * 2.4, 240) << k;
    if (std::strcmp(k, "key") != 0 && std::strcmp(k, "space") != 0) {
      EXPECT_LE(1340 + fs.frames[0].width * 2.4 / 2, 1536) << k;
    }
  }
  // The backdrops, at scale 4 around (1536, 2048), cover the portrait view
  // (0..3072 across) and the landscape one (-512..3584 across, 512..3584
  // down): 1024 x 1024, hung from their centre.
  for (const char* b : {"background", "blue", "droplet", "metal", "tapis"}) {
    FrameSet fs = ReadFrameSet(b);
    ASSERT_TRUE(fs.ok);
    EXPECT_EQ(fs.frames[0].width, 1024) << b;
    EXPECT_EQ(fs.frames[0].height, 1024) << b;
    EXPECT_EQ(fs.frames[0].hotX, 512) << b;
    EXPECT_EQ(fs.frames[0].hotY, 512) << b;
  }
}

TEST_F(GameData, SplashTexturesLoad) {
  for (const char* name : {"loader.bmp", "loader.tga"}) {
    picImage image;
    std::memset(&image, 0, sizeof image);
    ASSERT_EQ(picLoad(name, &image, 0, 0), 1) << name;
    EXPECT_EQ(image.width, 1024) << name;
    EXPECT_EQ(image.height, 1024) << name;
  }
}

TEST_F(GameData, EffectsAreMono16BitWaves) {
  for (const char* effect : kEffects) {
    SCOPED_TRACE(effect);
    const std::vector<uint8_t> wav = ReadWhole(std::string(effect) + ".wav");
    ASSERT_GT(wav.size(), 44u + 2000u);
    const unsigned char* p = wav.data();
    EXPECT_EQ(std::memcmp(p, "RIFF", 4), 0);
    EXPECT_EQ(U32(p + 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(p + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(p + 16), 16u);
    EXPECT_EQ(U16(p + 20), 1);  // PCM
    EXPECT_EQ(U16(p + 22), 1);  // mono
    EXPECT_EQ(U32(p + 24), 44100u);
    EXPECT_EQ(U32(p + 28), 88200u);
    EXPECT_EQ(U16(p + 32), 2);
    EXPECT_EQ(U16(p + 34), 16);
    EXPECT_EQ(std::memcmp(p + 36, "data", 4), 0);
    EXPECT_EQ(U32(p + 40), wav.size() - 44);
    int peak = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
      peak = std::max(peak, std::abs(static_cast<int16_t>(U16(p + i))));
    EXPECT_GT(peak, 3000);   // audible
    EXPECT_LT(peak, 32767);  // never clipped
  }
}

}  // namespace

namespace {
// A font's glyph widths as the text layout reads them: frame i draws byte
// i of the characters text; an absent byte draws frame 0.
class FontWidths : public zov_cGlyphSource {
 public:
  FontWidths(const std::string& characters, const std::vector<uint16_t>& widths)
      : characters_(characters), widths_(widths) {}
  int32_t GetGlyphWidth(uint8_t c) const override {
    const size_t i = characters_.find(static_cast<char>(c));
    return widths_[i == std::string::npos ? 0 : i];
  }
  int32_t Widest() const { return *std::max_element(widths_.begin(), widths_.end()); }

 private:
  std::string characters_;
  std::vector<uint16_t> widths_;
};
}  // namespace

// Texts that the screens show on one line (no text zone, or one wider than
// the window) at their scale, in every language, fit the 3072-unit window
// with a margin: the layout of the text item over
// the fonts' own widths, letter spacing 6.
TEST_F(GameData, OneLineTextsFitTheWindow) {
  core_cParamFile list;
  ASSERT_EQ(list.Load(core_cString("Fontes.bin"), 0), 1);
  const core_cParamNode* entry = list.GetRoot() ? list.GetRoot()->GetFirstChild() : nullptr;
  for (; entry && entry->GetString("Label", "") != std::string("fira"); entry = entry->GetNext()) {
  }
  ASSERT_NE(entry, nullptr);
  FrameSet fs = ReadFrameSet("fira");
  ASSERT_TRUE(fs.ok);
  std::vector<uint16_t> widths;
  for (const FrameEntry& f : fs.frames) widths.push_back(f.width);
  const FontWidths fira(std::string(reinterpret_cast<const char*>(entry->GetData()), entry->GetDataSize()), widths);

  struct Shown {
    const char* key;
    float scale;
    const char* where;
  } shown[] = {
      {"TR107", 2.8f, "main menu hint"},   {"TR186", 2.8f, "main menu hint"},
      {"TR146", 2.8f, "connect screen"},   {"TR148", 2.4f, "connect screen"},
      {"TR140", 2.4f, "error 2"},          {"TR141", 2.4f, "error 3"},
  };
  for (int language = 0; language < 10; ++language) {
    ASSERT_TRUE(core_DicoLoad("Dico", language));
    for (const Shown& s : shown) {
      const char* text = core_DicoGetText(s.key);
      ASSERT_NE(text, nullptr);
      SCOPED_TRACE(std::string(kLanguages[language]) + " " + s.key + " (" + s.where + "): " + text);
      zov_TextLayoutSettings settings = zov_DefaultLayoutSettings();
      settings.fonts[0] = &fira;
      settings.fontCount = 1;
      settings.fontWidth = fira.Widest();
      settings.fontHeight = fs.frames[0].height;
      settings.interChar = 6;
      settings.spaceWidth = 6 + fira.Widest() / 2;
      settings.justifyX = ZOV_JUSTIFY_CENTRE;
      zov_TextLayoutResult layout;
      zov_LayoutText(text, settings, &layout);
      EXPECT_EQ(layout.lines, 1);
      EXPECT_LE(layout.width * s.scale, 3072 - 2 * 64);
    }
  }
}
