// Nickname editing on the nickname screen: opening, typing, erasing and
// confirming, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/pseudo/nickname_edit.h"

namespace {
// Hands over all the keys as typed within a single frame. bip may be left out when the sound does
// not matter; b then takes the answer.
MenuNickStep Type(MenuNickEdit* e, const std::u16string& keys, bool* bip = nullptr) {
  std::vector<uint16_t> codes(keys.begin(), keys.end());
  MenuNickFrame f{false, false, codes.data(), static_cast<int>(codes.size())};
  bool b;
  return menus_NickFrame(e, f, bip ? bip : &b);
}
MenuNickStep Erase(MenuNickEdit* e, bool* bip = nullptr) {
  MenuNickFrame f{false, true, nullptr, 0};
  bool b;
  return menus_NickFrame(e, f, bip ? bip : &b);
}
MenuNickStep Enter(MenuNickEdit* e, bool* bip = nullptr) {
  MenuNickFrame f{true, false, nullptr, 0};
  bool b;
  return menus_NickFrame(e, f, bip ? bip : &b);
}
}  // namespace

TEST(NicknameEdit, UnsetNicknameOpensAsNewbieAndConfirmsAsShown) {
  MenuNickEdit e;
  menus_NickOpen(&e, "______________");
  // The default is 13 characters long, one short of a full nickname, and the cursor stands after
  // its six letters.
  EXPECT_STREQ(e.text, "NEWBIE_______");
  EXPECT_EQ(e.cursor, 6);
  bool bip = false;
  EXPECT_EQ(Enter(&e, &bip), MenuNickConfirmed);
  EXPECT_TRUE(bip);
  EXPECT_STREQ(e.text, "NEWBIE_______");
  // Confirmed once: a second Enter does nothing, typing still works.
  EXPECT_EQ(Enter(&e, &bip), MenuNickNothing);
  EXPECT_FALSE(bip);
}

TEST(NicknameEdit, FirstLetterWipesEraseFirstKeeps) {
  MenuNickEdit e;
  menus_NickOpen(&e, "ANNA__________");
  EXPECT_EQ(e.cursor, 4);
  // The first letter after opening replaces the whole nickname, is raised to a capital, and the
  // rest is filled with underscores to 14.
  EXPECT_EQ(Type(&e, u"b"), MenuNickTyped);
  EXPECT_STREQ(e.text, "B_____________");
  EXPECT_EQ(e.cursor, 1);

  menus_NickOpen(&e, "ANNA__________");
  bool bip = false;
  EXPECT_EQ(Erase(&e, &bip), MenuNickErased);
  EXPECT_TRUE(bip);
  EXPECT_STREQ(e.text, "ANN___________");
  // The erase has already begun the editing, so this letter no longer wipes: it goes in at cursor
  // 3, after "ANN".
  EXPECT_EQ(Type(&e, u"e"), MenuNickTyped);
  EXPECT_STREQ(e.text, "ANNE__________");
}

TEST(NicknameEdit, LimitsAndIgnoredCharacters) {
  MenuNickEdit e;
  menus_NickOpen(&e, "ABCDEFGHIJKLMN");
  EXPECT_EQ(e.cursor, 10);  // a full nickname opens at 10, not 14

  menus_NickOpen(&e, "______________");
  // Ignored characters do not count as the first letter either, so the default stays.
  EXPECT_EQ(Type(&e, u"-\u00e9 !"), MenuNickNothing);  // "-", "é", space, "!" ignored
  EXPECT_STREQ(e.text, "NEWBIE_______");
  // Seventeen characters in one frame: "a" wipes the default, the first fourteen are kept, and
  // "o", "p" and "9" are dropped. The step is still Typed because something was added.
  EXPECT_EQ(Type(&e, u"abcdefghijklmnop9"), MenuNickTyped);
  EXPECT_STREQ(e.text, "ABCDEFGHIJKLMN");  // the 15th character on is ignored
  EXPECT_EQ(e.cursor, 14);
  EXPECT_EQ(Type(&e, u"z"), MenuNickNothing);

  // Everything erased: Enter with the cursor at 0 does nothing.
  for (int i = 0; i < 20; ++i) Erase(&e);
  EXPECT_EQ(e.cursor, 0);
  EXPECT_STREQ(e.text, "______________");
  bool bip = true;
  // Reported as Erased even with nothing to remove; only the sound tells the difference.
  EXPECT_EQ(Erase(&e, &bip), MenuNickErased);
  EXPECT_FALSE(bip);  // nothing removed, no sound
  EXPECT_EQ(Enter(&e), MenuNickNothing);
}

TEST(NicknameEdit, ShortDefaultGrowsAndNeverPassesFourteen) {
  MenuNickEdit e;
  menus_NickOpen(&e, "______________");
  Erase(&e);  // keeps "NEWBI" and edits from there
  EXPECT_STREQ(e.text, "NEWBI________");
  // Five letters leave room for nine of the eleven digits, so the final "0" and "1" are dropped.
  // The text grows from 13 to 14 characters on the way.
  EXPECT_EQ(Type(&e, u"12345678901"), MenuNickTyped);
  EXPECT_STREQ(e.text, "NEWBI123456789");
  EXPECT_EQ(std::string(e.text).size(), 14u);
}

TEST(NicknameEdit, OnePerFrameConfirmFirst) {
  MenuNickEdit e;
  menus_NickOpen(&e, "ZOE___________");
  std::vector<uint16_t> codes = {'x'};
  // Enter, erase and a letter at once: only Enter acts, so the text keeps its "E" and gains no
  // "X".
  MenuNickFrame all{true, true, codes.data(), 1};
  bool bip;
  EXPECT_EQ(menus_NickFrame(&e, all, &bip), MenuNickConfirmed);
  EXPECT_STREQ(e.text, "ZOE___________");
  // Without Enter the erase wins and the letter is lost for this frame. Editing also still works
  // after a confirmation.
  MenuNickFrame eraseAndType{false, true, codes.data(), 1};
  EXPECT_EQ(menus_NickFrame(&e, eraseAndType, &bip), MenuNickErased);
  EXPECT_STREQ(e.text, "ZO____________");
}
