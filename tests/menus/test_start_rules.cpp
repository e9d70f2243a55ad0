// The start screens' rules with no screen: the connect result table, the
// service date check, error texts by number and by "Messy", the main
// menu's buttons (links recorded, never a browser), promotion content and
// the support pause.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "menu_recorder.h"
#include "menus/connect/login_exchange.h"
#include "menus/connect/menu_links.h"
#include "menus/connect/service_date.h"
#include "menus/errors/error_messages.h"
#include "menus/principal/main_menu_buttons.h"
#include "menus/promo/promo_level.h"
#include "menus/screens/menu_loader.h"
#include "menus/support/support_clock.h"
#include "platform/posix/host_open_url.h"

using menutest::DicoText;

// The rows fix an order of precedence: no answer first, then a new version, then a missing
// nickname. In the fifth row all four flags are true and the new version wins over the unset
// nickname. The link flag only chooses between error 0 and error 1 on the version screen.
TEST(ConnectResult, CodeAndTargetTable) {
  struct Case {
    bool answered, newVersion, link, unset;
    int code;
    const char* target;
    int error;
  } cases[] = {
      {true, false, true, false, MenuConnectReady, "MenuDonate", -1},
      {true, false, true, true, MenuConnectNeedsNick, "MenuPseudo", -1},
      {false, false, true, false, MenuConnectNoService, "MenuError", 3},
      {false, true, false, true, MenuConnectNoService, "MenuError", 3},  // no ping wins over everything
      {true, true, true, true, MenuConnectNewVersion, "MenuVersion", 0},
      {true, true, false, false, MenuConnectNewVersionNoLink, "MenuVersion", 1},
  };
  for (const Case& c : cases) {
    // The computed code, not the expected one, goes on to menus_ConnectTarget, so each row checks
    // the two functions as the chain they form.
    int code = menus_ConnectCode(c.answered, c.newVersion, c.link, c.unset);
    EXPECT_EQ(code, c.code);
    MenuSwitch s = menus_ConnectTarget(code);
    EXPECT_STREQ(s.typeName, c.target);
    EXPECT_EQ(s.error, c.error);
  }
  // No row of the table yields MenuConnectFailed, so its target is checked by hand. A number
  // outside the known codes, such as 42, must end at the same error 5.
  EXPECT_STREQ(menus_ConnectTarget(MenuConnectFailed).typeName, "MenuError");
  EXPECT_EQ(menus_ConnectTarget(MenuConnectFailed).error, 5);
  EXPECT_EQ(menus_ConnectTarget(42).error, 5);
}

// The precedence is that of the connect table without the "answered" step, and the ready case
// leads to "MenuPrincipal" instead of "MenuDonate". The second row has no link and still gives
// "MenuPseudo": the link counts only with a new version.
TEST(ConnectResult, LoaderGoesOnByTheSameRule) {
  struct Case {
    bool newVersion, link, unset;
    const char* target;
    int error;
  } cases[] = {
      {false, true, false, "MenuPrincipal", -1},
      {false, false, true, "MenuPseudo", -1},
      {true, true, true, "MenuVersion", 0},
      {true, false, false, "MenuVersion", 1},
  };
  for (const Case& c : cases) {
    MenuSwitch s = menus_LoaderTarget(c.newVersion, c.link, c.unset);
    EXPECT_STREQ(s.typeName, c.target);
    EXPECT_EQ(s.error, c.error);
  }
}

