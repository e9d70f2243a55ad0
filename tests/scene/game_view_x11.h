// The game's 2D stage for display tests, on a GL window already open
// (tests/support/x11_gl_fixture.h): the 2D resource registry and its drawing
// device, input, the creators and a 2D scene made current; then the root
// mode manager and the "ViewPortBook" viewport the game uses (768 x 1024
// window, target 3072 x 4096, so 4 scene units a pixel, scene camera at
// (0, 0), clear colour (0, 64, 32)); and a frame run as the game runs it.
#pragma once
#include <memory>
#include <string>

#include "core/framework/framework_input.h"
#include "core/params/param.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"

// One frame as the game runs it (input, tree update, DrawLayers,
// BeginFrame), finished: the picture stays in the back buffer until the
// swap, to be read back.
inline void GameViewFrame() {
  glfwPollEvents();
  core_InputUpdate();
  core_DispatchInput();
  zov_cResRegistry::DrawLayers();
  zov_cResRegistry::BeginFrame();
  vrGL.glFinish();
}

struct GameView {
  zov_cResRegistry* registry = nullptr;
  zov_cDisplayDevice* device = nullptr;  // what InitDevice answered
  zov_c2DScene* scene = nullptr;
  zov_cTask* root = nullptr;
  zov_c2DViewport* viewport = nullptr;

  // The registry, its device (the window opens here), input, the standard
  // creators and extra (when given), and a 2D scene made current.
  void OpenScene(zov_cCreator* extra) {
    registry = new zov_cResRegistry2D();
    device = registry->InitDevice(nullptr);
    core_InputInit();
    core_ClearCreatorList();
    core_RegisterCreators();
    if (extra) core_RegisterCreator(extra);
    scene = static_cast<zov_c2DScene*>(registry->CreateLayer(1));
    core_SetCurrentScene(scene);
  }
  // The root mode manager (rootParams may be null) as the root task, and
  // its "ViewPortBook" viewport over a window of width x height (a
  // landscape window: wider than high, its target 4 units a pixel as the
  // program's); false without the viewport or its view.
  bool OpenViewport(const char* rootParams, int width = 768, int height = 1024) {
    // A task keeps a pointer to its parameters: they live until CloseScene.
    if (rootParams) rootParams_.reset(new core_cParam(rootParams));
    root = core_CreateItem("Root", "ModeMgr", rootParams_.get());
    root->Create(0);
    core_SetRootTask(root);
    const std::string view = "Width=" + std::to_string(width) + " Height=" + std::to_string(height) +
                             " WidthTarget=" + std::to_string(4 * width) + " HeightTarget=" + std::to_string(4 * height) +
                             " TopX=0 TopY=0 Center=1 Ratio=0 Clear=1 Input=1 HasHud=1";
    viewParams_.reset(new core_cParam(view.c_str()));
    viewport =
        static_cast<zov_c2DViewport*>(root->CreateChild("ViewPortBook", "2DViewport", 1, viewParams_.get(), 1, 0));
    if (!viewport || !viewport->GetView()) return false;
    viewport->GetViewEntry(0)->SetPos(0, 0);
    viewport->GetView()->SetFlag(0, 1);
    viewport->GetView()->SetClearColor(0.0f, 0.25f, 0.125f);
    return true;
  }
  // The root task destroyed, the listeners cleared, the scene (and the items
  // it holds) destroyed.
  void CloseScene() {
    if (root) {
      root->Destroy();
      delete root;
      root = nullptr;
    }
    core_ClearListeners();
    core_SetRootTask(nullptr);
    core_SetCurrentScene(nullptr);
    if (scene) registry->DestroyLayer(scene);
    scene = nullptr;
    viewport = nullptr;
    rootParams_.reset();
    viewParams_.reset();
  }
  // The device and the registry deleted, the creators cleared.
  void CloseRegistry() {
    if (registry) {
      delete zov_cResRegistry::GetDevice();
      delete registry;
      registry = nullptr;
      device = nullptr;
    }
    core_ClearCreatorList();
  }

 private:
  std::unique_ptr<core_cParam> rootParams_, viewParams_;
};
