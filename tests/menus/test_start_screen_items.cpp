// The start screens under a recording parent, with no display: the error
// screen's message by number, its Ok and Escape (the program's end for 1
// to 3 unless the service answered earlier in the run, Escape acting
// once), built while its request waits on a silent
// service; the support pause on an injected clock (the
// countdown, Ok only after 29 s, the day's click counted once at 10 s and
// sent only while the service is in use, the way on by "Create"); the
// promotion screen marks the level as announced and saves it, and shows
// nothing for a level beyond 4; the main menu tells a save no screen stayed
// to tell, and its way out lands it.
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "core/files/save_store.h"
#include "game/netsync/net_service.h"
#include "game/stats/player_stats.h"
#include "menus/connect/menu_request.h"
#include "menus/connect/service_rejoin.h"
#include "menus/info/info_links.h"
#include "menus/common/save_notice.h"
#include "menus/screens/menu_error.h"
#include "menus/screens/menu_principal.h"
#include "menus/screens/menu_promo.h"
#include "menus/screens/menu_support.h"
#include "menus/workers/worker_copy.h"
#include "platform/posix/host_dirs.h"
#include "scene/text/text_item.h"
#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

zov_cCreatorOf<MenuError> g_ErrorCreator("MenuError");
zov_cCreatorOf<MenuSupport> g_SupportCreator("MenuSupport");
zov_cCreatorOf<MenuPromo> g_PromoCreator("MenuPromo");
zov_cCreatorOf<MenuPrincipal> g_MainCreator("MenuPrincipal");

std::vector<int> g_Exits;
void RecordExit(int code) { g_Exits.push_back(code); }

// Every command the screens send, none answered. While g_Hold is set a
// command waits (a silent service), whatever thread sends it.
std::mutex g_SentLock;
std::condition_variable g_SentWake;
bool g_Hold = false;
std::vector<std::string> g_Sent;
int RecordSend(const char*, const char* command, char*, int, size_t) {
  std::unique_lock<std::mutex> hold(g_SentLock);
  g_SentWake.wait(hold, [] { return !g_Hold; });
  g_Sent.push_back(command);
  return 1;
}
void HoldRequests(bool on) {
  {
    std::lock_guard<std::mutex> hold(g_SentLock);
    g_Hold = on;
  }
  g_SentWake.notify_all();
}
std::vector<std::string> Sent() {
  std::lock_guard<std::mutex> hold(g_SentLock);
  return g_Sent;
}

double g_Now = 0.0;
double Now() { return g_Now; }

template <class Screen>
class StartScreen : public ScreenTest<Screen> {
 protected:
  void SetUp() override {
    this->Pool();  // before the tests' own parameter lists
    menus_SetProgramExit(&RecordExit);
    menus_SetSender(&RecordSend);
    menus_SetSupportClock(&Now);
    g_Exits.clear();
    g_Sent.clear();
    g_Now = 100.0;
    g_NetEnabled = 0;
    g_AdClicked[0] = g_AdClicked[1] = 0;
    vivar_ContextSetDefaults(&g_VivarContext, "LINstart");
  }
  void TearDown() override {
    ScreenTest<Screen>::TearDown();
    menus_SetSupportClock(nullptr);
    menus_SetSender(nullptr);
    menus_SetProgramExit(nullptr);
  }
  zov_cTask* Item(const char* name) { return this->screen->FindByName(name); }
  std::string Text(const char* name) {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(Item(name));
    return text ? text->GetText().Text() : "<none>";
  }
  bool Shown(const char* name) { return gui_IsItemNodeActive(Item(name)) != 0; }
  // A store of the test's own in the program's folder, opened empty; its
  // files go with the test.
  void OpenEmptyStore(const char* name) {
    char program[1024];
    if (!vrGetProgramDir(program)) program[0] = 0;
    storePath = std::string(program) + name;
    RemoveStore();
    ASSERT_EQ(VivarContextMissing, vivar_LoadContext(name, "LINstart", "tests", 0));
  }
  void RemoveStore() {
    vrMemcardShutdown();
    if (storePath.empty()) return;
    std::remove(storePath.c_str());
    std::remove((storePath + ".prev").c_str());
  }
  std::string storePath;
};

