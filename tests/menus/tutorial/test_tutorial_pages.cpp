// The tutorial's paging: manual 0 wraps from page 12 to 0 and stays at 0
// on "Back"; manual 1 hides "Back" on page 0 and "Next" on page 3; the
// arrow's five places of 33 frames; the text wrapper.
#include <gtest/gtest.h>

#include <string>

#include "menus/tutorial/tutorial_pages.h"

namespace {

TEST(TutorialPages, RulesManualWalksAndWraps) {
  int manual = menus_TutorialManual(0);
  EXPECT_EQ(menus_TutorialPageCount(manual), 13);
  const char* texts[] = {"TR167", "TR168", "TR169", "TR170", "TR171", "TR172", "TR214",
                         "TR215", "TR173", "TR174", "TR175", "TR176", "TR177"};
  int page = 0;
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(page, i);
    EXPECT_STREQ(menus_TutorialPageText(manual, page), texts[i]);
    EXPECT_EQ(menus_TutorialBackShown(manual, page), i > 0);
    EXPECT_TRUE(menus_TutorialNextShown(manual, page));
    page = menus_TutorialNext(manual, page);
  }
  EXPECT_EQ(page, 0);  // "Next" on page 12
  EXPECT_EQ(menus_TutorialBack(0), 0);
  for (int i = 12; i > 0; --i) EXPECT_EQ(menus_TutorialBack(i), i - 1);
  EXPECT_EQ(menus_TutorialPageText(manual, 13), nullptr);
  EXPECT_EQ(menus_TutorialPageText(manual, -1), nullptr);
}

TEST(TutorialPages, OnlineManualHasFourPages) {
  int manual = menus_TutorialManual(1);
  EXPECT_EQ(manual, MenuTutorialOnline);
  const char* texts[] = {"TR180", "TR181", "TR182", "TR183"};
  bool back[] = {false, true, true, true};
  bool next[] = {true, true, true, false};
  int page = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(page, i);
    EXPECT_STREQ(menus_TutorialPageText(manual, page), texts[i]);
    EXPECT_EQ(menus_TutorialBackShown(manual, page), back[i]) << i;
    EXPECT_EQ(menus_TutorialNextShown(manual, page), next[i]) << i;
    page = menus_TutorialNext(manual, page);
  }
  EXPECT_EQ(page, 3);  // never past the last page
  EXPECT_EQ(menus_TutorialManual(7), MenuTutorialRules);  // a stray "Page" opens the rules
}

TEST(TutorialPages, ArrowFiveplacesOfThirtyThreeFrames) {
  MenuTutorialArrow arrow{0, 0};
  int frames[5] = {0, 0, 0, 0, 0};
  for (int f = 0; f < 5 * 33; ++f) {
    int x, y;
    menus_TutorialArrowPlace(arrow, false, &x, &y);
    EXPECT_EQ(x, 1396);
    EXPECT_EQ(y, 500 + 167 * arrow.step);
    ++frames[arrow.step];
    menus_TutorialArrowFrame(&arrow);
  }
  for (int s = 0; s < 5; ++s) EXPECT_EQ(frames[s], 33) << s;
  EXPECT_EQ(arrow.step, 0);
  EXPECT_EQ(arrow.counter, 0);
  int x, y;
  arrow.step = 4;
  menus_TutorialArrowPlace(arrow, true, &x, &y);
  EXPECT_EQ(x, 1436);
  EXPECT_EQ(y, 880 + 124 * 4);
}

TEST(TutorialPages, WrapTextCutsFromTheEnd) {
  char out[256];
  menus_TutorialWrapText("short", 10, out, sizeof out);
  EXPECT_STREQ(out, "short\n");
  // Pieces from the end, last piece first; a comma inside the piece wins.
  menus_TutorialWrapText("un deux, trois quatre", 10, out, sizeof out);
  EXPECT_STREQ(out, " quatre\n trois\nun deux,\n");
  menus_TutorialWrapText("abcdefghijklmnop", 5, out, sizeof out);
  EXPECT_STREQ(out, "lmnop\ngh" "ijk\nbcdef\na\n");
  menus_TutorialWrapText("abc", 0, out, sizeof out);
  EXPECT_STREQ(out, "");
  menus_TutorialWrapText("aaaa bbbb cccc", 5, out, 6);
  EXPECT_EQ(std::string(out).size(), 5u);
}

}  // namespace