// A reply is taken only as ten characters, year-month-day, and comes out as day-month-year.
// "21-09-2017" has the right length but its hyphens in the wrong places; "20x7-09-21" has the
// hyphens right but a letter among the digits.
TEST(ServiceDate, OnlyTheFullFormIsReadAtItsPlaces) {
  struct Case {
    const char* reply;
    bool taken;
    const char* out;
  } cases[] = {
      {"2017-09-21", true, "21-09-2017"},
      {"1999-12-31", true, "31-12-1999"},
      {"", false, "05-03-2026"},
      {"2017", false, "05-03-2026"},          // short: would be read past its end
      {"2017-9-21", false, "05-03-2026"},
      {"2017-09-21 10:00", false, "05-03-2026"},
      {"21-09-2017", false, "05-03-2026"},
      {"20x7-09-21", false, "05-03-2026"},
      {"error", false, "05-03-2026"},
  };
  for (const Case& c : cases) {
    // The buffer starts uninitialised, so the text check on a refused reply also proves that the
    // fallback date was written into it.
    char out[MenuDateSize];
    EXPECT_EQ(menus_DateFromServiceReply(c.reply, "05-03-2026", out), c.taken) << c.reply;
    EXPECT_STREQ(out, c.out) << c.reply;
  }
  char local[MenuDateSize];
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so month 8 is September. Day 1 and month 9 also
  // show that both are padded to two digits.
  t.tm_year = 2017 - 1900;
  t.tm_mon = 8;
  t.tm_mday = 1;
  // Noon keeps the date stable: tm_isdst is 0, and a summer-time shift of an hour cannot carry
  // noon into another day.
  t.tm_hour = 12;
  menus_LocalDate(std::mktime(&t), local);
  EXPECT_STREQ(local, "01-09-2017");
}

TEST(ErrorMessages, ByNumber) {
  struct Case {
    int error;
    bool network;
    int number;
    const char* key;
    float scale;
    bool zone;
    bool okHidden;
    bool ends;
  } cases[] = {
      {1, true, 1, "TR125", 2.0f, true, false, true},
      {2, true, 2, "TR140", 2.4f, false, false, true},
      {3, true, 3, "TR141", 2.4f, false, false, true},
      {3, false, 1, "TR125", 2.0f, true, false, true},  // no network at all: built as 1
      {5, true, 5, "TR189", 2.0f, true, true, false},
      {6, true, 6, "ERR_30", 2.0f, true, false, false},
      {9, true, 9, "ERR_33", 2.0f, true, false, false},
      {13, true, 13, "ERR_37", 2.0f, true, false, false},
      {0, true, 0, "TR031", 2.4f, true, false, false},
      {4, true, 4, "TR031", 2.4f, true, false, false},
      {14, true, 14, "TR031", 2.4f, true, false, false},
      {-7, true, -7, "TR031", 2.4f, true, false, false},
  };
  for (const Case& c : cases) {
    MenuErrorMessage m = menus_ErrorMessage(c.error, c.network);
    EXPECT_EQ(m.number, c.number) << c.error;
    EXPECT_STREQ(m.key, c.key) << c.error;
    EXPECT_FLOAT_EQ(m.scale, c.scale) << c.error;
    EXPECT_EQ(m.setZone, c.zone) << c.error;
    EXPECT_EQ(m.okHidden, c.okHidden) << c.error;
    // The check takes m.number, the number after the network rule, not c.error. Error 3 without a
    // network is therefore asked about as 1, and still ends the program once the service has
    // answered, while a true 3 does not.
    EXPECT_EQ(menus_ErrorEndsProgram(m.number), c.ends) << c.error;
    // Once the service answered in this run, a lost service leads back to
    // the main menu; the others are as before.
    EXPECT_EQ(menus_ErrorEndsProgramAfter(m.number, false), c.ends) << c.error;
    EXPECT_EQ(menus_ErrorEndsProgramAfter(m.number, true), c.ends && m.number != MenuErrorNoService) << c.error;
    EXPECT_NE(DicoText(m.key), nullptr) << "the dictionary lacks " << m.key;
  }
  // The table checks only that a zone is set. Its size differs by message: 1536 wide for 0, 1300
  // for 1.
  EXPECT_FLOAT_EQ(menus_ErrorMessage(0, true).zoneWidth, 1536.0f);
  EXPECT_FLOAT_EQ(menus_ErrorMessage(0, true).zoneHeight, 1000.0f);
  EXPECT_FLOAT_EQ(menus_ErrorMessage(1, true).zoneWidth, 1300.0f);
}