using ErrorScreen = StartScreen<MenuError>;

TEST_F(ErrorScreen, MessageOkAndEscapeByNumber) {
  struct Case {
    int error;  // -1: no "Error"
    const char* messy;
    const char* text;
    bool okShown, ends;
    bool serviceReached = false;  // the service answered earlier in the run
  } cases[] = {
      {1, nullptr, "TR125", true, true},       {2, nullptr, "TR140", true, true},
      {3, nullptr, "TR141", true, true},       {5, nullptr, "TR189", false, false},
      {9, nullptr, "ERR_33", true, false},     {-1, "ERR_12", "TR031\nERR_12", true, false},
      {4, "ERR_03", "TR031\nERR_03", true, false},
      {3, nullptr, "TR141", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    core_cParam params;
    if (c.error >= 0) menu_ParamSetInt(params, "Error", c.error);
    if (c.messy) params.SetField("Messy", c.messy);
    g_Exits.clear();
    g_Sent.clear();
    menus_MarkServiceReached(c.serviceReached);
    // A silent service holds the screen's request: the screen is built
    // all the same, and the request goes out once the service answers.
    HoldRequests(true);
    Open(&g_ErrorCreator, "MenuError", &params);
    EXPECT_EQ(Text("Error"), c.text);
    EXPECT_EQ(Shown("Ok"), c.okShown);
    EXPECT_TRUE(Sent().empty());
    HoldRequests(false);
    ASSERT_TRUE(menus_WaitWorkers(10.0));
    // The player's "game" row goes, whatever the service says.
    EXPECT_EQ(Sent(), std::vector<std::string>{"doDivivivizDeleteSingleEntrySQL(game,identifier='LINstart')"});

    screen->OnButton(Item("Ok"));
    EscapeFrames(3);
    if (c.ends) {
      EXPECT_EQ(g_Exits, (std::vector<int>{0, 0}));  // Ok, then Escape once
      EXPECT_TRUE(parent->switches.empty());
    } else {
      EXPECT_TRUE(g_Exits.empty());
      EXPECT_EQ(parent->Screens(), (std::vector<std::string>{"MenuPrincipal", "MenuPrincipal"}));
    }
    EXPECT_FALSE(Shown("Connect"));  // kept hidden
    menus_MarkServiceReached(false);
    ScreenTest<MenuError>::TearDown();
    parent = nullptr;
    screen = nullptr;
    scene = nullptr;
  }
}

using SupportScreen = StartScreen<MenuSupport>;

TEST_F(SupportScreen, TheCountdownTheClickAtTenSecondsAndOkAfterTwentyNine) {
  Open(&g_SupportCreator, "MenuSupport");
  struct Step {
    double t;
    const char* countdown;
    bool okShown;
    uint32_t clicked;
  } steps[] = {
      {0.02, "00:29", false, 0}, {9.9, "00:20", false, 0}, {10.5, "00:19", false, 1},
      {28.5, "00:01", false, 1}, {29.0, "00:01", true, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.t);
    g_Now = 100.0 + s.t;
    screen->Update();
    EXPECT_EQ(Shown("Ok"), s.okShown);
    EXPECT_EQ(Shown("Mobile"), !s.okShown);
    if (!s.okShown) {
      EXPECT_EQ(Text("Mobile"), s.countdown);
    }
    EXPECT_EQ(g_AdClicked[1], s.clicked);
  }
  // Without the service nothing was sent.
  EXPECT_TRUE(g_Sent.empty());
  screen->OnButton(Item("Ok"));
  ASSERT_EQ(parent->switches.size(), 1u);
  EXPECT_EQ(parent->switches[0].screen, "MenuLobby");
  EXPECT_EQ(parent->switches[0].create, 0);
}

TEST_F(SupportScreen, WithTheServiceTheClickIsSentOnceAndCreateLeadsToTheLengthScreen) {
  g_NetEnabled = 1;
  core_cParam params;
  menu_ParamSetInt(params, "Create", 2);
  Open(&g_SupportCreator, "MenuSupport", &params);
  for (double t : {5.0, 10.1, 12.0, 20.0, 30.0}) {
    g_Now = 100.0 + t;
    screen->Update();
  }
  EXPECT_EQ(g_Sent, (std::vector<std::string>{
                        "doDivivivizSqlQuery(UPDATE players3 SET curClick = '1' where id='LINstart')",
                        "doDivivivizSqlQuery(UPDATE players3 SET clicked = '1' where id='LINstart')"}));
  EXPECT_EQ(g_AdClicked[1], 1u);
  screen->OnButton(Item("Ok"));
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuCreation"});
  g_NetEnabled = 0;
}

using PromoScreen = StartScreen<MenuPromo>;

TEST_F(PromoScreen, TheLevelIsAnnouncedAndSavedEvenWhenLeftAtOnce) {
  const char kStore[] = "vivar_test_promo_screen.bin";
  ASSERT_NO_FATAL_FAILURE(OpenEmptyStore(kStore));
  g_VivarContext.level = 4;
  g_VivarContext.levelShown = 3;
  core_cParam params;
  menu_ParamSetInt(params, "Promu", 4);
  Open(&g_PromoCreator, "MenuPromo", &params);
  EXPECT_EQ(Text("Text1"), "TR134");  // level 4: no "TR018" before it
  EXPECT_NE(Item("maitre"), nullptr);
  EscapeFrames(3);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  // The next start reads the level as announced.
  vrMemcardShutdown();
  g_VivarContext.levelShown = 0;
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, "LINstart", "tests", 0));
  EXPECT_EQ(g_VivarContext.levelShown, 4);
  RemoveStore();
}

