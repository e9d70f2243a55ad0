// Captions fitted to their buttons' faces: the rule over a measure of fixed
// letter widths, then every caption of every screen in the ten languages,
// laid out by the text layout over the game's own fonts (the glyph widths
// of the build's archives) and its own dictionaries, on the sprite frame of
// its button family, on its face and on its pill as the display test sees
// it (caption_pill.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_layer.h"
#include "core/files/framework_files.h"
#include "core/params/param.h"
#include "core/params/param_file.h"
#include "game/project/menu_places.h"
#include "game/widgets/caption_fit.h"
#include "picture/picture.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_layout.h"
#include "tests/game/widgets/caption_pill.h"

namespace {

// Glyph widths by character; an absent character draws frame 0, as the
// fonts' sprite arrays do.
class Glyphs : public zov_cGlyphSource {
 public:
  Glyphs() = default;
  Glyphs(std::string characters, std::vector<int32_t> widths) : chars_(std::move(characters)), widths_(std::move(widths)) {}
  int32_t GetGlyphWidth(uint8_t c) const override {
    const size_t i = c ? chars_.find(static_cast<char>(c)) : std::string::npos;
    return widths_.empty() ? 0 : widths_[i == std::string::npos || i >= widths_.size() ? 0 : i];
  }
  int32_t Widest() const { return widths_.empty() ? 0 : *std::max_element(widths_.begin(), widths_.end()); }
  // The ink of the frame the character draws (none when unknown).
  captionrule::GlyphInk InkOf(uint8_t c) const {
    const size_t i = c ? chars_.find(static_cast<char>(c)) : std::string::npos;
    const size_t frame = i == std::string::npos || i >= inks_.size() ? 0 : i;
    return frame < inks_.size() ? inks_[frame] : captionrule::GlyphInk{false, {0, 0, 0, 0}};
  }
  std::string chars_;
  std::vector<int32_t> widths_;
  std::vector<captionrule::GlyphInk> inks_;
  int32_t height = 0;
};

// The caption as a widget lays it out: letter spacing 6, centred.
class LayoutMeasure : public VivarCaptionMeasure {
 public:
  LayoutMeasure(const Glyphs& font, const char* text, int16_t interLine, int16_t justifyX = ZOV_JUSTIFY_CENTRE)
      : font_(font), text_(text) {
    s_ = zov_DefaultLayoutSettings();
    s_.fonts[0] = &font_;
    s_.fontCount = 1;
    s_.fontWidth = font.Widest();
    s_.fontHeight = font.height;
    s_.interChar = 6;
    s_.interLine = interLine;
    s_.spaceWidth = 6 + font.Widest() / 2;
    s_.justifyX = justifyX;
    s_.justifyY = ZOV_JUSTIFY_CENTRE;
    s_.zoneHeight = 400;
  }
  void Measure(uint16_t zoneWidth, int32_t* width, int* lines) override {
    s_.zoneWidth = zoneWidth;
    zov_LayoutText(text_, s_, &result_);
    *width = result_.width;
    *lines = result_.lines;
    ++calls;
  }
  zov_TextLayoutResult result_;
  int calls = 0;

