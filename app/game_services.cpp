// Stand-in for the game project, until its own start task and callbacks are built.
// The game's part of start-up and its two framework callbacks.
#include "app/game_services.h"

#include "app/framework.h"
#include "render/vadurov.h"
#include "scene/resources/res_registry.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/view/view_2d.h"
#include "scene/view/viewport.h"
#include "core/memory/allocator.h"
#include "core/framework/frame_figures.h"
#include "core/framework/frame_timer.h"
#include "core/framework/framework_input.h"
#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "core/framework/platform_services.h"
#include "core/params/profile.h"
#include "platform/window/glfw.h"
#include "scene/camera/camera.h"

#include <cstdio>

uint32_t g_vivarFrameCount = 0;
zov_c2DViewport* g_ViewPortBook = nullptr;

namespace {
// The engine allocator's first heap, until the memory budget moves it.
alignas(32) uint8_t g_arena[65536];
// A dark table green the main view is cleared to until the game's screens
// draw, so a presented frame is told apart from an unpainted window.
const float kClearColour[3] = {0.0f, 0.25f, 0.125f};
// The portrait scene seen through the main viewport.
const int kTargetWidth = 3072, kTargetHeight = 4096;

// The game's start task, as far as the engine's side goes: the 2D scene,
// the root mode manager and the main viewport over the window.
void StartTask() {
  core_RegisterCreators();
  zov_cResRegistry* registry = zov_cResRegistry::Get();
  zov_c2DScene* scene = registry ? static_cast<zov_c2DScene*>(registry->CreateLayer(1)) : nullptr;
  core_SetCurrentScene(scene);
  core_cParam rootParams;
  rootParams.SetField("StartTaskName", "Vivar");
  zov_cTask* root = core_CreateItem("Root", "ModeMgr", &rootParams);
  if (!root) return;
  root->Create(0);
  core_SetRootTask(root);
  const int width = g_Profile.m_Width < kTargetWidth ? g_Profile.m_Width : kTargetWidth;
  const int height = g_Profile.m_Height < kTargetHeight ? g_Profile.m_Height : kTargetHeight;
  core_cParam params;
  const struct {
    const char* key;
    int value;
  } keys[] = {{"Width", width},      {"Height", height}, {"WidthTarget", kTargetWidth}, {"HeightTarget", kTargetHeight},
              {"TopX", 0},           {"TopY", 0},        {"Center", 1},                 {"Ratio", 0},
              {"Clear", 1},          {"Input", 1},       {"HasHud", 1}};
  for (const auto& k : keys) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", k.value);
    params.SetField(k.key, text);
  }
  g_ViewPortBook = static_cast<zov_c2DViewport*>(root->CreateChild("ViewPortBook", "2DViewport", 1, &params, 1, 0));
  if (!g_ViewPortBook || !g_ViewPortBook->GetView()) return;
  zov_c2DView* view = g_ViewPortBook->GetView();
  if (zov_cCamera* camera = view->GetEntry(0)) camera->SetPos(0.0f, 0.0f);
  view->SetFlag(0, 1);
  view->SetClearColor(kClearColour[0], kClearColour[1], kClearColour[2]);
}
}  // namespace

void vivar_InitMemory() {
  core_MemInit(g_arena, g_arena + sizeof g_arena);
  core_ParamPoolInit(400, 0);
}

void vivar_RegisterCallbacks() { doDivivivizSetCallbacks(vivar_OnInit, vivar_OnFrame); }

int vivar_OnInit() {
  const core_cParamNode* game = g_Profile.GetGameNode();
  int count = game ? game->GetInt("NbCoreParams", 30000) : 30000;
  core_ParamPoolInit(count > 0 ? static_cast<uint32_t>(count) : 30000u, 1);
  doDivivivizCoreInit();
  // The drawing device opens the main window (its title, the frame timer)
  // at the profile's size.
  if (zov_cResRegistry* registry = zov_cResRegistry::Get())
    registry->InitDevice(const_cast<char*>(core_ProfileGetName()));
  StartTask();
  // The first frame presented is cleared too.
  vadurov_SetClearColor(1.0f, kClearColour[0], kClearColour[1], kClearColour[2]);
  vadurov_Clear(VADUROV_CLEAR_COLOUR | VADUROV_CLEAR_DEPTH);
  doDivivivizGameInitHook(0);
  return 1;
}

int vivar_OnFrame() {
  vrGetFrameDelta();
  core_InputUpdate();
  ++g_vivarFrameCount;
  // The input dispatch and the task tree's update (the chat upkeep's, once
  // the game's own runs).
  core_DispatchInput();
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  float start = static_cast<float>(vrGetFrameDelta());
  zov_cResRegistry::DrawLayers();
  float layerCost = static_cast<float>(vrGetFrameDelta()) - start;
  start = static_cast<float>(vrGetFrameDelta());
  zov_cResRegistry::BeginFrame();
  float resetCost = static_cast<float>(vrGetFrameDelta()) - start;
  if (device) {
    device->m_Figures.layerCost = vrSmoothFrameCost(device->m_Figures.layerCost, layerCost);
    device->m_Figures.resetCost = vrSmoothFrameCost(device->m_Figures.resetCost, resetCost);
  }
  return 1;
}