TEST(ErrorMessages, TextsFromTheDictionaryAndMessy) {
  char text[MenuErrorTextSize];
  // Message 0 puts the "Messy" text on a second line. Messages 9 and 3 below leave it out, so a
  // null "Messy" is fine there.
  menus_ErrorText(menus_ErrorMessage(0, true), "ERR_12", DicoText, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(DicoText("TR031")) + "\nERR_12");
  menus_ErrorText(menus_ErrorMessage(9, true), "ignored", DicoText, text, sizeof text);
  EXPECT_STREQ(text, DicoText("ERR_33"));
  menus_ErrorText(menus_ErrorMessage(3, true), nullptr, DicoText, text, sizeof text);
  EXPECT_STREQ(text, DicoText("TR141"));
  // A "Messy" text longer than the screen's buffer is cut, never overrun.
  std::string longMessy(5000, 'x');
  menus_ErrorText(menus_ErrorMessage(0, true), longMessy.c_str(), DicoText, text, sizeof text);
  // The length is the dictionary text, one newline, and MenuMessySize - 1 of the 5000 characters,
  // the last place being kept for the terminator.
  EXPECT_EQ(std::strlen(text), std::strlen(DicoText("TR031")) + 1 + MenuMessySize - 1);
  // Without a dictionary the key stands in.
  menus_ErrorText(menus_ErrorMessage(0, true), "", nullptr, text, sizeof text);
  // The newline stays even when "Messy" is empty.
  EXPECT_STREQ(text, "TR031\n");
}

// Stands a small shell script in for the program that opens links. The script appends its
// arguments to a log, and the tests read the log back to see what would have been opened.
class MainMenuButtons : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder's name keeps test processes running at the same time out of
    // each other's logs.
    dir = std::filesystem::temp_directory_path() / ("vivar-links-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    log = (dir / "opened.txt").string();
    script = (dir / "open-recorder").string();
    // The stream is a temporary, closed at the end of this statement. The script is then complete
    // and no longer open for writing when it is run, which Linux would otherwise refuse.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << log << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    host_SetOpenUrlProgram(script.c_str());
  }
  void TearDown() override {
    // The opener is reset before the folder goes, so that it is not left naming a deleted script.
    host_SetOpenUrlProgram(nullptr);
    std::filesystem::remove_all(dir);
  }
  // Lines the recorder wrote, waiting up to 5 s for count of them.
  std::vector<std::string> Opened(size_t count) {
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) {
      // Each pass rereads the whole log, so the list is emptied first or lines would be counted
      // twice. A log not yet created simply reads as no lines.
      lines.clear();
      std::ifstream in(log);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      // More lines than asked for are returned too, so a caller comparing the whole list also
      // notices a link opened twice.
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }
  MenuMainState State(int clicked) {
    // The values are matched by position and must follow the order of MenuMainState's fields. Each
    // address differs, so a button that takes the wrong one is caught.
    return {clicked, true, 0, 1, "https://site.test/", "https://store.test/android", "https://store.test/ios",
            "https://don.test/"};
  }
  std::filesystem::path dir;
  std::string log, script;
};

