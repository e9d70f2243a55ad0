// The text item: fonts by "Fonte", "Fnt" and parameter-file nodes (at most
// four), letters shown by the fonts' items at their laid-out places, the
// letter array growing with the text, messages 43 and 44, a text without a
// font, and the letter effects' ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/render_item.h"
#include "scene/task/creator.h"
#include "scene/task/task_messages.h"
#include "scene/text/sprite_array.h"
#include "scene/text/text_item.h"
#include "scene/resources/dictionary.h"
#include "tests/scene/text/font_files.h"
#include "tools/stringtable/string_table_writer.h"

namespace {
using fontfiles::FontFiles;

// A parent that keeps the codes it is sent.
class Parent : public zov_cTask {
 public:
  Parent(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cTask(c, n, p) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    codes.push_back(code);
    words.push_back(a);
    return zov_cTask::OnMessage(code, a, b, c);
  }
  std::vector<int> codes;
  std::vector<zov_MsgWord> words;
};

class TextItem : public FontFiles {
 protected:
  void SetUp() override {
    FontFiles::SetUp();
    WriteFonts({{"plain", 9, "?abcdefgh"}, {"bold", 9, "?abcdefgh"}});
    parent_ = new Parent(&parentCreator_, "parent", nullptr);
    parent_->Create(0);
  }
  void TearDown() override {
    parent_->Destroy();
    delete parent_;
    FontFiles::TearDown();
  }
  zov_c2DText* Make(const char* params, uintptr_t userValue = 0) {
    core_cParam p(params);
    auto* t = static_cast<zov_c2DText*>(textCreator_.Create("text", &p));
    p.Release();
    parent_->Attach(t, 1);
    t->SetUserValue(userValue);
    t->Create(0);
    return t;
  }
  zov_cCreatorOf<Parent> parentCreator_{"Parent"};
  zov_cCreatorOf<zov_c2DText> textCreator_{"2DText"};
  Parent* parent_ = nullptr;
};

TEST_F(TextItem, FonteAndFntBothNameTheFont) {
  for (const char* params : {"Fonte=plain Text=abc", "Fnt=plain Text=abc"}) {
    SCOPED_TRACE(params);
    parent_->codes.clear();
    parent_->words.clear();
    zov_c2DText* t = Make(params);
    ASSERT_EQ(t->GetFontCount(), 1);
    zov_cSpriteArray* font = t->GetFont(0);
    ASSERT_EQ(t->GetLettersShown(), 3);
    // Letter i shows the item of its character at its advance.
    for (int i = 0; i < 3; ++i) {
      zov_cRenderItem* letter = t->GetLetter(i);
      EXPECT_EQ(letter->GetDevice(), font->GetItem(uint8_t('a' + i)));
      EXPECT_TRUE(letter->IsVisible());
      EXPECT_EQ(letter->GetParent(), t->GetRenderNode());
    }
    // Widths 5, 6, 7 (frames 1 to 3).
    EXPECT_EQ(t->GetLetter(1)->GetPosX(), 5);
    EXPECT_EQ(t->GetLetter(2)->GetPosX(), 11);
    EXPECT_EQ(t->GetTextWidth(), 18);
    // 44 with the font, then 43 with the item.
    ASSERT_GE(parent_->codes.size(), 2u);
    EXPECT_EQ(parent_->codes.front(), ZOV_MSG_FONT_ADDED);
    EXPECT_EQ(parent_->words.front(), zov_WordOf(font));
    EXPECT_EQ(parent_->codes.back(), ZOV_MSG_TEXT_LAID_OUT);
    EXPECT_EQ(parent_->words.back(), zov_WordOf(t));
    t->Destroy();
  }
}

TEST_F(TextItem, NoFontPlacesNothing) {
  for (const char* params : {"Text=abc", "Fonte=nosuch Text=abc"}) {
    SCOPED_TRACE(params);
    zov_c2DText* t = Make(params);
    EXPECT_EQ(t->GetFontCount(), 0);
    EXPECT_EQ(t->GetLettersShown(), 0);
    for (int i = 0; i < t->GetLettersAllocated(); ++i) EXPECT_EQ(t->GetLetter(i)->GetDevice(), nullptr);
    t->Layout("abcdef", true);  // and again, without touching a font
    EXPECT_EQ(t->GetLettersShown(), 0);
    EXPECT_EQ(t->GetTextWidth(), 0);
    t->Destroy();
  }
}

TEST_F(TextItem, FontNodesAddAtMostFour) {
  // Six "Fonte" nodes after the item's own: four fonts taken.
  paramwriter::Node root;
  root.name = "Screen";
  paramwriter::Node text;
  text.name = "Text";
  root.children.push_back(text);
  for (int i = 0; i < 6; ++i) {
    paramwriter::Node f;
    f.name = "Fonte";
    f.fields = {{"Fnt", i % 2 ? "bold" : "plain"}};
    root.children.push_back(f);
  }
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(paramwriter::Write(root, paramwriter::Options(), &bytes, &error));
  core_cParamFile file;
  ASSERT_TRUE(file.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), 0));
  const core_cParamNode* first = file.GetRoot()->GetFirstChild();
  zov_c2DText* t = Make("Text=a\\2b\\4c", reinterpret_cast<uintptr_t>(first));
  ASSERT_EQ(t->GetFontCount(), 4);
  EXPECT_EQ(t->GetFont(0), t->GetFont(2));
  EXPECT_NE(t->GetFont(0), t->GetFont(1));
  EXPECT_EQ(t->GetFont(0)->GetReferences(), 2);
  // "\2" and "\4" switch to the second and fourth fonts.
  ASSERT_EQ(t->GetLettersShown(), 3);
  EXPECT_EQ(t->GetLetter(1)->GetDevice(), t->GetFont(1)->GetItem('b'));
  EXPECT_EQ(t->GetLetter(2)->GetDevice(), t->GetFont(3)->GetItem('c'));
  zov_cSpriteArray* plain = t->GetFont(0);
  t->Destroy();
  // Every font given back: none is held.
  EXPECT_EQ(core_GetFontList()->Lookup("plain"), nullptr);
  (void)plain;
}

