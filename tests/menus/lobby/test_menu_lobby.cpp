// The lobby screen without the service: the robots' button starts a solo
// game; a host fills its table with robots through "Add", ticks ready, sees
// "Jouer" in place of "Quitter" and starts; "Quitter" leaves for the main
// menu; "Down" on the first page only hides itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/rules/game_record.h"
#include "game/game_state.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/vivar_project.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/connect/menu_request.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/task_items/node_2d.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"

namespace {

class Parent : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord) override {
    if (code == ZOV_MSG_SWITCH_MODE) {
      const core_cParam* p = zov_ObjectOf<const core_cParam>(b);
      screens.push_back(zov_ObjectOf<const char>(a));
      sessions.push_back(p->GetString("SessionID", ""));
      players.push_back(p->GetInt("Player", -1));
      messies.push_back(p->GetString("Messy", ""));
    }
    return 1;
  }
  std::vector<std::string> screens, sessions, messies;
  std::vector<int> players;
};

// Stands in for the game's buttons.
class StandIn : public zov_c2DNode {
 public:
  using zov_c2DNode::zov_c2DNode;
};

zov_cCreatorOf<Parent> g_ParentCreator("LobbyParent");
// The game's own tick button: it draws its frame from its ticked state.
zov_cCreatorOf<VivarTickButton> g_TickCreator("VivarTickButton");
zov_cCreatorOf<StandIn> g_Buttons[] = {zov_cCreatorOf<StandIn>("VivarButton"),
                                       zov_cCreatorOf<StandIn>("VivarMainButton"),
                                       zov_cCreatorOf<StandIn>("VivarMainButtonBleu")};
// The list's own button: it keeps the row it stands for. Each one made is
// counted: a button destroyed and made again may come back at the same
// address, so only the count tells a kept button from a new one.
int g_ListButtonsMade = 0;
class CountedListButton : public VivarLobbyButton {
 public:
  CountedListButton(zov_cCreator* c, const char* n, const core_cParam* p) : VivarLobbyButton(c, n, p) {
    ++g_ListButtonsMade;
  }
};
zov_cCreatorOf<CountedListButton> g_ListButtonCreator("VivarLobbyButton");
void NoSleep(double) {}
// The service is not there: no request is answered.
int NoService(const char*, const char*, char*, int, size_t) { return WEB_CONNECT_FAILED; }

class LobbyScreen : public testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(4000, 0);
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    ASSERT_EQ(1, glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW));
    core_ClearCreatorList();
    core_RegisterCreators();
    core_RegisterCreator(&g_ParentCreator);
    for (auto& c : g_Buttons) core_RegisterCreator(&c);
    core_RegisterCreator(&g_TickCreator);
    core_RegisterCreator(&g_ListButtonCreator);
    core_RegisterCreator(&g_MenuLobbyCreator);
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    std::strcpy(g_VivarContext.nickname, "Anna");
    g_ViewPortBook = nullptr;
    g_NetEnabled = 0;
    lobby_ResetState();
    lobby_SetSleep(NoSleep);
    menus_SetSender(&NoService);
    scene = new zov_c2DScene();
    core_SetCurrentScene(scene);
    parent = static_cast<Parent*>(core_CreateItem("Root", "LobbyParent", nullptr));
    parent->Create(0);
  }
  void TearDown() override {
    parent->Destroy();
    delete parent;
    core_SetCurrentScene(nullptr);
    delete scene;
    lobby_SetSleep(nullptr);
    menus_SetSender(nullptr);
    lobby_ResetState();
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // The screen, once its ping of the service (not in use) has its answer:
  // none, so it goes on offline.
  MenuLobby* Open(int create) {
    core_cParam params;
    menu_ParamSetInt(params, "Create", create);
    auto* lobby = static_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
    for (int i = 0; lobby && i < 5000 && lobby->awaitService; ++i) {
      lobby->Update();
      if (lobby->awaitService) glfwSleep(0.002);
    }
    EXPECT_TRUE(lobby && !lobby->awaitService);
    return lobby;
  }
  // One frame whose 4-second tick comes at once.
  static void TickNow(MenuLobby* lobby) {
    g_LobbyLastTick = -100000.0;
    lobby->Update();
  }
  static bool Shown(zov_cTask* item) { return gui_IsItemNodeActive(item) != 0; }

  glfw_NullBackend host;
  zov_c2DScene* scene = nullptr;
  Parent* parent = nullptr;
};