// With no click counted, "Joindre" and "Create" both lead to "MenuSupport", and the "Create"
// value, 0 or 1, remembers which button was pressed. "Options", "Forum" and "Saved" pass with no
// click.
TEST_F(MainMenuButtons, SwitchesAndTheSupportGate) {
  struct Case {
    const char* button;
    int clicked;
    bool network;
    int saved;
    const char* target;
    const char* intName;
    int intValue;
    bool bip;
  } cases[] = {
      {"Joindre", 1, true, 0, "MenuLobby", "Create", 0, false},
      {"Joindre", 0, true, 0, "MenuSupport", "Create", 0, false},
      {"Create", 1, true, 0, "MenuCreation", nullptr, 0, false},
      {"Create", 0, true, 0, "MenuSupport", "Create", 1, false},
      {"Create", 1, false, 0, "MenuError", "Error", 1, false},
      {"Options", 0, true, 0, "MenuOptions", nullptr, 0, false},
      {"Forum", 0, true, 0, "MenuChat", nullptr, 0, true},
      {"Saved", 0, true, 4, "MenuGame", nullptr, 0, false},
  };
  for (const Case& c : cases) {
    MenuMainState s = State(c.clicked);
    s.networkAvailable = c.network;
    s.savedPlayers = c.saved;
    MenuAction a = menus_MainMenuAction(c.button, s);
    EXPECT_EQ(a.kind, MenuActionSwitch) << c.button;
    EXPECT_STREQ(a.target, c.target) << c.button;
    EXPECT_EQ(a.bip, c.bip) << c.button;
    if (c.intName) {
      EXPECT_STREQ(a.intName, c.intName) << c.button;
      EXPECT_EQ(a.intValue, c.intValue) << c.button;
    } else {
      EXPECT_EQ(a.intName, nullptr) << c.button;
    }
  }
  MenuMainState s = State(1);
  s.savedPlayers = 4;
  MenuAction saved = menus_MainMenuAction("Saved", s);
  EXPECT_STREQ(saved.textName, "SessionID");
  EXPECT_STREQ(saved.textValue, "savedGame");
  // The player number travels in the second integer slot; the table's "Saved" row expects the
  // first to stay null.
  EXPECT_STREQ(saved.intName2, "Player");
  EXPECT_EQ(saved.intValue2, 0);
  s.savedPlayers = 0;
  EXPECT_EQ(menus_MainMenuAction("Saved", s).kind, MenuActionNone);
  EXPECT_EQ(menus_MainMenuAction("Unknown", s).kind, MenuActionNone);
  EXPECT_EQ(menus_MainMenuAction(nullptr, s).kind, MenuActionNone);
}

TEST_F(MainMenuButtons, LinksOpenThroughTheOpener) {
  struct Case {
    const char* button;
    int language;
    std::string link;
  } cases[] = {
      {"Home", 1, "https://site.test/"},
      {"NEW", 1, "https://site.test/"},
      {"Donate", 1, "https://don.test/"},
      {"Android", 1, "https://store.test/android"},
      {"IOS", 1, "https://store.test/ios"},
      {"Thumb", 1, menus_Links().thumbPage},
      {"Wiki", 1, menus_Links().rules[1]},   // French
      {"Wiki", 2, menus_Links().rules[2]},   // German
      {"Wiki", 5, menus_Links().rules[5]},   // Dutch
      {"Wiki", 6, menus_Links().rules[0]},   // Japanese: English rules
      {"Wiki", 0, menus_Links().rules[0]},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    MenuMainState s = State(0);
    // Only the "Wiki" rows vary the language; it selects the rules page, with entry 0 for
    // languages 0 and 6.
    s.systemLanguage = c.language;
    MenuAction a = menus_MainMenuAction(c.button, s);
    ASSERT_EQ(a.kind, MenuActionOpenLink) << c.button;
    EXPECT_TRUE(a.bip) << c.button;
    EXPECT_TRUE(menus_OpenActionLink(a)) << c.button;
    // The list grows with each case and is compared with the whole log, so the third case expects
    // three lines.
    expected.push_back(c.link);
    // One at a time, so the recorder's lines come in order.
    EXPECT_EQ(Opened(expected.size()), expected) << c.button;
  }
  // A switch opens nothing.
  EXPECT_FALSE(menus_OpenActionLink(menus_MainMenuAction("Options", State(0))));
}

