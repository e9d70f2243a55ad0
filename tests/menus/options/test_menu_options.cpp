// The options and manual choice screens: each button's target ("Screen"
// opens the language screen), "Page" 0 and 1 for the two manuals, Escape
// once, and the places by orientation.
#include "menus/options/menu_options.h"

#include "../screen_fixture.h"

namespace {

using screentest::ScreenTest;

class OptionsScreen : public ScreenTest<MenuOptions> {
 protected:
  // The context is global and a test below turns its landscape flag on, so the defaults go in
  // again before each screen is built.
  void SetUp() override {
    vivar_ContextSetDefaults(&g_VivarContext, "LINtest");
    Open(&g_MenuOptionsCreator, "MenuOptions");
  }
};

TEST_F(OptionsScreen, ButtonsOpenTheirScreens) {
  // Same order as the screens expected below: "Tuto", the fifth, leads to MenuManualOptions.
  const char* names[5] = {"Pseudo", "Classement", "Screen", "Parameters", "Tuto"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(screen->buttons[i], nullptr);
    EXPECT_STREQ(screen->buttons[i]->GetName().Text(), names[i]);
    EXPECT_EQ(screen->OnButton(screen->buttons[i]), 1);
  }
  EXPECT_EQ(screen->OnButton(screen->quitButton), 1);
  // OnButton still answers 1 here, so only the list of switches tells the logo from a button:
  // seven calls, six screens.
  EXPECT_EQ(screen->OnButton(screen->logo), 1);  // not a button: nothing
  EXPECT_EQ(parent->Screens(), (std::vector<std::string>{"MenuPseudo", "MenuClassement", "MenuLanguage",
                                                          "MenuParameters", "MenuManualOptions", "MenuPrincipal"}));
  for (auto& s : parent->switches) EXPECT_TRUE(s.empty) << s.screen;
  EXPECT_EQ(Param(screen->buttons[2], "Text"), "TR150");
}

TEST_F(OptionsScreen, EscapeOnceAndPlacesByOrientation) {
  // Three frames of Escape must leave one switch, not three.
  EscapeFrames(3);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  // Rows are 460 apart in both orientations; landscape moves the column down by 140 (908 to 1048),
  // the title down by 300 and "Quitter" up by 160.
  const float portrait[5] = {908, 1368, 1828, 2288, 2748}, landscape[5] = {1048, 1508, 1968, 2428, 2888};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Y(screen->buttons[i]), portrait[i]) << i;
  EXPECT_EQ(Y(screen->title), 180.0f);
  EXPECT_EQ(Y(screen->quitButton), 3496.0f);
  g_VivarContext.landscape = 1;
  // The open screen takes its new places from this Update, without being rebuilt.
  screen->Update();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Y(screen->buttons[i]), landscape[i]) << i;
  EXPECT_EQ(X(screen->buttons[4]), 1536.0f);
  EXPECT_EQ(Y(screen->title), 480.0f);
  EXPECT_EQ(Y(screen->quitButton), 3336.0f);
}

class ManualScreen : public ScreenTest<MenuManualOptions> {
 protected:
  void SetUp() override {
    vivar_ContextSetDefaults(&g_VivarContext, "LINtest");
    Open(&g_MenuManualOptionsCreator, "MenuManualOptions");
  }
};

TEST_F(ManualScreen, BothManualsOpenTheTutorialWithTheirPage) {
  screen->OnButton(screen->buttons[0]);
  screen->OnButton(screen->buttons[1]);
  screen->OnButton(screen->quitButton);
  ASSERT_EQ(parent->switches.size(), 3u);
  EXPECT_EQ(parent->switches[0].screen, "MenuTutorial");
  // Both buttons open the same screen, so the page alone tells the manuals apart.
  EXPECT_EQ(parent->switches[0].page, 0);
  EXPECT_EQ(parent->switches[1].screen, "MenuTutorial");
  EXPECT_EQ(parent->switches[1].page, 1);
  EXPECT_EQ(parent->switches[2].screen, "MenuPrincipal");
  EXPECT_TRUE(parent->switches[2].empty);
  // Escape still counts after the "Quitter" press above, but once for its two frames: 3 + 1 = 4
  // switches.
  EscapeFrames(2);
  EXPECT_EQ(parent->switches.size(), 4u);
}

}  // namespace
