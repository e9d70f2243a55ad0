// The two manuals under a real X server, reached from the main menu by
// clicks injected through XTest (the start screens first, with the local web
// service and ngircd): the rules page by page from 0 to 12 with "Next" and
// back to 0 with "Back", the online manual from 0 to 3 and back, its store
// icon opening the link the login fetched. Then the information screens no
// button leads to (opened as a button's target would), each left by its Ok.
// Screenshots of each page and screen.
#include "tests/app/screens_x11_fixture.h"

namespace {
using screenstest::ScreensX11;
using screenstest::g_Exits;
using screenstest::kOptionsY;

TEST_F(ScreensX11, StartScreensLeadToTheMainMenu) {
  LoginToTheMainMenu();
  EXPECT_EQ("", Shot("manuals_main_menu_x11"));
}

// Manual 0: "Next" from page 0 to 12, then "Back" down to 0.
TEST_F(ScreensX11, RulesManualByNextAndBack) {
  BackToMainMenu();
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 2748.0f, "MenuManualOptions"));  // "Tuto"
  EXPECT_EQ("", Shot("manuals_choice_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 908.0f, "MenuTutorial"));
  auto* tutorial = Current<MenuTutorial>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->manual, 0);
  for (int page = 0; page <= 12; ++page) {
    ASSERT_EQ(tutorial->page, page);
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->backButton) != 0, page > 0) << page;
    char name[64];
    std::snprintf(name, sizeof name, "manuals_rules_page%02d_x11", page);
    EXPECT_EQ("", Shot(name));
    if (page < 12) ClickAt(2752.0f, 3310.0f);  // "Next"
  }
  // Page 12 shows the three oudlers: each card's own face, drawn by its part.
  const int oudlers[3] = {56, 76, 77};
  for (int c = 0; c < 3; ++c) {
    auto* card = dynamic_cast<VivarCarte*>(tutorial->cards[c]);
    ASSERT_NE(card, nullptr);
    auto* part = dynamic_cast<zov_c2DItemEx*>(card->GetPart());
    auto* face = part ? dynamic_cast<zov_cFrameSetEx*>(part->GetFrameSet()) : nullptr;
    ASSERT_NE(face, nullptr) << c;
    EXPECT_EQ(face->GetFrame(), oudlers[c]) << c;
  }
  for (int page = 12; page > 0; --page) {
    ClickAt(320.0f, 3310.0f);  // "Back"
    ASSERT_EQ(tutorial->page, page - 1);
    // Page 3 shows the chien whichever way it is reached.
    if (page - 1 == 3) {
      EXPECT_TRUE(gui_IsItemNodeActive(tutorial->pictures[MenuTutorial::Chien]));
    }
  }
  ClickAt(320.0f, 3310.0f);  // "Back" on page 0 (not shown) changes nothing
  EXPECT_EQ(tutorial->page, 0);
  ASSERT_TRUE(ClickTo(160.0f, 140.0f, "MenuPrincipal"));  // "HomeButton"
}

// Manual 1: pages 0 to 3 and back; its store icons open the service's links.
TEST_F(ScreensX11, OnlineManualByNextAndBack) {
  BackToMainMenu();
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 2748.0f, "MenuManualOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 1368.0f, "MenuTutorial"));
  auto* tutorial = Current<MenuTutorial>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->manual, 1);
  for (int page = 0; page <= 3; ++page) {
    ASSERT_EQ(tutorial->page, page);
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->backButton) != 0, page > 0) << page;
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->nextButton) != 0, page < 3) << page;
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->storeIcons[0]) != 0, page == 0) << page;
    char name[64];
    std::snprintf(name, sizeof name, "manuals_online_page%d_x11", page);
    EXPECT_EQ("", Shot(name));
    if (page < 3) ClickAt(2752.0f, 3310.0f);
  }
  ClickAt(2752.0f, 3310.0f);  // "Next" is not shown on the last page
  EXPECT_EQ(tutorial->page, 3);
  for (int page = 3; page > 0; --page) {
    ClickAt(320.0f, 3310.0f);
    ASSERT_EQ(tutorial->page, page - 1);
  }
  ClickAt(1536.0f, 244.0f);  // "AndroidIcon": the store link the login fetched
  ASSERT_NE(g_StoreLink[0][0], 0);
  EXPECT_EQ(Opened(1), std::vector<std::string>{g_StoreLink[0]});
  ASSERT_TRUE(ClickTo(160.0f, 140.0f, "MenuPrincipal"));
}

// "MenuFriends", "MenuOthers", "MenuVersion" with "Error" 1 and "MenuIntro":
// shown, and each Ok does what it says.
TEST_F(ScreensX11, InformationScreensShowAndLeave) {
  BackToMainMenu();
  auto open = [](const char* type, const char* error) {
    core_cParam params;
    if (error) params.SetField("Error", error);
    g_MgrProject->RequestMode(type, &params, 0);
    return WaitShown(type);
  };
  // Each text keeps within its zone, its line breaks taken.
  auto width = [](const char* name) {
    auto* text = dynamic_cast<zov_c2DText*>(g_MgrProject->GetCurrentTask()->FindByName(name));
    return text ? text->GetTextWidth() : -1;
  };
  auto height = [](const char* name) {
    auto* text = dynamic_cast<zov_c2DText*>(g_MgrProject->GetCurrentTask()->FindByName(name));
    return text ? static_cast<int>(text->GetTextHeight()) : -1;
  };
  ASSERT_TRUE(open("MenuFriends", nullptr));
  EXPECT_GT(width("Friends"), 0);
  EXPECT_LE(width("Friends"), 1200);
  EXPECT_EQ("", Shot("info_friends_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 3448.0f, "MenuPrincipal"));
  ASSERT_TRUE(open("MenuOthers", nullptr));
  EXPECT_GT(width("Others"), 0);
  EXPECT_LE(width("Others"), 1800);
  EXPECT_GT(height("Others"), 6 * height("Friends") / 4) << "the seven paragraphs on one line";
  EXPECT_EQ("", Shot("info_others_x11"));
  // A game's icon (shown, so it takes the click) opens the web site.
  const size_t before = Opened(0).size();
  ClickAt(512.0f, 2840.0f);
  std::vector<std::string> site = Opened(before + 1);
  ASSERT_EQ(site.size(), before + 1);
  EXPECT_EQ(site.back(), g_WebSiteLink);
  ASSERT_TRUE(ClickTo(1536.0f, 3448.0f, "MenuPrincipal"));
  ASSERT_TRUE(open("MenuVersion", "1"));
  EXPECT_EQ("", Shot("info_version_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 2448.0f, "MenuPrincipal"));
  // The introduction: its Ok opens the web site and ends the program.
  menus_SetIntroText("Bienvenue dans Vivar");
  ASSERT_TRUE(open("MenuIntro", nullptr));
  EXPECT_EQ("", Shot("info_intro_x11"));
  const size_t opened = Opened(0).size();
  ClickAt(1536.0f, 2448.0f);
  EXPECT_EQ(g_Exits, std::vector<int>{0});
  std::vector<std::string> links = Opened(opened + 1);
  ASSERT_EQ(links.size(), opened + 1);
  EXPECT_EQ(links.back(), g_WebSiteLink);
  g_Exits.clear();
  menus_SetIntroText(nullptr);
}

}  // namespace
