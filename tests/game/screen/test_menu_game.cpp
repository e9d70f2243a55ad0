// The game screen created by type name and destroyed: solo, offline,
// restored and network sessions, the switch to the error screen, the
// strip in landscape, the thread and the mutex from Create to Stop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../fake_service.h"
#include "../game_fixture.h"
#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/project/class_table.h"
#include "game/project/vivar_project.h"
#include "game/screen/game_session.h"
#include "game/screen/menu_game.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"

namespace {

// The screen's parent: records the switches asked of it.
class Parent : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  // The type name comes as a pointer in the first word and is copied into a string, so the list
  // stays valid after the message. Other messages are answered with 1 and dropped, and the
  // requested screen is not made.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord, zov_MsgWord) override {
    if (code == ZOV_MSG_SWITCH_MODE) switches.push_back(zov_ObjectOf<const char>(a));
    return 1;
  }
  std::vector<std::string> switches;
};
zov_cCreatorOf<Parent> g_ParentCreator("TestParent");

std::string Refuse(const std::string&) { return "error: refused by the test"; }

class MenuGameTest : public testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(2000, 0);
    glfw_SetBackend(&window);
    ASSERT_EQ(1, glfwInit());
    ASSERT_EQ(1, glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW));
    // Items are made by type name, so the engine's, the game's and the test's creators have to be
    // in the list before the root is created.
    core_ClearCreatorList();
    core_RegisterCreators();
    VivarRegisterClasses();
    core_RegisterCreator(&g_ParentCreator);
    vivar_ResetGameState();
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    g_ViewPortBook = nullptr;
    // The network thread starts without a wait here; TearDown puts 1.0 back.
    g_NetThreadStartDelay = 0.0;
    vivar_NetSetServiceHost("127.0.0.1");
    root = static_cast<Parent*>(core_CreateItem("Root", "TestParent", nullptr));
    root->Create(0);
  }
  // The root goes while the creators and the window still exist. The backend is cleared last:
  // glfwTerminate still runs with it, and it points at a member of this fixture, which is about to
  // be destroyed.
  void TearDown() override {
    root->Destroy();
    delete root;
    vivar_ResetGameState();
    g_NetThreadStartDelay = 1.0;
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // Both parameters travel as text, the seat as a decimal number. The 1 after the type name makes
  // CreateChild run the screen's Create as well, so the tests can check its state on return.
  MenuGame* Open(const char* session, int player = 0) {
    core_cParam params;
    params.SetField("SessionID", session);
    char seat[8];
    std::snprintf(seat, sizeof seat, "%d", player);
    params.SetField("Player", seat);
    auto* screen = static_cast<MenuGame*>(root->CreateChild("Game", "MenuGame", 1, &params, 0, 0));
    params.Release();
    return screen;
  }

  glfw_NullBackend window;
  Parent* root = nullptr;
};

// The network is enabled and the service listens, so it is the session id that makes this a solo
// game. Connections are counted after Destroy, so a request sent while stopping would show too.
TEST_F(MenuGameTest, OfflineSoloGameBuildsItsTextsAndSendsNothing) {
  FakeService host(Refuse);
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;
  MenuGame* screen = Open("0xeeeeeeeb");
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(g_SoloGame, 1);
  EXPECT_EQ(g_GameScreenActive, 1);
  EXPECT_NE(g_VivarGameMutex, nullptr);
  EXPECT_EQ(g_NetThreadId, -1);
  EXPECT_STREQ(g_VivarContext.networkGameId, "0xeeeeeeeb");
  EXPECT_NE(screen->partText, nullptr);   // "2DText" is the engine's
  EXPECT_NE(screen->playerInfos[3], nullptr);
  EXPECT_EQ(screen->stripSpacing, 154);
  // This is 870 - 2926 = -2056, 19 spacings before 870.
  EXPECT_EQ(screen->stripStart, 870 - 19 * 154);
  EXPECT_EQ(g_HandCount, 18);
  // The seat before 0 wraps round to 3; player 2 in a later test gives 1.
  EXPECT_EQ(g_PreviousSeat, 3);
  EXPECT_EQ(screen->ready, 1);
  EXPECT_EQ(screen->table.pastTricks[11], 79);
  screen->Destroy();
  EXPECT_EQ(g_GameScreenActive, 0);
  EXPECT_EQ(g_VivarGameMutex, nullptr);
  EXPECT_EQ(host.Connections(), 0);
  EXPECT_TRUE(root->switches.empty());
}