 private:
  const Glyphs& font_;
  const char* text_;
  zov_TextLayoutSettings s_;
};

// Every letter 40 wide, line height 100.
Glyphs FixedFont() {
  Glyphs g("abcdefghijklmnopqrstuvwxyz", std::vector<int32_t>(26, 40));
  g.height = 100;
  return g;
}

TEST(CaptionFit, RuleOverFixedLetters) {
  // The main button's frame: 384 x 128, its face 1651 x 322; caption offset
  // -190. A letter advances 46; a blank 26.
  const Glyphs font = FixedFont();
  struct Case {
    const char* text;
    bool narrow, fitted;
    int lines;
    float scale;  // across
  } cases[] = {
      {"ok", false, false, 1, 4.0f},                    // 92 wide: the family's look
      {"abcdefghijk", true, false, 1, 2.4f},            // 506 > 496: narrow, 1214 on the face
      {"abcdefghijklmnopqrstu", true, true, 1, 0.0f},   // one word, 966: smaller on one line
      {"abcdefghijklmn opqrstuvwxyz", true, true, 2, 0.0f},  // two words: two lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LayoutMeasure m(font, c.text, 0);
    const VivarCaptionFit fit = vivar_FitCaption(kVivarMainButtonStyle, 400, 384, 128, font.height, -190.0f, &m);
    EXPECT_EQ(fit.narrow, c.narrow);
    EXPECT_EQ(fit.fitted, c.fitted);
    EXPECT_EQ(fit.lines, c.lines);
    EXPECT_EQ(fit.scale[0], fit.scale[1]);
    // The measure is left at the fit's layout.
    EXPECT_EQ(m.result_.lines, fit.lines);
    EXPECT_EQ(m.result_.width, fit.width);
    float faceW = 0, faceH = 0;
    vivar_CaptionFace(kVivarMainButtonStyle, 384, 128, &faceW, &faceH);
    if (c.scale > 0) {
      EXPECT_FLOAT_EQ(fit.scale[0], c.scale);
      EXPECT_FLOAT_EQ(fit.y, c.narrow ? -95.0f : -190.0f);
    } else {
      EXPECT_LE(fit.width * fit.scale[0], faceW + 0.01f);
      // Its middle stays where the narrow look puts it: -95 + 2.4 x 50.
      EXPECT_NEAR(fit.y + fit.scale[1] * 50.0f, 25.0f, 0.01f);
    }
    if (c.lines == 2) {
      EXPECT_GT(fit.zoneWidth, 0);
      EXPECT_LE(fit.scale[1] * (100 + 75), faceH + 0.01f);
      // Larger than the same words on one line would be.
      EXPECT_GT(fit.scale[0], faceW / (26 * 46 + 26 - 6 + 0.0f));
    } else {
      EXPECT_EQ(fit.zoneWidth, 0);
    }
  }
}

TEST(CaptionFit, FamilyWithoutLimitKeepsItsLook) {
  const Glyphs font = FixedFont();
  LayoutMeasure m(font, "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz", -20);
  const VivarCaptionFit fit = vivar_FitCaption(kVivarLobbyButtonStyle, 400, 384, 128, font.height, -100.0f, &m);
  EXPECT_FALSE(fit.fitted);
  EXPECT_FLOAT_EQ(fit.scale[0], 1.8f);
  EXPECT_FLOAT_EQ(fit.y, -100.0f);
  EXPECT_EQ(m.calls, 1);
}

// A label in a room 500 wide and 256 high at scale 2, placed at y 1000:
// kept while it fits, else the larger of smaller on one line and two lines,
// its ink inside the room and its middle (50 text units below its place at
// scale 2) where it was.
TEST(CaptionFit, LabelRuleOverFixedLetters) {
  const Glyphs font = FixedFont();
  struct Case {
    const char* text;
    bool fitted;
    int lines;
  } cases[] = {
      {"abcde", false, 1},                 // 230 wide: 460 at scale 2
      {"abcdefghijklmn", true, 1},         // one word, 644: smaller
      {"abcdefgh ijklmnop", true, 2},      // 762 on one line: two lines of 368
      {"abcdefghijklmnopqrstuvwxyz", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LayoutMeasure m(font, c.text, 0, ZOV_JUSTIFY_LEFT);
    const VivarLabelFit fit = vivar_FitLabel(2.0f, 1000.0f, 500.0f, 256.0f, font.height, 0, &m);
    EXPECT_EQ(fit.fitted, c.fitted);
    EXPECT_EQ(fit.lines, c.lines);
    EXPECT_EQ(m.result_.lines, fit.lines);
    EXPECT_EQ(m.result_.width, fit.width);
    EXPECT_LE(fit.width * fit.scale, 500.0f + 0.01f);
    EXPECT_LE(fit.scale * ((fit.lines - 1) * font.height + font.height * VivarCaptionInkPercent / 100.0f),
              256.0f + 0.01f);
    EXPECT_NEAR(fit.y + fit.scale * 50.0f, 1100.0f, 0.01f);
    if (!c.fitted) EXPECT_FLOAT_EQ(fit.scale, 2.0f);
    if (c.lines == 2) {
      EXPECT_GT(fit.zoneWidth, 0);
      // Larger than the two words on one line would be.
      EXPECT_GT(fit.scale, 500.0f / 762.0f);
    }
  }
}

// A button sprite frame or a font read from the game's archives by hand:
// frame-set descriptions have no engine reader (24-byte frame entries, the
// frame's place in the picture at bytes 4 and 8, its width and height at
// bytes 12 and 14).
struct FrameRect {
  int32_t x, y, width, height;
};
std::vector<FrameRect> FrameRects(const std::string& name) {
  std::vector<FrameRect> rects;
  core_cParamFile file;
  if (!file.Load(core_cString((name + ".tex").c_str()), 0) || !file.GetRoot()) return rects;
  const core_cParamNode* root = file.GetRoot();
  const int count = root->GetInt("NbSprites", 0);
  const core_cParamNode* sprites = root->GetFirstChild() ? root->GetFirstChild()->Find("Sprite", 0) : nullptr;
  if (!sprites || sprites->GetDataSize() != static_cast<uint32_t>(count) * 24) return rects;
  const auto word = [](const unsigned char* p) { return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); };
  for (int i = 0; i < count; ++i) {
    const unsigned char* e = sprites->GetData() + i * 24;
    rects.push_back({word(e + 4), word(e + 8), e[12] | e[13] << 8, e[14] | e[15] << 8});
  }
  return rects;
}
std::vector<std::pair<int32_t, int32_t>> FrameSizes(const std::string& name) {
  std::vector<std::pair<int32_t, int32_t>> sizes;
  for (const FrameRect& r : FrameRects(name)) sizes.push_back({r.width, r.height});
  return sizes;
}

// The ink of each frame of a frame set, from its picture in the archive:
// the pixels whose cover (alpha) would show against a button (a fifth of
// full cover changes a pixel as much as the display test counts).
constexpr int kShownAlpha = 48;
std::vector<captionrule::GlyphInk> FrameInks(const std::string& name) {
  std::vector<captionrule::GlyphInk> inks;
  const std::vector<FrameRect> rects = FrameRects(name);
  picSettings settings = {1024, 1024, 4, 0, nullptr};
  if (rects.empty() || picGetBufferSize(&settings) != 1) return inks;
  std::vector<uint8_t> block(settings.bufferSize);
  settings.memory = block.data();
  if (picInit(&settings) != 1) return inks;
  const std::string picture = name + ".png";
  vrFile file = vrFileOpen(picture.c_str());
  if (!file) return inks;
  picImage image;
  std::memset(&image, 0, sizeof image);
  const int loaded = picLoadMemory(picture.c_str(), file, vrFileSize(file), &image, 0, 0);
  vrFileClose(file);
  if (loaded != 1 || image.format != PIC_FMT_ARGB32) return inks;
  for (const FrameRect& r : rects) {
    captionrule::GlyphInk ink = {false, {0, 0, 0, 0}};
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        const int px = r.x + x, py = r.y + y;
        if (px >= image.width || py >= image.height) continue;
        const uint8_t alpha = image.pixels[(static_cast<size_t>(py) * image.width + px) * 4 + 3];
        if (alpha < kShownAlpha) continue;
        const captionrule::Box pixel = {static_cast<float>(x), static_cast<float>(y), x + 1.0f, y + 1.0f};
        ink.box = ink.any ? captionrule::Box{std::min(ink.box.left, pixel.left), std::min(ink.box.top, pixel.top),
                                             std::max(ink.box.right, pixel.right),
                                             std::max(ink.box.bottom, pixel.bottom)}
                          : pixel;
        ink.any = true;
      }
    inks.push_back(ink);
  }
  return inks;
}

