// The game length screen: each length button asks for the lobby with its
// "Create" value, "Quitter" and Escape for the main menu (Escape once),
// and the buttons' places by orientation; opened without the service it
// pings the service again.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/netsync/net_service.h"
#include "game/project/vivar_project.h"
#include "menus/connect/menu_request.h"
#include "menus/connect/service_rejoin.h"
#include "menus/creation/menu_creation.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/items/item_2d.h"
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

// The screen's parent: keeps the switches asked of it.
class Parent : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord) override {
    if (code == ZOV_MSG_SWITCH_MODE) {
      screens.push_back(zov_ObjectOf<const char>(a));
      creates.push_back(zov_ObjectOf<const core_cParam>(b)->GetInt("Create", -1));
    }
    return 1;
  }
  std::vector<std::string> screens;
  std::vector<int> creates;
};

// Stands in for the game's main button: a 2D node with its parameters.
class StandInButton : public zov_c2DNode {
 public:
  using zov_c2DNode::zov_c2DNode;
};

zov_cCreatorOf<Parent> g_ParentCreator("CreationParent");
zov_cCreatorOf<StandInButton> g_ButtonCreator("VivarMainButton");

// The service as a program that lost it finds it: nothing answers. The
// commands asked are kept.
std::mutex g_AskedLock;
std::vector<std::string> g_Asked;
int NoService(const char*, const char* command, char*, int, size_t) {
  std::lock_guard<std::mutex> hold(g_AskedLock);
  g_Asked.push_back(command);
  return WEB_CONNECT_FAILED;
}

class CreationScreen : public testing::Test {
 protected:
  void SetUp() override {
    menus_SetSender(&NoService);
    g_Asked.clear();
    g_NetEnabled = 0;
    core_ParamPoolInit(2000, 0);
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    ASSERT_EQ(1, glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW));
    core_ClearCreatorList();
    core_RegisterCreators();
    core_RegisterCreator(&g_ParentCreator);
    core_RegisterCreator(&g_ButtonCreator);
    core_RegisterCreator(&g_MenuCreationCreator);
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    g_ViewPortBook = nullptr;
    vrKeyClear();
    scene = new zov_c2DScene();
    core_SetCurrentScene(scene);
    parent = static_cast<Parent*>(core_CreateItem("Root", "CreationParent", nullptr));
    parent->Create(0);
    screen = static_cast<MenuCreation*>(parent->CreateChild("Creation", "MenuCreation", 1, nullptr, 1, 0));
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    parent->Destroy();
    delete parent;
    core_SetCurrentScene(nullptr);
    delete scene;
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    EXPECT_TRUE(menus_WaitWorkers(10.0));
    menus_RejoinUpkeep();
    menus_SetSender(nullptr);
  }
  float Y(zov_cTask* item) { return item->GetRenderNode() ? item->GetRenderNode()->GetPosY() : -1.0f; }

  glfw_NullBackend host;
  zov_c2DScene* scene = nullptr;
  Parent* parent = nullptr;
  MenuCreation* screen = nullptr;
};

TEST_F(CreationScreen, EachLengthOpensTheLobbyWithItsCreateValue) {
  const char* names[4] = {"Manche10", "Manche4", "Points500", "Points1000"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(screen->lengthButtons[i], nullptr);
    EXPECT_STREQ(screen->lengthButtons[i]->GetName().Text(), names[i]);
    EXPECT_EQ(screen->OnButton(screen->lengthButtons[i]), 1);
  }
  EXPECT_EQ(screen->OnButton(screen->quitButton), 1);
  EXPECT_EQ(parent->screens, (std::vector<std::string>{"MenuLobby", "MenuLobby", "MenuLobby", "MenuLobby",
                                                        "MenuPrincipal"}));
  EXPECT_EQ(parent->creates, (std::vector<int>{1, 2, 3, 4, -1}));
  core_cString text;
  gui_GetItemParamString(screen->lengthButtons[0], &text, "Text", "");
  EXPECT_STREQ(text.Text(), "TR044");  // "Manche10" is the four-deal game
}

// Opened while the service is not in use, the screen pings it again for
// the lobby that follows; unanswered, the program stays offline.
TEST_F(CreationScreen, WithoutTheServiceItPingsAgain) {
  EXPECT_TRUE(menus_RejoinPending());
  ASSERT_TRUE(menus_WaitWorkers(10.0));
  EXPECT_TRUE(menus_RejoinUpkeep());
  EXPECT_EQ(g_NetEnabled.load(), 0u);
  std::lock_guard<std::mutex> hold(g_AskedLock);
  EXPECT_EQ(g_Asked, std::vector<std::string>{"ping"});
}

TEST_F(CreationScreen, EscapeInTwoFramesSwitchesOnce) {
  for (int frame = 0; frame < 2; ++frame) {
    vrKeySetBit(GLFW_KEY_ESC);
    vrKeyFlush();  // down last frame, up now: released this frame
    ASSERT_TRUE(vrKeyReleased(GLFW_KEY_ESC));
    screen->Update();
  }
  EXPECT_EQ(parent->screens, std::vector<std::string>{"MenuPrincipal"});
}

TEST_F(CreationScreen, LandscapeMovesTheLengthsDownAndQuitterUp) {
  g_VivarContext.landscape = 0;
  screen->Update();
  EXPECT_EQ(Y(screen->lengthButtons[0]), 548.0f);
  EXPECT_EQ(Y(screen->quitButton), 3496.0f);
  g_VivarContext.landscape = 1;
  screen->Update();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Y(screen->lengthButtons[i]), VivarCreationButtonY[0][i] + 200.0f) << i;
  EXPECT_EQ(Y(screen->quitButton), 3336.0f);
}

}  // namespace

#include "game/project/class_table.h"
#include "menus/menus_classes.h"

namespace {
TEST(MenusClasses, TheScreensReachTheClassTable) {
  // The screens of the other folders and the ten start screens.
  EXPECT_EQ(menus_RegisterScreens(), 24);
  core_ClearCreatorList();
  VivarRegisterClasses();
  EXPECT_NE(core_CreatorFind("MenuCreation"), nullptr);
  EXPECT_NE(core_CreatorFind("MenuLobby"), nullptr);
  for (const char* type : {"MenuChat", "MenuClassement", "MenuOptions", "MenuManualOptions", "MenuParameters",
                           "MenuLanguage", "MenuVersion", "MenuScreen", "MenuIntro", "MenuFriends", "MenuOthers", "MenuTutorial"})
    EXPECT_NE(core_CreatorFind(type), nullptr) << type;
  EXPECT_FALSE(VivarSetClassCreator("NoSuchScreen", &g_MenuCreationCreator));
  core_ClearCreatorList();
}
}  // namespace