TEST_F(PromoScreen, ALevelBeyondFourShowsNoWordAndNoPicture) {
  core_cParam params;
  menu_ParamSetInt(params, "Promu", 5);
  Open(&g_PromoCreator, "MenuPromo", &params);
  EXPECT_EQ(Text("Text1"), "");
  for (const char* word : {"novice", "amateur", "confirme", "maitre"}) EXPECT_EQ(Item(word), nullptr) << word;
  EXPECT_NE(Item("Ok"), nullptr);
}

using MainMenuScreen = StartScreen<MenuPrincipal>;

// With nothing untold the main menu says nothing. Then a save no screen
// stayed to tell fails while it is shown (a rankings fetch left behind),
// and the store still refuses: the menu tries it once, says so and stays
// as it is; its way out, the store working again, lands the figures.
TEST_F(MainMenuScreen, AnUntoldFailedSaveIsToldAndTheWayOutLandsIt) {
  const char kStore[] = "vivar_test_main_menu.bin";
  ASSERT_NO_FATAL_FAILURE(OpenEmptyStore(kStore));
  Open(&g_MainCreator, "MenuPrincipal");
  screen->Update();
  EXPECT_EQ(Item(kMenuNoticeItemName), nullptr);

  vrMemcardShutdown();  // the store refuses every save
  g_VivarContext.score = 1234;
  vivar_NoteUntoldSave(VR_MEMCARD_CANNOT_WRITE);
  screen->Update();
  screen->Update();
  EXPECT_TRUE(Shown(kMenuNoticeItemName));
  EXPECT_EQ(Text(kMenuNoticeItemName), kMenuSaveFailedLeaveKey);
  EXPECT_TRUE(vivar_UntoldSaveFailed());
  EXPECT_TRUE(screen->SaveNotice().Failed());

  // The store works again (opened over a block of the test's own, the
  // program's figures untouched); "Options" leaves and saves.
  std::vector<uint8_t> scratch(VivarContextSize);
  vrMemcardOpen(kStore, scratch.data(), VivarContextSize, "tests", 0);
  screen->OnButton(Item("Options"));
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuOptions"});
  EXPECT_FALSE(vivar_UntoldSaveFailed());
  vrMemcardShutdown();
  g_VivarContext.score = 0;
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, "LINstart", "tests", 0));
  EXPECT_EQ(g_VivarContext.score, 1234);
  RemoveStore();
}

}  // namespace