// The saved record goes into the context as bytes, and landscape is set, before the screen opens,
// because the screen takes both while it is being created.
TEST_F(MenuGameTest, RestoredGameIsSoloWithRobotsInLandscape) {
  VivarGameRecord saved;
  VivarRecordClear(&saved);
  saved.playerCount = 4;
  saved.dealsPlayed = 2;
  saved.gameClock = 88.0;
  VivarRecordToBytes(saved, g_VivarContext.savedGame);
  g_VivarContext.landscape = 1;
  MenuGame* screen = Open("savedGame", 0);
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(g_RestoredGame, 1u);
  EXPECT_EQ(g_SoloGame, 1);
  EXPECT_EQ(g_VivarGame.dealsPlayed, 2u);
  EXPECT_DOUBLE_EQ(screen->gameClockCopy, 88.0);
  // The robots' ids count down by seat: seat 1 has 0xffffffff and seat 3 has two less.
  EXPECT_STREQ(g_SeatNames[1], "0xffffffff");
  EXPECT_STREQ(g_SeatNames[3], "0xfffffffd");
  EXPECT_EQ(g_NetThreadId, -1);
  EXPECT_EQ(screen->stripSpacing, 300);
  // Equal to 270 - 19 * 300: again 19 spacings, now of 300.
  EXPECT_EQ(screen->stripStart, -5430);
  screen->Destroy();
}

TEST_F(MenuGameTest, UnreadableNetworkRowSwitchesOnceToTheErrorScreen) {
  MenuGame* screen = Open("GAME-11", 2);  // the service is not in use
  ASSERT_NE(nullptr, screen);
  // The whole list is compared, so a second request for the error screen would fail the test.
  EXPECT_EQ(root->switches, std::vector<std::string>{"MenuError"});
  EXPECT_EQ(g_ScreenSwitchRequested, 1u);
  EXPECT_NE(screen->partText, nullptr);  // the screen still builds itself
  EXPECT_EQ(g_PreviousSeat, 1);
  screen->Destroy();
}

TEST_F(MenuGameTest, NetworkGameRunsItsThreadFromCreateToStop) {
  // A command other than the ping gets "1", which is enough for the game's row to be accepted: no
  // switch to the error screen follows.
  FakeService host([](const std::string& c) { return c == "ping" ? std::string("pong") : std::string("1"); });
  doDivivivizSetRequestPorts(host.Port(), host.Port());
  g_NetEnabled = 1;
  MenuGame* screen = Open("GAME-12", 0);
  ASSERT_NE(nullptr, screen);
  EXPECT_TRUE(root->switches.empty());
  EXPECT_EQ(g_SoloGame, 0);
  EXPECT_GE(g_NetThreadId, 0);
  EXPECT_EQ(g_NetThreadRun.load(), 1);
  screen->Destroy();
  EXPECT_EQ(g_NetThreadId, -1);
  EXPECT_EQ(g_NetThreadRun.load(), 0);
  EXPECT_EQ(g_VivarGameMutex, nullptr);
  // The list is read after Destroy, when the thread has ended. Its last entry is the reset of this
  // player's curClick, so nothing from the thread comes after it.
  std::vector<std::string> commands = host.Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands[0], "doDivivivizGetEntrySQL(game,playing,where identifier='GAME-12')");
  EXPECT_EQ(commands.back(), "doDivivivizSqlQuery(UPDATE players3 SET curClick = '0' where id='LINUXtest')");
}

// The 0 after the type name leaves the screen uncreated, so that Create can be called by hand with
// restart set. The mutex is made on this path too, and Destroy must free it even though there are
// no items.
TEST_F(MenuGameTest, RestartMakesTheStateButNoItems) {
  core_cParam params;
  params.SetField("SessionID", "0xffffffff");
  auto* screen = static_cast<MenuGame*>(root->CreateChild("Game", "MenuGame", 0, &params, 0, 0));
  params.Release();
  ASSERT_NE(nullptr, screen);
  screen->Create(1);
  EXPECT_NE(g_VivarGameMutex, nullptr);
  EXPECT_EQ(screen->partText, nullptr);
  EXPECT_EQ(g_SoloGame, 0);
  screen->Destroy();
  EXPECT_EQ(g_VivarGameMutex, nullptr);
}

}  // namespace