TEST_F(LobbyScreen, TheRobotsButtonStartsASoloGame) {
  MenuLobby* lobby = Open(0);
  ASSERT_NE(lobby, nullptr);
  EXPECT_GE(g_LobbyThread, 0);
  TickNow(lobby);
  ASSERT_NE(lobby->tableButtons[0], nullptr);
  EXPECT_EQ(lobby->tableButtons[1], nullptr);  // nothing listed without the service
  EXPECT_TRUE(Shown(lobby->quitButton));
  EXPECT_FALSE(Shown(lobby->up));
  EXPECT_EQ(lobby->OnButton(lobby->down), 1);
  EXPECT_EQ(g_LobbyListOffset, 0);
  TickNow(lobby);  // the list's buttons are made again at the next tick
  ASSERT_NE(lobby->tableButtons[0], nullptr);
  lobby->OnButton(lobby->tableButtons[0]);
  EXPECT_EQ(g_LobbyThread, -1);
  ASSERT_EQ(parent->screens, std::vector<std::string>{"MenuGame"});
  EXPECT_EQ(parent->sessions[0], "0xffffffff");
  EXPECT_EQ(parent->players[0], 0);
  EXPECT_STREQ(g_VivarGame.seatNames[0], "Anna");
  EXPECT_STREQ(g_VivarGame.seatNames[3], "ROBOT2");
}

// The list is read again at every tick; a table whose row has not changed
// keeps its button (made again, a click spanning the tick was pressed on
// one button and released on another), and a page turn makes new ones.
TEST_F(LobbyScreen, AnUnchangedTableKeepsItsButtonFromTickToTick) {
  MenuLobby* lobby = Open(0);
  ASSERT_NE(lobby, nullptr);
  TickNow(lobby);
  zov_cTask* first = lobby->tableButtons[0];
  ASSERT_NE(first, nullptr);
  auto* button = dynamic_cast<VivarLobbyButton*>(first);
  ASSERT_NE(button, nullptr);
  const std::string row = button->GetRow();
  const int made = g_ListButtonsMade;
  TickNow(lobby);
  TickNow(lobby);
  EXPECT_EQ(g_ListButtonsMade, made) << "the unchanged table's button was made again";
  EXPECT_EQ(lobby->tableButtons[0], first);
  EXPECT_EQ(std::string(static_cast<VivarLobbyButton*>(lobby->tableButtons[0])->GetRow()), row);
  EXPECT_TRUE(Shown(lobby->tableButtons[0]));
  lobby->OnButton(lobby->down);  // the buttons go, made again at the next tick
  EXPECT_EQ(lobby->tableButtons[0], nullptr);
  TickNow(lobby);
  ASSERT_NE(lobby->tableButtons[0], nullptr);
  EXPECT_EQ(g_ListButtonsMade, made + 1);
  EXPECT_TRUE(Shown(lobby->tableButtons[0]));
}

TEST_F(LobbyScreen, HostFillsWithRobotsTicksReadyAndStarts) {
  MenuLobby* lobby = Open(1);
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(std::string(g_LobbyLocalRow).substr(0, 4), "M41P");
  TickNow(lobby);
  for (int s = 0; s < 3; ++s) {
    EXPECT_TRUE(Shown(lobby->add[s])) << s;
    EXPECT_FALSE(Shown(lobby->sub[s])) << s;
  }
  EXPECT_TRUE(Shown(lobby->quitButton));
  EXPECT_FALSE(Shown(lobby->startButton));
  for (int s = 0; s < 3; ++s) {
    lobby->OnButton(lobby->add[s]);
    // The thread serves the request: the flag comes back down.
    for (int i = 0; i < 500 && lobby_RequestedSeat(g_LobbyRobotRequest) != LobbyNoSeat; ++i) glfwSleep(0.002);
    ASSERT_EQ(lobby_RequestedSeat(g_LobbyRobotRequest), LobbyNoSeat);
  }
  for (int i = 0; i < 500 && g_LobbySeatedCount != 4; ++i) glfwSleep(0.002);
  ASSERT_EQ(g_LobbySeatedCount, 4);
  TickNow(lobby);
  EXPECT_FALSE(Shown(lobby->add[1]));
  EXPECT_TRUE(Shown(lobby->sub[1]));
  EXPECT_FALSE(Shown(lobby->startButton));  // not ready yet
  lobby->OnButton(lobby->ticks[2][0]);       // "linux_tick" of seat 0: the player's own
  EXPECT_EQ(g_LobbyOwnReady, 1);
  TickNow(lobby);
  EXPECT_TRUE(Shown(lobby->startButton));
  EXPECT_FALSE(Shown(lobby->quitButton));
  lobby->OnButton(lobby->startButton);
  ASSERT_EQ(parent->screens, std::vector<std::string>{"MenuGame"});
  EXPECT_EQ(parent->sessions[0], "0xffffffff");
  EXPECT_STREQ(g_VivarGame.seatNames[1], "ROBOT0");
  EXPECT_EQ(g_VivarGame.dealsToPlay, 4);
}