class GameCaptions : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    core_ParamPoolInit(20000, 1);
    settings_ = vrBigFileSettings{2048, 2, {300, 2048}, 40, 0, nullptr};
    ASSERT_EQ(vrBigFileCheckSettings(&settings_), 1);
    memory_ = new std::vector<uint8_t>(settings_.memorySize, 0);
    settings_.memory = memory_->data();
    ASSERT_EQ(vrBigFileInit(&settings_), 1);
  }
  static void TearDownTestSuite() {
    vrBigFileUnmountAll();
    delete memory_;
  }
  void SetUp() override {
    vrBigFileUnmountAll();
    ASSERT_EQ(vrBigFileMount(VIVAR_STATIC_ARCHIVE_FILE), 1);
    ASSERT_EQ(vrBigFileMount(VIVAR_RESOURCE_ARCHIVE_FILE), 1);
  }
  void TearDown() override { core_DicoUnload(); }
  // A font of "Fontes.bin" by label: its characters and frames.
  static Glyphs Font(const char* label) {
    Glyphs g;
    core_cParamFile list;
    if (list.Load(core_cString("Fontes.bin"), 0) != 1 || !list.GetRoot()) return g;
    for (const core_cParamNode* e = list.GetRoot()->GetFirstChild(); e; e = e->GetNext()) {
      if (e->GetString("Label", "") != std::string(label)) continue;
      g.chars_.assign(reinterpret_cast<const char*>(e->GetData()), e->GetDataSize());
      for (const auto& size : FrameSizes(label)) {
        g.widths_.push_back(size.first);
        g.height = std::max(g.height, size.second);
      }
      g.inks_ = FrameInks(label);
    }
    return g;
  }
  static vrBigFileSettings settings_;
  static std::vector<uint8_t>* memory_;
};
vrBigFileSettings GameCaptions::settings_;
std::vector<uint8_t>* GameCaptions::memory_;