TEST_F(TextItem, LettersGrowWithTheTextAndHideWhenShorter) {
  zov_c2DText* t = Make("Fonte=plain Text=ab");
  EXPECT_EQ(t->GetLettersAllocated(), 2);
  t->SetText("abcdefgh", true);
  EXPECT_EQ(t->GetLettersAllocated(), 8);
  EXPECT_EQ(t->GetLettersShown(), 8);
  // Letter nodes: exactly the allocated ones under the item's node.
  int children = 0;
  for (zov_cTreeNode* n = t->GetRenderNode()->GetFirstChild(); n; n = n->GetNextSibling()) ++children;
  EXPECT_EQ(children, 8);
  t->SetText("ab", true);
  EXPECT_EQ(t->GetLettersAllocated(), 8);
  EXPECT_EQ(t->GetLettersShown(), 2);
  EXPECT_TRUE(t->GetLetter(1)->IsVisible());
  EXPECT_FALSE(t->GetLetter(2)->IsVisible());
  EXPECT_FALSE(t->GetLetter(7)->IsVisible());
  // A key the dictionary lacks is the text itself.
  t->SetText("NOKEY", true);
  EXPECT_STREQ(t->GetText().Text(), "NOKEY");
  t->Destroy();
}

TEST_F(TextItem, ZoneJustificationAndSpacingKeys) {
  // Font width 12 (the widest), space 6 + InterChar.
  zov_c2DText* t = Make("Fonte=plain TextZoneWidth=20 TextZoneHeight=100 JustifyX=2 InterLine=2");
  t->SetText("ab_ab ab", true);
  EXPECT_EQ(t->GetSpaceWidth(), 6);
  // "ab_ab" (5 + 6 + 6 + 5 + 6 = 28) stands alone, then "ab".
  ASSERT_EQ(t->GetLettersShown(), 6);
  EXPECT_EQ(t->GetTextWidth(), 28);
  EXPECT_EQ(t->GetLetter(0)->GetPosX(), -14);
  EXPECT_EQ(t->GetLetter(4)->GetPosX(), -5);
  EXPECT_EQ(t->GetLetter(4)->GetPosY(), 20);  // font height 18 + 2
  EXPECT_EQ(t->GetTextHeight(), 22);
  t->Destroy();
}

TEST_F(TextItem, RevealAndScrollEnd) {
  zov_c2DText* t = Make("Fonte=plain Text=abc");
  t->Effect().period = 2;
  t->Effect().growStep = 0.5f;
  t->SetStateWord(ZOV_TEXT_EFFECT_REVEAL);
  int frames = 0;
  while (t->GetStateWord() != 0 && frames < 100) {
    t->Update();
    ++frames;
    if (frames == 1) {
      EXPECT_TRUE(t->GetLetter(0)->IsVisible());
      EXPECT_FALSE(t->GetLetter(1)->IsVisible());
    }
  }
  // Letters at frames 0, 2, 4; the last grows in two frames.
  EXPECT_EQ(frames, 6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t->GetLetter(i)->GetScaleX(), 1.0f);

  t->Layout("abc", true);
  t->Effect() = zov_TextEffect{};
  t->Effect().stepX = -10;
  t->Effect().left = -1000;
  t->Effect().right = 1000;
  t->Effect().ending = 1;
  t->Effect().endX = -35;
  t->Effect().delay = 1;
  t->SetStateWord(ZOV_TEXT_EFFECT_SCROLL);
  frames = 0;
  while (t->GetStateWord() != 0 && frames < 100) {
    t->Update();
    ++frames;
  }
  EXPECT_EQ(frames, 5);  // one frame of delay, then -10, -20, -30, -40
  EXPECT_EQ(t->GetLetter(0)->GetPosX(), -40);
  t->Destroy();
}