// Each refused case fails one condition alone: 531 with the first argument at 1, then 532 with it
// at 0.
TEST(MainMenu, VersionNoticeFrom532WhileBlinking) {
  EXPECT_FALSE(menus_VersionTextShown(1, 531));
  EXPECT_FALSE(menus_VersionTextShown(0, 532));
  EXPECT_TRUE(menus_VersionTextShown(1, 532));
  EXPECT_TRUE(menus_VersionTextShown(1, 600));
}

TEST(Promotion, LevelsOneToFourAndNothingElse) {
  char text[256];
  for (int level = 1; level <= 4; ++level) {
    MenuPromoContent c = menus_PromoContent(level);
    ASSERT_TRUE(c.known);
    // The key is 130 plus the level: level 1 gives "TR131", level 4 gives "TR134".
    EXPECT_EQ(std::string(c.levelKey), "TR" + std::to_string(130 + level));
    ASSERT_NE(DicoText(c.levelKey), nullptr) << c.levelKey;
    menus_PromoText(c, DicoText, text, sizeof text);
    if (level < 4) {
      EXPECT_EQ(std::string(text), std::string(DicoText("TR018")) + " " + DicoText(c.levelKey));
    } else {
      EXPECT_STREQ(text, DicoText("TR134"));  // level 4 without "TR018"
    }
  }
  EXPECT_STREQ(menus_PromoContent(1).word, "novice");
  EXPECT_STREQ(menus_PromoContent(2).word, "amateur");
  EXPECT_STREQ(menus_PromoContent(3).word, "confirme");
  EXPECT_STREQ(menus_PromoContent(4).word, "maitre");
  // The game raises level 4 to 5: no word, no picture, no "TR135" read.
  for (int level : {5, 0, -1, 1000}) {
    MenuPromoContent c = menus_PromoContent(level);
    EXPECT_FALSE(c.known);
    EXPECT_EQ(c.word, nullptr);
    EXPECT_STREQ(c.levelKey, "");
    bool asked = false;
    // The lookup below captures nothing, so it reaches the flag through a static pointer, aimed
    // anew on each pass because the flag lives for one pass only.
    static bool* s_Asked;
    s_Asked = &asked;
    menus_PromoText(c, [](const char*) -> const char* { *s_Asked = true; return "x"; }, text, sizeof text);
    EXPECT_FALSE(asked);
    // The buffer still holds the level 4 text on the first pass, so this shows that an unknown
    // level empties it.
    EXPECT_STREQ(text, "");
  }
}

TEST(SupportPause, CountdownOkAndTheClickOnce) {
  // The caller keeps this count between frames. It goes from 0 to 1 on the first frame past 10 s,
  // and being 1 is what stops later frames from counting again.
  int counted = 0;
  MenuSupportFrame f = menus_SupportFrame(0.016, &counted);
  // The seconds left are rounded up: 29 - 0.016 is 28.984, shown as 29. Likewise 28.99 s leaves
  // 0.01, shown as 1.
  EXPECT_STREQ(f.countdown, "00:29");
  EXPECT_FALSE(f.okShown);
  EXPECT_FALSE(f.countNow);
  f = menus_SupportFrame(10.0, &counted);  // 10 s exactly is not past the mark
  EXPECT_FALSE(f.countNow);
  f = menus_SupportFrame(10.02, &counted);
  EXPECT_TRUE(f.countNow);
  EXPECT_EQ(counted, 1);
  f = menus_SupportFrame(10.04, &counted);
  EXPECT_FALSE(f.countNow);
  f = menus_SupportFrame(28.99, &counted);
  EXPECT_STREQ(f.countdown, "00:01");
  EXPECT_FALSE(f.okShown);
  // The Ok limit includes its mark, exactly 29 s being enough, unlike the click's 10 s mark.
  f = menus_SupportFrame(29.0, &counted);
  EXPECT_TRUE(f.okShown);
  // Staying past the pause keeps a two-digit text.
  f = menus_SupportFrame(500.0, &counted);
  EXPECT_STREQ(f.countdown, "00:00");
}
