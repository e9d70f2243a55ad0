// The screens behind the main menu under a real X server, in this process,
// with the local web service (1,000 players) and ngircd started by the test:
// the start screens lead to the main menu, and from there each screen is
// reached by clicks injected through XTest: the options, the table settings
// (a tile rebuilds them on the new backdrop), the orientation screen, the
// rankings with their table, the language (the next screen speaks it) and
// the chat screen (a typed line reaches "#vivar", a line from another client
// shows, "Back" leaves). Screenshots of each are left in the test's folder.
#include "tests/app/screens_x11_fixture.h"

namespace {
using screenstest::ScreensX11;
using screenstest::kOptionsY;
using screenstest::kQuitY;
using screenstest::TextOf;
using screenstest::g_Exits;

TEST_F(ScreensX11, StartScreensLeadToTheMainMenu) {
  LoginToTheMainMenu();
  EXPECT_EQ("", Shot("screens_main_menu_x11"));
}

TEST_F(ScreensX11, TableSettingsAndOrientationScreenByClicks) {
  BackToMainMenu();
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  EXPECT_EQ("", Shot("screens_options_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 2288.0f, "MenuParameters"));
  EXPECT_EQ("", Shot("screens_parameters_x11"));
  const int32_t delay = g_VivarContext.robotDelay;
  const uint8_t sound = g_VivarContext.soundOn;
  ClickAt(160.0f, 1230.0f);  // "Sub": a slower pace
  EXPECT_EQ(g_VivarContext.robotDelay, std::min(delay + 1, 9));
  ClickAt(320.0f, 1550.0f);  // the sound box
  EXPECT_EQ(g_VivarContext.soundOn, sound ^ 1);
  ClickAt(320.0f, 1550.0f);
  EXPECT_EQ(g_VivarContext.soundOn, sound);
  // The blue tile: the screen is built again on the blue backdrop.
  ClickAt(1024.0f, 800.0f);
  FramesUntil([] { return g_VivarContext.backdrop == 1 && Shown("MenuParameters"); });
  ASSERT_EQ(g_VivarContext.backdrop, 1);
  EXPECT_EQ("", Shot("screens_parameters_blue_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 2976.0f, "MenuScreen"));  // "Screen"
  EXPECT_EQ("", Shot("screens_orientation_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, kQuitY, "MenuPrincipal"));
  EXPECT_EQ(g_VivarContext.landscape, 0u);
  EXPECT_EQ("", Shot("screens_main_menu_blue_x11"));
  EXPECT_TRUE(g_Exits.empty());
}

TEST_F(ScreensX11, RankingsByClicksWithAThousandPlayers) {
  BackToMainMenu();
  // The player stands 500th, between the scores 5,010 and 5,000.
  const std::string where = std::string("where id='") + g_VivarContext.playerId + "'";
  ASSERT_EQ(Ask("doDivivivizSqlQuery(UPDATE players3 SET score = '5005' " + where + ")").rfind("error", 0),
            std::string::npos);
  Ask("doDivivivizSqlQuery(UPDATE players3 SET level = '3' " + where + ")");
  Ask("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)");
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 1368.0f, "MenuClassement"));
  FramesUntil([] { return g_RankBuilt != 0; }, 900);
  ASSERT_TRUE(g_RankBuilt);
  EXPECT_EQ(g_VivarContext.score, 5005);
  EXPECT_EQ(g_VivarContext.level, 3);
  EXPECT_EQ(g_VivarContext.rankPosition, 499);
  EXPECT_EQ(g_VivarContext.rankTop[0].score, 9990);
  EXPECT_STREQ(g_VivarContext.rankTop[0].name, "Joueur0999");
  EXPECT_EQ(g_VivarContext.rankTop[0].platform, 'A');
  EXPECT_EQ(g_VivarContext.rankTop[2].score, 9970);
  EXPECT_EQ(g_VivarContext.rankPrev.score, 5010);
  EXPECT_EQ(g_VivarContext.rankNext.score, 5000);
  auto* screen = Current<MenuClassement>();
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->levelItem, nullptr);
  EXPECT_EQ("", Shot("screens_rankings_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 3616.0f, "MenuPrincipal"));  // "Ok"
}

TEST_F(ScreensX11, LanguageChangeShowsOnTheNextScreen) {
  BackToMainMenu();
  auto caption = [] {
    auto* play = dynamic_cast<VivarCaptionButton*>(g_MgrProject->GetCurrentTask()->FindByName("Joindre"));
    return play ? TextOf(play->GetCaption()) : std::string("(no button)");
  };
  EXPECT_EQ(caption(), "Play");
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 1828.0f, "MenuLanguage"));  // "Screen": the language screen
  EXPECT_EQ("", Shot("screens_language_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 448.0f, "MenuPrincipal"));  // French
  EXPECT_EQ(g_VivarContext.language, 1);
  EXPECT_EQ(caption(), "Jouer");
  EXPECT_EQ("", Shot("screens_main_menu_french_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  EXPECT_EQ("", Shot("screens_options_french_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 1828.0f, "MenuLanguage"));
  ASSERT_TRUE(ClickTo(1536.0f, 888.0f, "MenuPrincipal"));  // English
  EXPECT_EQ(g_VivarContext.language, 2);
  EXPECT_EQ(caption(), "Play");
}

// The chat screen from the main menu's "Forum": a typed line reaches the
// channel, another client's line shows, and "Back" (below the on-screen
// keyboard) leaves.
TEST_F(ScreensX11, ChatScreenBothWaysAndBack) {
  BackToMainMenu();
  FramesUntil([] { return g_ChatLogged != 0; }, 600);
  ASSERT_TRUE(g_ChatLogged) << g_ChatStatus;
  IrcLogin login;
  std::snprintf(login.nick, sizeof login.nick, "Bob0042");
  std::snprintf(login.realname, sizeof login.realname, "pellucon");
  ASSERT_TRUE(listener_.Connect("127.0.0.1", ircd_->Port(), &login));
  FramesUntil([] { return listener_.registered; }, 600);
  ASSERT_TRUE(listener_.registered);
  ASSERT_TRUE(listener_.SendCommand("/join #vivar"));
  FramesUntil([] { return listener_.joined; }, 600);
  ASSERT_TRUE(listener_.joined);

  ASSERT_TRUE(ClickTo(1024.0f, 3540.0f, "MenuChat"));  // "Forum"
  auto* chat = Current<MenuChat>();
  ASSERT_NE(chat, nullptr);
  for (const char* k : {"s", "a", "l", "u", "t"}) Key(k);
  std::string typed = std::string(chat->typed.text).substr(0, 5);
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(typed, "salut") << chat->typed.text;
  EXPECT_EQ("", Shot("screens_chat_typing_x11"));
  {
    // The typed letters (the white font) read on the typing field: light
    // ink on the field's dark, which spans the window's width.
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
    auto count = [&](float x0, float y0, float x1, float y1, int* dark) {
      const X11Point a = VirtualFitted(w, h, x0, y0), b = VirtualFitted(w, h, x1, y1);
      int light = 0;
      *dark = 0;
      for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x) {
          vrPixel p = vrReadPixel(x, static_cast<int>(mode.height) - 1 - y);
          light += p.r > 200 && p.g > 200 && p.b > 200;
          *dark += p.r < 90 && p.g < 90 && p.b < 100;
        }
      return light;
    };
    int dark = 0;
    EXPECT_GT(count(300, 2120, 1500, 2200, &dark), 40) << "no typed letters";
    EXPECT_GT(dark, 1000);
    for (float x : {120.0f, 2900.0f}) {
      EXPECT_EQ(count(x, 2130, x + 60, 2190, &dark), 0) << x;
      EXPECT_GT(dark, 100) << "no field at " << x;
    }
  }
  Key("Return");
  FramesUntil([] { return !listener_.heard.empty(); }, 600);
  ASSERT_EQ(listener_.heard.size(), 1u);
  EXPECT_EQ(listener_.heard[0].substr(listener_.heard[0].find(": ") + 2, 5), "salut");
  ASSERT_TRUE(listener_.PrivMsg("#vivar", "bonjour Vivar"));
  FramesUntil([chat] { return TextOf(chat->lines[0]).find("bonjour") != std::string::npos; }, 600);
  // The other's nickname shows without its digits.
  EXPECT_EQ(TextOf(chat->lines[0]), "<Bob> bonjour Vivar");
  // One's own line, echoed at once under the dictionary's name for "me".
  EXPECT_EQ(TextOf(chat->lines[1]).substr(0, 10), std::string("<") + core_DicoGetText("TR110") + "> salut");
  EXPECT_EQ("", Shot("screens_chat_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, kQuitY, "MenuPrincipal"));  // "Back"
  listener_.Disconnect();
}

}  // namespace