TEST_F(TextItem, FontsGoBackOnlyAfterTheLettersLetGo) {
  // The item holds the only reference: replacing the font, or restarting,
  // gives the old font's items back while letters showed them.
  zov_c2DText* t = Make("Fonte=plain Text=abc");
  t->AddFont("bold", false, nullptr);
  EXPECT_EQ(core_GetFontList()->Lookup("plain"), nullptr);
  ASSERT_EQ(t->GetLettersShown(), 3);
  EXPECT_EQ(t->GetLetter(0)->GetDevice(), t->GetFont(0)->GetItem('a'));
  EXPECT_STREQ(t->GetFont(0)->GetName().Text(), "bold");
  t->Create(1);  // restart: "Fonte" again
  EXPECT_STREQ(t->GetFont(0)->GetName().Text(), "plain");
  EXPECT_EQ(core_GetFontList()->Lookup("bold"), nullptr);
  EXPECT_EQ(t->GetLetter(2)->GetDevice(), t->GetFont(0)->GetItem('c'));
  t->Destroy();
}

TEST_F(TextItem, DictionaryKeysGiveTheirTexts) {
  std::vector<stringtablewriter::Entry> entries;
  std::string error;
  ASSERT_TRUE(stringtablewriter::Parse("TR185\tabc\tcba\nTR186\tdd\\2e\tx\n", &entries, &error)) << error;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(stringtablewriter::Write(entries, &bytes, &error)) << error;
  Write("Dico.bin", bytes);
  ASSERT_TRUE(core_DicoLoad(Path("Dico").c_str(), 0));
  zov_c2DText* t = Make("Fonte=plain DicoText=TR185");
  EXPECT_STREQ(t->GetText().Text(), "abc");
  ASSERT_EQ(t->GetLettersShown(), 3);
  EXPECT_EQ(t->GetLetter(2)->GetDevice(), t->GetFont(0)->GetItem('c'));
  core_DicoSelectLanguage(1);
  t->SetText("TR185", true);
  EXPECT_STREQ(t->GetText().Text(), "cba");
  // "DicoText" wins over "Text".
  zov_c2DText* both = Make("Fonte=plain DicoText=TR186 Text=zzz");
  EXPECT_STREQ(both->GetText().Text(), "x");
  core_DicoUnload();
  t->Destroy();
  both->Destroy();
}

TEST_F(TextItem, WaveAndMagnifierRunOncePerRequest) {
  zov_c2DText* t = Make("Fonte=plain Text=aaaaaaaa");
  // Wave: letters near x 40 swell, the far ones stay at 1.
  t->Effect().refX = 36;  // the letter's x plus the item's, less 4
  t->Effect().range = 20;
  t->Effect().strength = 0.5f;
  t->SetStateWord(ZOV_TEXT_EFFECT_WAVE);
  t->Update();
  // Letters are 5 wide: letter 8 would be at 40; letter 7 at 35 is nearest.
  EXPECT_GT(t->GetLetter(7)->GetScaleX(), 1.4f);
  EXPECT_GT(t->GetLetter(7)->GetLocalPrio(), 8);
  EXPECT_EQ(t->GetLetter(0)->GetScaleX(), 1.0f);
  EXPECT_EQ(t->GetLetter(0)->GetLocalPrio(), 0);
  // Once per request: moving the reference changes nothing until asked.
  t->Effect().refX = -100;
  t->Update();
  EXPECT_GT(t->GetLetter(7)->GetScaleX(), 1.4f);
  t->RequestEffectRun();
  t->Update();
  EXPECT_EQ(t->GetLetter(7)->GetScaleX(), 1.0f);

  // Magnifier: letters scale about their centres, the nearest drawn last.
  t->Layout("aaaaaaaa", true);
  const float x3 = t->GetLetter(3)->GetPosX();
  t->Effect() = zov_TextEffect{};
  t->Effect().pointX = x3 + 2.5f;
  t->Effect().pointY = 5.5f;
  t->Effect().radius = 12;
  t->SetStateWord(ZOV_TEXT_EFFECT_MAGNIFIER);
  t->Update();
  EXPECT_EQ(t->GetLetter(3)->GetPosX(), x3 + 2.5f);  // moved by half its width
  EXPECT_NEAR(t->GetLetter(3)->GetScaleX(), 1.6f, 0.01f);
  EXPECT_EQ(t->GetLetter(0)->GetScaleX(), 1.0f);
  int children = 0;
  for (zov_cTreeNode* n = t->GetRenderNode()->GetFirstChild(); n; n = n->GetNextSibling()) ++children;
  EXPECT_EQ(children, 8);
  t->Destroy();
}

}  // namespace
