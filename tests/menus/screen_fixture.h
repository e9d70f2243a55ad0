// A screen under a recording parent for the option and information screen
// tests: the null window back end, the scene's own creators, stand-ins for
// the game's buttons, and the switches the screen asks for with their
// parameters.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/vivar_project.h"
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

namespace screentest {

struct Switch {
  std::string screen;
  int page, error;
  bool empty;
  int create;         // "Create", -1 when absent
  std::string messy;  // "Messy", empty when absent
};

class Parent : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord) override {
    if (code == ZOV_MSG_SWITCH_MODE) {
      const core_cParam* p = zov_ObjectOf<const core_cParam>(b);
      switches.push_back({zov_ObjectOf<const char>(a), p->GetInt("Page", -1), p->GetInt("Error", -1),
                          p->GetInt("Page", -1) == -1 && p->GetInt("Error", -1) == -1, p->GetInt("Create", -1),
                          p->GetString("Messy", "")});
    }
    return 1;
  }
  std::vector<std::string> Screens() const {
    std::vector<std::string> out;
    for (const Switch& s : switches) out.push_back(s.screen);
    return out;
  }
  std::vector<Switch> switches;
};

// Stands in for the game's buttons: a 2D node with its parameters.
class StandInButton : public zov_c2DNode {
 public:
  using zov_c2DNode::zov_c2DNode;
};

inline zov_cCreatorOf<Parent> g_ParentCreator("ScreenParent");
inline zov_cCreatorOf<StandInButton> g_MainButtonCreator("VivarMainButton");
inline zov_cCreatorOf<StandInButton> g_ButtonCreator("VivarButton");
inline zov_cCreatorOf<StandInButton> g_TickCreator("VivarTickButton");
inline zov_cCreatorOf<StandInButton> g_GameButtonCreator("VivarGameButton");
inline zov_cCreatorOf<StandInButton> g_CardCreator("VivarCarte");

template <class Screen>
class ScreenTest : public testing::Test {
 protected:
  // Registers creator and opens its screen with params.
  // The parameter pool, made once per test (before a test's own lists).
  void Pool() {
    if (poolReady) return;
    core_ParamPoolInit(2000, 0);
    poolReady = true;
  }
  void Open(zov_cCreator* creator, const char* type, const core_cParam* params = nullptr) {
    Pool();
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    ASSERT_EQ(1, glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW));
    core_ClearCreatorList();
    core_RegisterCreators();
    for (zov_cCreator* c : std::initializer_list<zov_cCreator*>{&g_ParentCreator, &g_MainButtonCreator,
                                                                &g_ButtonCreator, &g_TickCreator,
                                                                &g_GameButtonCreator, &g_CardCreator})
      core_RegisterCreator(c);
    core_RegisterCreator(creator);
    g_ViewPortBook = nullptr;
    vrKeyClear();
    vrKeyFlush();  // no key left from an earlier test
    vrKeyFlush();
    scene = new zov_c2DScene();
    core_SetCurrentScene(scene);
    parent = static_cast<Parent*>(core_CreateItem("Root", "ScreenParent", nullptr));
    parent->Create(0);
    screen = dynamic_cast<Screen*>(parent->CreateChild("Screen", type, 1, params, 1, 0));
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    if (parent) {
      parent->Destroy();
      delete parent;
    }
    core_SetCurrentScene(nullptr);
    delete scene;
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // Escape released in each of frames frames, one Update each.
  void EscapeFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      vrKeySetBit(GLFW_KEY_ESC);
      vrKeyFlush();
      screen->Update();
    }
  }
  static float X(zov_cTask* item) { return item && item->GetRenderNode() ? item->GetRenderNode()->GetPosX() : -1.0f; }
  static float Y(zov_cTask* item) { return item && item->GetRenderNode() ? item->GetRenderNode()->GetPosY() : -1.0f; }
  static std::string Param(zov_cTask* item, const char* key) {
    core_cString text;
    gui_GetItemParamString(item, &text, key, "");
    return text.Text();
  }

  glfw_NullBackend host;
  bool poolReady = false;
  zov_c2DScene* scene = nullptr;
  Parent* parent = nullptr;
  Screen* screen = nullptr;
};

}  // namespace screentest
