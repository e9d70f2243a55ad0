// The lobby screen of a host against the local web service: its table row
// made at the screen's build, a guest seen by the thread, and the row gone
// when the host leaves; after a lost service, made once a new ping answers.
#include <cstring>

#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/vivar_project.h"
#include "lobby_fixture.h"
#include "menus/chat/menu_chat.h"
#include "menus/connect/menu_request.h"
#include "menus/connect/service_rejoin.h"
#include "menus/lobby/lobby_delete_own_table.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/workers/worker_copy.h"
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

using namespace lobbytest;

namespace {

class Parent : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord, zov_MsgWord) override {
    if (code == ZOV_MSG_SWITCH_MODE) screens.push_back(zov_ObjectOf<const char>(a));
    return 1;
  }
  std::vector<std::string> screens;
};
zov_cCreatorOf<Parent> g_ParentCreator("LobbyNetParent");
// Stands in for the game's main button.
class StandIn : public zov_c2DNode {
 public:
  using zov_c2DNode::zov_c2DNode;
};
zov_cCreatorOf<StandIn> g_QuitCreator("VivarMainButton");
zov_cCreatorOf<StandIn> g_ButtonCreator("VivarButton");  // "Forum" among them

class HostLobby : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    menus_SetServicePorts(service.Port(), service.Port());
    core_ParamPoolInit(4000, 0);
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    ASSERT_EQ(1, glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW));
    core_ClearCreatorList();
    core_RegisterCreators();
    core_RegisterCreator(&g_ParentCreator);
    core_RegisterCreator(&g_QuitCreator);
    core_RegisterCreator(&g_ButtonCreator);
    core_RegisterCreator(&g_MenuLobbyCreator);  // the other widgets' items are absent
    core_RegisterCreator(&g_MenuChatCreator);
    vivar_ContextSetDefaults(&g_VivarContext, kHostId);
    std::strcpy(g_VivarContext.nickname, "Anna");
    g_ViewPortBook = nullptr;
    scene = new zov_c2DScene();
    core_SetCurrentScene(scene);
    parent = static_cast<Parent*>(core_CreateItem("Root", "LobbyNetParent", nullptr));
    parent->Create(0);
  }
  void TearDown() override {
    parent->Destroy();
    delete parent;
    core_SetCurrentScene(nullptr);
    delete scene;
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    menus_SetServicePorts(0, 0);
    LobbyTest::TearDown();
  }
  // Frames until the screen's command (its requests on a worker) ended.
  static void UntilCommandEnds(MenuLobby* lobby) {
    for (int i = 0; i < 5000 && lobby->command.Running(); ++i) {
      lobby->Update();
      if (lobby->command.Running()) glfwSleep(0.002);
    }
    ASSERT_FALSE(lobby->command.Running());
  }
  // Until the leaving work sent aside (a seat given back, a table deleted) ended.
  static void UntilLeftAside() {
    for (int i = 0; i < 5000 && lobby_LeavingAside() > 0; ++i) glfwSleep(0.002);
    ASSERT_EQ(lobby_LeavingAside(), 0);
  }
  glfw_NullBackend host;
  zov_c2DScene* scene = nullptr;
  Parent* parent = nullptr;
};

TEST_F(HostLobby, TheTableLivesWhileTheHostStays) {
  core_cParam params;
  menu_ParamSetInt(params, "Create", 4);
  auto* lobby = static_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
  ASSERT_NE(lobby, nullptr);
  UntilCommandEnds(lobby);
  EXPECT_EQ(Column("waiting"), F("P10001PAnnaID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000", kHostId));
  EXPECT_TRUE(WasSent("doDivivivizGetTextFromSQL(connexions)"));
  // A guest takes seat 1 behind the screen's back; the thread reads it.
  SetColumn(F("waiting='P10001PAnnaID%s2PBrunoID:g13PnoneID0x00004PnoneID0x0000'", kHostId));
  SetColumn("identifier1='g1'");
  for (int i = 0; i < 1000 && g_LobbySeatedCount != 2; ++i) glfwSleep(0.002);
  EXPECT_EQ(g_LobbySeatedCount, 2);
  char names[4][95];
  lobby_GetSeatNames(names);
  EXPECT_STREQ(names[1], "Bruno");
  ASSERT_NE(lobby->quitButton, nullptr);
  lobby->OnButton(lobby->quitButton);
  // The main menu at once; the table goes from a worker.
  EXPECT_EQ(parent->screens, std::vector<std::string>{"MenuPrincipal"});
  UntilLeftAside();
  EXPECT_NE(Ask(F("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='%s')", kHostId)), WEB_OK);
  EXPECT_TRUE(Error().empty());
}

