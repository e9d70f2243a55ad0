// Stand-in for the game project, until its own start task and callbacks are built.
// The game's part of start-up and its two framework callbacks.
#include "app/game_services.h"

#include "app/framework.h"
#include "render/vadurov.h"
#include "scene/resources/res_registry.h"
#include "core/memory/allocator.h"
#include "core/framework/frame_figures.h"
#include "core/framework/frame_timer.h"
#include "core/framework/framework_input.h"
#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "core/framework/platform_services.h"
#include "core/params/profile.h"
#include "platform/window/glfw.h"

float g_FadeLevel = 0.0f;
uint8_t g_FadeEnabled = 0;
core_cColor g_FadeColor = {0.0f, 0.0f, 0.0f};
int32_t g_BackdropTexture = -1;
uint32_t g_vivarFrameCount = 0;

namespace {
// The engine allocator's first heap, until the memory budget moves it.
alignas(32) uint8_t g_arena[65536];
// A dark table green each frame starts from until the game's screens draw,
// so a presented frame is told apart from an unpainted window.
const float kClearColour[3] = {0.0f, 0.25f, 0.125f};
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
  // The game's top task opens the screen at the profile's size, then (until
  // the main window's own opening lands) starts the frame timer with the
  // renderer's present callbacks.
  if (vadurov_SetScreen(g_Profile.m_Width, g_Profile.m_Height, 24, 0, 0)) {
    glfwSetWindowTitle("Vivar");
    vadurov_SetClearColor(1.0f, kClearColour[0], kClearColour[1], kClearColour[2]);
    vadurov_Clear(VADUROV_CLEAR_COLOUR | VADUROV_CLEAR_DEPTH);  // the first frame presented is cleared too
    vadurov_DisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    vrFrameTimerInit(&mode, vadurov_EmptyCallback, vadurov_SwapBuffers, vadurov_Finish);
  }
  doDivivivizGameInitHook(0);
  return 1;
}

int vivar_OnFrame() {
  vrGetFrameDelta();
  core_InputUpdate();
  ++g_vivarFrameCount;
  vadurov_Clear(VADUROV_CLEAR_COLOUR | VADUROV_CLEAR_DEPTH);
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