// Each seat's platform tick shows that seat's readiness, the player's own
// and the others' alike, after the button's own update has drawn it.
TEST_F(LobbyScreen, EverySeatsTickShowsItsReadiness) {
  MenuLobby* lobby = Open(1);
  ASSERT_NE(lobby, nullptr);
  lobby_StopThread();  // the seats are set here, not read
  const char* ids[4] = {"LINUXhost", "WIN32a", "OSXb", "ANDc"};
  const int ready[4] = {0, 1, 0, 1};
  for (int s = 0; s < 4; ++s) {
    std::snprintf(g_LobbySeatIds[s], sizeof g_LobbySeatIds[s], "%s", ids[s]);
    g_LobbyReady[s] = ready[s];
  }
  g_LocalSeat = 0;
  for (int ownReady = 0; ownReady <= 1; ++ownReady) {
    g_LobbyOwnReady = ownReady;
    lobby->Update();
    for (int s = 0; s < 4; ++s) {
      auto* tick = dynamic_cast<VivarTickButton*>(lobby->ticks[lobby_TickKind(ids[s])][s]);
      ASSERT_NE(tick, nullptr) << s;
      EXPECT_TRUE(Shown(tick)) << s;
      tick->Update();  // the button's own frame from its state
      const bool expected = s == 0 ? ownReady != 0 : ready[s] != 0;
      EXPECT_EQ(tick->IsTicked() != 0, expected) << s;
      EXPECT_EQ(Shown(lobby->readyHint), ownReady == 0);
    }
  }
}

TEST_F(LobbyScreen, QuitterLeavesForTheMainMenu) {
  MenuLobby* lobby = Open(3);
  ASSERT_NE(lobby, nullptr);
  lobby->OnButton(lobby->quitButton);
  EXPECT_EQ(g_LobbyThread, -1);
  EXPECT_EQ(lobby->leaving, 1);
  EXPECT_EQ(parent->screens, std::vector<std::string>{"MenuPrincipal"});
}

// A guest's list with the service gone (every connection refused): the
// read ends without an answer on its worker, the retry a pause later (on the
// lobby's clock) too, and the second lost answer in a row ends the lobby,
// once, on the error screen with the code that says the service does not
// answer.
double g_LobbyClock = 0.0;
double LobbyClock() { return g_LobbyClock; }

TEST_F(LobbyScreen, AGuestsListEndsOnTheErrorScreenWhenTheServiceIsGone) {
  g_NetEnabled = 1;
  g_LobbyClock = 0.0;
  lobby_SetClock(LobbyClock);
  vivar_NetSetSender(&NoService);
  MenuLobby* lobby = Open(0);
  ASSERT_NE(lobby, nullptr);
  TickNow(lobby);
  for (int frame = 0; frame < 20 && parent->screens.empty(); ++frame) {
    ASSERT_TRUE(menus_WaitWorkers(10.0));  // each read ends at once: nobody listens
    g_LobbyClock += 0.5;
    lobby->Update();
  }
  vivar_NetSetSender(nullptr);
  lobby_SetClock(nullptr);
  ASSERT_EQ(parent->screens, std::vector<std::string>{"MenuError"});
  EXPECT_EQ(parent->messies[0], "ERR_38");  // the key itself: no dictionary here
  EXPECT_GE(g_LobbyClock, kLobbyRetryPause);
  EXPECT_EQ(g_LobbyState, LobbyNetworkFailure);
  EXPECT_FALSE(lobby->listReader.Reading());  // the reads stopped
  TickNow(lobby);
  EXPECT_EQ(parent->screens.size(), 1u);  // asked for once
  g_NetEnabled = 0;
}

}  // namespace
