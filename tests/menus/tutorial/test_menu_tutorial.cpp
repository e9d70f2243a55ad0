// The tutorial screen: manual 0's pages 0 to 12 by "Next" (and round to 0),
// back by "Back" (which page 0 does not show); page 3 shows "chien" coming
// from page 2 or 4; the arrow of page 1; manual 1's pages 0 to 3 with "Back"
// hidden on 0 and "Next" on 3; "Ok" hidden; "HomeButton" and Escape once.
#include "menus/tutorial/menu_tutorial.h"

#include "../screen_fixture.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"

namespace {

using screentest::ScreenTest;

// Paging tests drive the screen directly: OpenManual builds it and runs one frame, Click delivers
// a press and runs one more, so text and visibility are read only after an Update.
class TutorialScreen : public ScreenTest<MenuTutorial> {
 protected:
  void OpenManual(int manual) {
    vivar_ContextSetDefaults(&g_VivarContext, "LINtuto");
    Pool();
    core_cParam params;
    // "Page" carries the manual's number, not a page: the screen opens on page 0 of that manual.
    menu_ParamSetInt(params, "Page", manual);
    Open(&g_MenuTutorialCreator, "MenuTutorial", &params);
    screen->Update();
  }
  std::string PageText() {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(screen->pageText);
    return text ? text->GetText().Text() : "<none>";
  }
  bool Shown(zov_cTask* item) { return gui_IsItemNodeActive(item) != 0; }
  void Click(zov_cTask* button) {
    screen->OnButton(button);
    screen->Update();
  }
};

TEST_F(TutorialScreen, RulesPagesForwardRoundAndBack) {
  OpenManual(0);
  EXPECT_EQ(screen->manual, 0);
  EXPECT_FALSE(Shown(screen->backButton));
  EXPECT_TRUE(Shown(screen->nextButton));
  EXPECT_FALSE(Shown(screen->okButton));
  // The keys don't follow the page number: TR214 and TR215 sit between TR172 and TR173, so page 6
  // is TR214 and page 8 is TR173.
  const char* texts[] = {"TR167", "TR168", "TR169", "TR170", "TR171", "TR172", "TR214",
                         "TR215", "TR173", "TR174", "TR175", "TR176", "TR177"};
  for (int page = 0; page < 13; ++page) {
    EXPECT_EQ(screen->page, page);
    EXPECT_EQ(PageText(), texts[page]);
    if (page > 0) {
      EXPECT_TRUE(Shown(screen->backButton)) << page;
    }
    // The thirteenth press comes from page 12 and makes the wrap to 0 checked after the loop.
    Click(screen->nextButton);
  }
  EXPECT_EQ(screen->page, 0);
  EXPECT_EQ(PageText(), "TR167");
  // OnButton is called directly, so the press arrives even where the button is hidden; page 0 must
  // hold.
  Click(screen->backButton);
  EXPECT_EQ(screen->page, 0);
  // Twelve presses with no frame between them must each count, 0 to 12; the single Update then
  // brings the items up to date.
  for (int i = 0; i < 12; ++i) screen->OnButton(screen->nextButton);
  screen->Update();
  EXPECT_EQ(screen->page, 12);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(Shown(screen->cards[c])) << c;
  for (int page = 11; page >= 0; --page) {
    Click(screen->backButton);
    EXPECT_EQ(PageText(), texts[page]);
  }
  // Paging, wrap included, must not ask the parent for another screen.
  EXPECT_TRUE(parent->switches.empty());
}

TEST_F(TutorialScreen, PageThreeShowsTheChienFromEitherSide) {
  OpenManual(0);
  for (int i = 0; i < 2; ++i) Click(screen->nextButton);
  Click(screen->nextButton);  // 2 -> 3
  EXPECT_TRUE(Shown(screen->pictures[MenuTutorial::Chien]));
  EXPECT_FALSE(Shown(screen->pictures[MenuTutorial::Contrat]));
  Click(screen->nextButton);  // 4
  Click(screen->backButton);  // 4 -> 3
  EXPECT_EQ(screen->page, 3);
  EXPECT_TRUE(Shown(screen->pictures[MenuTutorial::Chien]));
}

TEST_F(TutorialScreen, ArrowOfPageOneMovesDown) {
  OpenManual(0);
  Click(screen->nextButton);
  EXPECT_TRUE(Shown(screen->arrow));
  EXPECT_EQ(Y(screen->arrow), 500.0f);
  // A step lasts 33 frames and lies 167 lower, so 33 updates after the first place give 500 + 167
  // = 667.
  for (int i = 0; i < 33; ++i) screen->Update();
  EXPECT_EQ(Y(screen->arrow), 667.0f);
  Click(screen->nextButton);
  EXPECT_FALSE(Shown(screen->arrow));
}

TEST_F(TutorialScreen, OnlineManualHasFourPages) {
  OpenManual(1);
  EXPECT_EQ(PageText(), "TR180");
  EXPECT_FALSE(Shown(screen->backButton));
  EXPECT_TRUE(Shown(screen->nextButton));
  for (zov_cTask* icon : screen->storeIcons) EXPECT_TRUE(Shown(icon));
  Click(screen->nextButton);
  EXPECT_TRUE(Shown(screen->pictures[MenuTutorial::Lobby]));
  for (zov_cTask* icon : screen->storeIcons) EXPECT_FALSE(Shown(icon));
  Click(screen->nextButton);
  // Third press: page 0 to 3, the last one.
  Click(screen->nextButton);
  EXPECT_EQ(PageText(), "TR183");
  EXPECT_TRUE(Shown(screen->backButton));
  EXPECT_FALSE(Shown(screen->nextButton));
  EXPECT_FALSE(Shown(screen->okButton));
}

TEST_F(TutorialScreen, HomeAndEscapeLeaveOnce) {
  OpenManual(0);
  screen->OnButton(screen->homeButton);
  screen->OnButton(screen->homeButton);
  EscapeFrames(2);
  // Two home presses and then Escape must leave one entry; comparing the whole list catches a
  // second switch.
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
}

// The pictures with words show the dictionary language's own; the others
// are the same in every language.
TEST_F(TutorialScreen, PicturesWithWordsAreTheLanguagesOwn) {
  const struct {
    int language;
    const char* contrat;
    const char* lobby;
  } cases[] = {{0, "contratFR", "lobbyFR"}, {1, "contratEN", "lobbyEN"}, {5, "contratGE", "lobbyGE"},
               {9, "contratNL", "lobbyNL"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is selected before opening, so each case reads pictures from a screen built
    // under it.
    ASSERT_TRUE(core_DicoSelectLanguage(c.language));
    OpenManual(0);
    EXPECT_EQ(Param(screen->pictures[MenuTutorial::Contrat], "Spr"), c.contrat);
    // The lobby picture is shown in manual 1 but can be read here too.
    EXPECT_EQ(Param(screen->pictures[MenuTutorial::Lobby], "Spr"), c.lobby);
    EXPECT_EQ(Param(screen->pictures[MenuTutorial::Chien], "Spr"), "chien");
    // Each case needs a fresh screen, so teardown is run by hand and the old pointers cleared;
    // gtest calls TearDown again after the body.
    TearDown();
    parent = nullptr;
    scene = nullptr;
  }
  // The dictionary language is global and would carry over into later tests.
  core_DicoSelectLanguage(0);
}

}  // namespace