// Every caption of every screen, by family: the keys the screens give their
// captioned buttons.
struct Family {
  const VivarCaptionStyle* style;
  const char* name;
  std::vector<const char*> keys;
};
std::vector<Family> CaptionFamilies() {
  return {
      {&kVivarMainButtonStyle, "VivarMainButton",
       {// main menu, start screens, errors, options and manual choice
        "TR005", "TR003", "TR119", "TR145", "TR006", "TR017", "TR147", "TR004", "TR120", "TR150", "TR142",
        "TR185", "TR184", "TR166",
        // table settings, orientation, chat, manuals, information
        "TR121", "TR157", "TR122", "TR123", "TR165", "TR159",
        // game length, languages
        "TR044", "TR045", "TR046", "TR047", "TR151", "TR152", "TR153", "TR154", "TR155", "TR156"}},
      {&kVivarMainButtonBleuStyle, "VivarMainButtonBleu", {"TR005", "TR113"}},
      {&kVivarGameButtonStyle, "VivarGameButton",
       {"TR017", "TR209", "TR213", "TR008", "TR009", "TR010", "TR011", "TR012"}},
      // the slam and the three poignées
      {&kVivarPushButtonStyle, "VivarPushButton", {"TR034", "TR035", "TR036", "TR037"}},
  };
}

// Every caption of every screen in every language: it stays on its face, at
// no less than half its family's narrow scale, and a caption that fits the
// family's look keeps it.
TEST_F(GameCaptions, EveryCaptionFitsItsButtonInEveryLanguage) {
  const std::vector<Family> families = CaptionFamilies();
  const Glyphs fonts[2] = {Font("firaBold"), Font("fira")};
  for (const Glyphs& f : fonts) {
    ASSERT_FALSE(f.widths_.empty());
    ASSERT_GT(f.height, 0);
  }
  int fitted = 0;
  for (int language = 0; language < CORE_DICO_LANGUAGES; ++language) {
    ASSERT_TRUE(core_DicoLoad("Dico", language)) << core_DicoLanguageSuffix(language);
    for (const Family& family : families) {
      const VivarCaptionStyle& style = *family.style;
      const Glyphs& font = std::string(style.font) == "fira" ? fonts[1] : fonts[0];
      const auto frames = FrameSizes(style.sprite);
      ASSERT_FALSE(frames.empty()) << style.sprite;
      const int32_t frameW = frames[1].first, frameH = frames[1].second;
      float faceW = 0, faceH = 0;
      vivar_CaptionFace(style, frameW, frameH, &faceW, &faceH);
      const float offset = 4096.0f * style.captionOffset;
      for (const char* key : family.keys) {
        const char* text = core_DicoGetText(key);
        ASSERT_NE(text, nullptr) << key;
        SCOPED_TRACE(std::string(core_DicoLanguageSuffix(language)) + " " + family.name + " " + key + ": \"" +
                     text + "\"");
        LayoutMeasure m(font, text, style.interLine);
        const VivarCaptionFit fit = vivar_FitCaption(style, 400, frameW, frameH, font.height, offset, &m);
        EXPECT_LE(fit.width * fit.scale[0], faceW + 0.01f);
        EXPECT_LE(fit.scale[1] * ((fit.lines - 1) * (font.height + style.interLine) +
                                  font.height * VivarCaptionInkPercent / 100.0f),
                  faceH + 0.01f);
        EXPECT_GE(fit.scale[0], style.narrowScale[0] / 2) << "too small to read";
        const float* look = fit.narrow ? style.narrowScale : style.captionScale;
        if (fit.width * look[0] <= faceW && fit.lines == 1) EXPECT_FALSE(fit.fitted);
        fitted += fit.fitted;
      }
    }
  }
  // Some captions need a fit (the long English ones among them, below).
  EXPECT_GT(fitted, 0);
}

