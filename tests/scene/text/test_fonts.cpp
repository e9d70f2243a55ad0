// Sprite arrays and the font list: items per frame, the first item's size
// taken from the ninth, fonts without frames, absent characters, x offsets,
// the description file's entries and shared fonts.
#include <gtest/gtest.h>

#include "core/params/param.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/text/font_list.h"
#include "scene/text/sprite_array.h"
#include "tests/scene/text/font_files.h"

namespace {
using fontfiles::FontFiles;

class Fonts : public FontFiles {};

TEST_F(Fonts, NoFramesThreeFramesNineFrames) {
  WriteFonts({{"empty", 0, ""}, {"three", 3, "?ab"}, {"nine", 9, "?abcdefgh"}});
  // No frames: no font.
  EXPECT_EQ(core_GetFont("empty", nullptr), nullptr);

  zov_cSpriteArray* three = core_GetFont("three", nullptr);
  ASSERT_NE(three, nullptr);
  ASSERT_EQ(three->GetCount(), 3);
  // Fewer than nine frames: the first item keeps its own size and offsets.
  EXPECT_EQ(three->GetItemAt(0)->GetFrameWidth(), 4);
  EXPECT_EQ(three->GetItemAt(0)->GetFrameHeight(), 10);
  EXPECT_EQ(three->GetItemAt(0)->GetOffsetX(), 2);
  EXPECT_EQ(three->GetItemWidth(), 6);
  EXPECT_EQ(three->GetNarrowest(), 4);
  EXPECT_EQ(three->GetAverageWidth(), 5);
  EXPECT_EQ(three->GetItemHeight(), 12);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(three->GetItemAt(i)->GetFrame(), i);
    EXPECT_TRUE(three->GetItemAt(i)->IsResident());
  }

  zov_cSpriteArray* nine = core_GetFont("nine", nullptr);
  ASSERT_NE(nine, nullptr);
  ASSERT_EQ(nine->GetCount(), 9);
  // The first item takes the ninth's size and offsets (x 0 there).
  EXPECT_EQ(nine->GetItemAt(0)->GetFrameWidth(), 12);
  EXPECT_EQ(nine->GetItemAt(0)->GetFrameHeight(), 18);
  EXPECT_EQ(nine->GetItemAt(0)->GetOffsetX(), 0);
  EXPECT_EQ(nine->GetItemAt(0)->GetOffsetY(), 5);
  EXPECT_EQ(nine->GetItemWidth(), 12);
  EXPECT_EQ(nine->GetAverageWidth(), (4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12) / 9);
  EXPECT_EQ(nine->GetItemHeight(), 18);
  core_ReleaseFont(three);
  core_ReleaseFont(nine);
}

TEST_F(Fonts, ItemChoiceAndOffsets) {
  WriteFonts({{"small", 4, "?abc"}});
  zov_cSpriteArray* font = core_GetFont("small", nullptr);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetItem('a'), font->GetItemAt(1));
  EXPECT_EQ(font->GetItem('c'), font->GetItemAt(3));
  // Absent bytes, and the zero byte, show item 0.
  EXPECT_EQ(font->GetItem('z'), font->GetItemAt(0));
  EXPECT_EQ(font->GetItem(0), font->GetItemAt(0));
  EXPECT_EQ(font->GetGlyphWidth('b'), 6);
  EXPECT_EQ(font->GetGlyphWidth('z'), 4);
  // "UseOffsetX" 1: every item but the first at x offset 0.
  EXPECT_EQ(font->GetItemAt(0)->GetOffsetX(), 2);
  EXPECT_EQ(font->GetItemAt(2)->GetOffsetX(), 0);
  EXPECT_EQ(font->GetItemAt(2)->GetOffsetY(), 5);
  EXPECT_EQ(font->GetItemAt(2)->GetBounds().m_X0, 0.0f);
  core_ReleaseFont(font);

  // "UseOffsetX" 0 keeps the frame set's offsets.
  core_cParam keep("UseOffsetX=0");
  font = core_GetFont("small", &keep);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetItemAt(2)->GetOffsetX(), 2);
  core_ReleaseFont(font);
}

TEST_F(Fonts, ListEntriesSharingAndRelease) {
  WriteFonts({{"one", 3, "?ab"}, {"two", 3, "?cd"}}, 2);
  zov_cFontList* list = core_GetFontList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetEntryCount(), 2);
  EXPECT_STREQ(list->GetEntry(1)->label.Text(), "two");
  // "NbChars" 2 cuts the characters.
  EXPECT_STREQ(list->GetEntry(0)->characters.Text(), "?a");
  EXPECT_EQ(core_GetFont("three", nullptr), nullptr);

  zov_cSpriteArray* a = core_GetFont("one", nullptr);
  zov_cSpriteArray* b = core_GetFont("one", nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetReferences(), 2);
  zov_cSceneObjectCreator* creator = a->GetItemAt(0)->GetCreator();
  ASSERT_NE(creator, nullptr);
  core_ReleaseFont(a);
  EXPECT_EQ(list->Lookup("one"), a);
  core_ReleaseFont(b);
  // The last holder gone: the font and its items are gone too.
  EXPECT_EQ(list->Lookup("one"), nullptr);
  EXPECT_EQ(creator->GetMadeList(), nullptr);
}

TEST_F(Fonts, MissingOrDamagedListGivesNoFonts) {
  EXPECT_FALSE(core_FontListLoad(Path("absent.bin").c_str()));
  EXPECT_EQ(core_GetFont("one", nullptr), nullptr);
  Write("bad.bin", {'x', 'y', 'z'});
  EXPECT_FALSE(core_FontListLoad(Path("bad.bin").c_str()));
  EXPECT_EQ(core_GetFontList()->GetEntryCount(), 0);
}

}  // namespace