// A seated guest's "Quitter": the main menu is asked for at once and
// nothing else after it, however many ticks the screen's fade-out would
// last (the clock moved past them); the seat is given back on the service.
// Its host may have left meanwhile (the row gone, the lobby thread's
// failure kept): the guest reaches the main menu all the same.
TEST_F(HostLobby, ASeatedGuestsQuitEndsOnTheMainMenuWhateverTheTicksFind) {
  for (bool hostLeft : {false, true}) {
    SCOPED_TRACE(hostLeft ? "the host left" : "the table is there");
    parent->screens.clear();
    lobby_ResetState();
    CreateHostTable(4);
    const std::string seated = F("P10001PAnnaID%s2PBrunoID:%s3PnoneID0x00004PnoneID0x0000", kHostId, kGuestId);
    SetColumn("waiting='" + seated + "'");
    SetColumn(F("identifier1='%s'", kGuestId));
    SetColumn("time1='1000.000000'");
    BeGuest();
    std::strcpy(g_VivarContext.playerId, kGuestId);
    std::strcpy(g_VivarContext.nickname, "Bruno");
    core_cParam params;
    menu_ParamSetInt(params, "Create", 0);
    auto* lobby = static_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
    ASSERT_NE(lobby, nullptr);
    // Seated at the host's table, as a join leaves the guest.
    lobby_StopThread();
    lobby->listReader.Stop();
    std::snprintf(g_LobbyHostKey, sizeof g_LobbyHostKey, "%s", kHostId);
    g_LocalSeat = 1;
    g_LobbyState = LobbySeated;
    ASSERT_EQ(lobby_ReadWaiting(kHostId), 2);
    g_LobbySeatedCount = 2;
    if (hostLeft) {
      Value(F("doDivivivizDeleteSingleEntrySQL(lobby,identifier0='%s')", kHostId));
      lobby_Fail("ERR_14");  // the thread's last cycle found the row gone
    }
    lobby->OnButton(lobby->quitButton);
    EXPECT_EQ(parent->screens, std::vector<std::string>{"MenuPrincipal"});
    // The fade-out's frames, the clock past two ticks.
    for (double t : {1.0, 4.5, 9.0}) {
      glfwSetTime(t);
      lobby->Update();
    }
    EXPECT_EQ(parent->screens, std::vector<std::string>{"MenuPrincipal"});
    UntilLeftAside();
    if (!hostLeft) {
      // The free seat's entry as the host's own free writes it.
      EXPECT_EQ(Column("waiting"), F("P10001PAnnaID%s2PnoneID:0x00003PnoneID0x00004PnoneID0x0000", kHostId));
      EXPECT_EQ(Column("identifier1"), "free");
      EXPECT_EQ(Column("time1"), "0");
    }
    lobby->Destroy();  // the screen's Stop, then the object
    BeHost();
  }
}

// "Quitter" while a command runs (the host's table being made): taken at
// once, the command dropped, the main menu asked for in the same frame.
TEST_F(HostLobby, QuitWhileTheTableIsMadeIsTakenAtOnce) {
  core_cParam params;
  menu_ParamSetInt(params, "Create", 1);
  auto* lobby = static_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(lobby->command.Running());
  lobby->OnButton(lobby->quitButton);
  EXPECT_FALSE(lobby->command.Running());
  EXPECT_EQ(parent->screens, std::vector<std::string>{"MenuPrincipal"});
  EXPECT_TRUE(menus_WaitWorkers(10.0));
  EXPECT_TRUE(Error().empty());
}