// Every caption of every screen in every language, laid out and fitted as
// its widget does it, keeps the display test's rule: its ink (each letter's
// ink in the font's picture, where the layout places the letter) lies on
// its button's pill. A button is scaled as a whole in either orientation, so
// the caption and its pill keep their proportions in both. The slam's
// "Cappotto" (Italian) and "Capote" (Spanish, Portuguese) ran their
// descenders past the pill's foot at the push buttons' look.
TEST_F(GameCaptions, EveryCaptionStaysOnItsPillInEveryLanguage) {
  const Glyphs fonts[2] = {Font("firaBold"), Font("fira")};
  for (const Glyphs& f : fonts) {
    ASSERT_FALSE(f.widths_.empty());
    ASSERT_EQ(f.inks_.size(), f.widths_.size()) << "the font's picture was not read";
  }
  for (int language = 0; language < CORE_DICO_LANGUAGES; ++language) {
    ASSERT_TRUE(core_DicoLoad("Dico", language)) << core_DicoLanguageSuffix(language);
    for (const Family& family : CaptionFamilies()) {
      const VivarCaptionStyle& style = *family.style;
      const Glyphs& font = std::string(style.font) == "fira" ? fonts[1] : fonts[0];
      const auto frames = FrameSizes(style.sprite);
      ASSERT_GT(frames.size(), 1u) << style.sprite;
      const int32_t frameW = frames[1].first, frameH = frames[1].second;
      const captionrule::PillHalf pill = captionrule::PillOf(frameW, frameH, style.spriteScale[0], style.spriteScale[1]);
      for (const char* key : family.keys) {
        const char* text = core_DicoGetText(key);
        ASSERT_NE(text, nullptr) << key;
        LayoutMeasure m(font, text, style.interLine);
        const VivarCaptionFit fit =
            vivar_FitCaption(style, 400, frameW, frameH, font.height, 4096.0f * style.captionOffset, &m);
        const captionrule::Box ink = captionrule::InkOf(
            m.result_, [&font](uint8_t c) { return font.InkOf(c); }, fit.scale[0], fit.scale[1], fit.y);
        EXPECT_TRUE(ink.Inside(pill)) << core_DicoLanguageSuffix(language) << " " << family.name << " " << key
                                      << " \"" << text << "\": ink " << ink.left << ".." << ink.right << " x "
                                      << ink.top << ".." << ink.bottom << ", pill +-" << pill.width << " x +-"
                                      << pill.height;
      }
    }
  }
}

