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
  UntilCommandEnds(lobby);
  EXPECT_EQ(parent->screens, std::vector<std::string>{"MenuPrincipal"});
  EXPECT_NE(Ask(F("doDivivivizGetEntrySQL(lobby,waiting,where identifier0='%s')", kHostId)), WEB_OK);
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