// A host who leaves the lobby for good takes its table off the service: at
// once when the screen goes without the lobby's own chat next (the program
// ends; "Quitter" and the error screen delete it too), and through the chat
// once the chat leads on. Nobody joins a table without its host.
TEST_F(HostLobby, TheTableGoesWhenTheHostLeavesTheLobbyForGood) {
  const std::string row = F("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='%s')", kHostId);
  for (bool toChat : {true, false}) {
    SCOPED_TRACE(toChat ? "through the chat" : "the screen ends");
    core_cParam params;
    menu_ParamSetInt(params, "Create", 1);
    auto* lobby = static_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
    ASSERT_NE(lobby, nullptr);
    UntilCommandEnds(lobby);
    ASSERT_EQ(Ask(row), WEB_OK);
    if (toChat) {
      ASSERT_NE(lobby->forum, nullptr);
      lobby->OnButton(lobby->forum);
      ASSERT_FALSE(parent->screens.empty());
      EXPECT_EQ(parent->screens.back(), "MenuChat");
    }
    lobby->Destroy();  // the screen's Stop, then the object
    EXPECT_EQ(Ask(row) == WEB_OK, toChat);
    // What the chat does on its way out.
    EXPECT_EQ(lobby_DropKeptTable(), toChat);
    EXPECT_NE(Ask(row), WEB_OK);
    EXPECT_FALSE(lobby_DropKeptTable());  // once
  }
  EXPECT_TRUE(Error().empty());
}

// The way a person takes: the host's lobby, "Forum", the chat screen, and
// its "Quitter" to the main menu. The table lives while the chat shows (the
// host may come back) and goes when the chat screen ends for the main menu.
TEST_F(HostLobby, ForumThenTheChatsWayToTheMainMenuTakesTheTableOff) {
  const std::string row = F("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='%s')", kHostId);
  core_cParam params;
  menu_ParamSetInt(params, "Create", 1);
  auto* lobby = static_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
  ASSERT_NE(lobby, nullptr);
  UntilCommandEnds(lobby);
  ASSERT_EQ(Ask(row), WEB_OK);
  ASSERT_NE(lobby->forum, nullptr);
  lobby->OnButton(lobby->forum);
  ASSERT_FALSE(parent->screens.empty());
  ASSERT_EQ(parent->screens.back(), "MenuChat");
  lobby->Destroy();  // the switch ends the lobby screen
  core_cParam none;
  auto* chat = static_cast<MenuChat*>(parent->CreateChild("Chat", "MenuChat", 1, &none, 1, 0));
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(Ask(row), WEB_OK) << "the table went while the host was on the lobby's chat";
  ASSERT_NE(chat->quitButton, nullptr);
  chat->OnButton(chat->quitButton);
  ASSERT_EQ(parent->screens.back(), "MenuPrincipal");
  chat->Destroy();  // the switch ends the chat screen
  EXPECT_NE(Ask(row), WEB_OK) << "the table stayed listed without its host";
  EXPECT_FALSE(lobby_DropKeptTable());  // nothing left kept
  EXPECT_TRUE(Error().empty());
}

// A program that lost the service during a game (g_NetEnabled 0) opens the
// lobby as a host: the screen pings the service again, comes back online
// and makes its table on the service, where the others see it.
TEST_F(HostLobby, AfterALostServiceTheLobbyPingsAndIsOnlineAgain) {
  g_NetEnabled = 0;
  core_cParam params;
  menu_ParamSetInt(params, "Create", 2);
  auto* lobby = static_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
  ASSERT_NE(lobby, nullptr);
  // Nothing made before the answer.
  EXPECT_NE(Ask(F("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='%s')", kHostId)), WEB_OK);
  for (int i = 0; i < 5000 && lobby->awaitService; ++i) {
    lobby->Update();
    if (lobby->awaitService) glfwSleep(0.002);
  }
  ASSERT_FALSE(lobby->awaitService);
  UntilCommandEnds(lobby);
  EXPECT_EQ(g_NetEnabled.load(), 1u);
  EXPECT_EQ(menus_RejoinAnswered(), 1);
  EXPECT_EQ(Column("waiting"), F("M101PAnnaID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000", kHostId));
  EXPECT_TRUE(Error().empty());
}

}  // namespace