// The settings screen's labels beside their check boxes, and the pace
// beside its buttons at its widest ("10"), in every language, laid out as
// the screen makes them (justified left, at the labels' scale): the ink
// stays in its room, which ends half a box before the next box, at no less
// than half the labels' scale; a label that fits keeps its look. "Mute" in
// Dutch, Portuguese and Spanish ran into the blink box at the labels' scale:
// it is fitted.
TEST_F(GameCaptions, CheckBoxLabelsFitTheirRoomInEveryLanguage) {
  const Glyphs font = Font("fira");
  ASSERT_FALSE(font.widths_.empty());
  struct Label {
    const char* key;
    const char* suffix;
    float room;
  } labels[] = {{"TR143", "", VivarSettingsSoundLabelRoom},
                {"TR210", "", VivarSettingsBlinkLabelRoom},
                {"TR144", ": 10", VivarSettingsPaceRoom}};
  const char* const languages[10] = {"FR", "EN", "IT", "SP", "PO", "GE", "DA", "NO", "SW", "NL"};
  std::vector<std::string> muteFitted;
  for (int language = 0; language < 10; ++language) {
    ASSERT_TRUE(core_DicoLoad("Dico", language)) << languages[language];
    for (const Label& label : labels) {
      const char* key = core_DicoGetText(label.key);
      ASSERT_NE(key, nullptr) << label.key;
      const std::string text = std::string(key) + label.suffix;
      SCOPED_TRACE(std::string(languages[language]) + " " + label.key + ": \"" + text + "\"");
      LayoutMeasure line(font, text.c_str(), 0, ZOV_JUSTIFY_LEFT);
      int32_t oneLine = 0;
      int lines = 0;
      line.Measure(0, &oneLine, &lines);
      LayoutMeasure m(font, text.c_str(), 0, ZOV_JUSTIFY_LEFT);
      const VivarLabelFit fit = vivar_FitLabel(VivarSettingsLabelScale, VivarSettingsSoundLabel.y, label.room,
                                               VivarCheckLabelRoomHeight, font.height, 0, &m);
      EXPECT_LE(fit.width * fit.scale, label.room + 0.01f);
      EXPECT_LE(fit.scale * ((fit.lines - 1) * font.height + font.height * VivarCaptionInkPercent / 100.0f),
                VivarCheckLabelRoomHeight + 0.01f);
      EXPECT_GE(fit.scale, VivarSettingsLabelScale / 2) << "too small to read";
      EXPECT_EQ(fit.lines, 1) << "a check box's label on two lines";
      if (oneLine * VivarSettingsLabelScale <= label.room) EXPECT_FALSE(fit.fitted);
      if (std::string(label.key) == "TR143" && fit.fitted) muteFitted.push_back(languages[language]);
    }
  }
  for (const char* language : {"NL", "PO", "SP"})
    EXPECT_NE(std::find(muteFitted.begin(), muteFitted.end(), language), muteFitted.end()) << language;
}

// The three English captions that crossed their buttons' edges at the
// family's look now get a fit.
TEST_F(GameCaptions, LongEnglishCaptionsAreFitted) {
  ASSERT_TRUE(core_DicoLoad("Dico", 1));
  const Glyphs bold = Font("firaBold");
  struct Case {
    const char* key;
    const VivarCaptionStyle* style;
  } cases[] = {{"TR123", &kVivarMainButtonStyle},
               {"TR047", &kVivarMainButtonStyle},
               {"TR113", &kVivarMainButtonBleuStyle}};
  for (const Case& c : cases) {
    const char* text = core_DicoGetText(c.key);
    SCOPED_TRACE(std::string(c.key) + " " + text);
    const auto frames = FrameSizes(c.style->sprite);
    ASSERT_GT(frames.size(), 1u);
    LayoutMeasure line(bold, text, 0);
    int32_t oneLine = 0;
    int lines = 0;
    line.Measure(0, &oneLine, &lines);
    LayoutMeasure m(bold, text, 0);
    const VivarCaptionFit fit = vivar_FitCaption(*c.style, 400, frames[1].first, frames[1].second, bold.height,
                                                 4096.0f * c.style->captionOffset, &m);
    float faceW = 0, faceH = 0;
    vivar_CaptionFace(*c.style, frames[1].first, frames[1].second, &faceW, &faceH);
    const float* look = fit.narrow ? c.style->narrowScale : c.style->captionScale;
    EXPECT_GT(oneLine * look[0], faceW) << "fits the family's look";
    EXPECT_TRUE(fit.fitted);
  }
}

}  // namespace
