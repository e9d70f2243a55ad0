// The game's start-up: the start task's steps in their fixed order, and the
// frame callback.
#include "game/project/vivar_startup.h"

#include <cstdio>
#include <cstring>

#include "core/files/file_layer.h"
#include "core/framework/frame_figures.h"
#include "core/framework/frame_timer.h"
#include "core/framework/start_trace.h"
#include "core/framework/framework_input.h"
#include "core/framework/framework_window.h"
#include "core/framework/platform_services.h"
#include "core/framework/system_info.h"
#include "core/memory/allocator.h"
#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "core/params/profile.h"
#include "core/util/diagnostics.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/context/vivar_language.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "game/project/mgr_project.h"
#include "game/project/service_config.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "platform/input/key_set.h"
#include "platform/posix/host_dirs.h"
#include "platform/window/glfw.h"
#include "platform/gl/gl_values.h"
#include "render/vadurov.h"
#include "scene/text/font_list.h"
#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/resources/dictionary.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"

zov_cTask* g_TopItem = nullptr;
zov_c2DViewport* g_ViewPortBook = nullptr;
zov_cCamera* g_MainCamera = nullptr;
zov_c2DView* g_MainView = nullptr;
zov_c2DScene* g_VivarScene = nullptr;
MgrProject* g_MgrProject = nullptr;
zov_cTask* g_GameKeyboard = nullptr;
float g_TargetSize[2] = {VivarVirtualWidth, VivarVirtualHeight};
float g_ViewportSize[2] = {0.0f, 0.0f};
uint32_t g_vivarFrameCount = 0;
int32_t g_SharedTexture = -1;
const char kVivarStoreName[] = "vivar.bin";

namespace {
// The engine allocator's first heap.
alignas(32) uint8_t g_Arena[65536];
VivarCoreInit g_CoreInit = nullptr;
// The menus' copy of the fade colour taken at start.
core_cColor g_MenuFadeColor = {0.0f, 0.0f, 0.0f};
// The system information, taken once.
vrSystemInfo g_SystemInfo;
// The main view is cleared to the table's dark green under the screens.
const float kClearColour[3] = {0.0f, 0.25f, 0.125f};
// The splash picture, in the resource archive.
const char kSplashPicture[] = "loader.bmp";
// The part of it the splash shows across the window (the rest holds the
// backdrop): the whole height, the left three quarters across.
const float kSplashAcross = 0.75f;

void Print(const char* format, const char* text) {
  std::printf(format, text);
  std::printf("\n");
  std::fflush(stdout);
}

// Steps 8 to 10: the window by orientation, the viewport's size and offsets,
// the main viewport and its camera.
void MakeViewport() {
  GLFWvidmode desktop = {};
  if (g_VivarContext.landscape) glfwGetDesktopMode(&desktop);
  const VivarViewLayout layout =
      vivar_ViewLayout(g_VivarContext.landscape, g_Profile.m_Width, g_Profile.m_Height, desktop.Width, desktop.Height);
  if (layout.reopen) {
    vadurov_SetScreen(layout.windowWidth, layout.windowHeight, 24, 0, 0);
    // The window opened again has no title of its own.
    doDivivivizSetWindowTitle(ZOV_WINDOW_TITLE);
    g_Profile.m_Width = layout.windowWidth;
    g_Profile.m_Height = layout.windowHeight;
  }
  g_TargetSize[0] = layout.target[0];
  g_TargetSize[1] = layout.target[1];
  g_ViewportSize[0] = layout.viewport[0];
  g_ViewportSize[1] = layout.viewport[1];
  core_SetCurrentScene(g_VivarScene);
  const float topX = layout.topX, topY = layout.topY;
  if (!g_TopItem) return;
  core_cParam params;
  const struct {
    const char* key;
    int value;
  } keys[] = {{"Width", static_cast<int>(g_ViewportSize[0])},
              {"Height", static_cast<int>(g_ViewportSize[1])},
              {"WidthTarget", static_cast<int>(g_TargetSize[0])},
              {"HeightTarget", static_cast<int>(g_TargetSize[1])},
              {"TopX", static_cast<int>(topX)},
              {"TopY", static_cast<int>(topY)},
              {"Center", 1},
              {"Ratio", 0},
              {"Clear", 1},
              {"Input", 1},
              {"HasHud", 1}};
  for (const auto& k : keys) menu_ParamSetInt(params, k.key, k.value);
  g_ViewPortBook = static_cast<zov_c2DViewport*>(g_TopItem->CreateChild("ViewPortBook", "2DViewport", 1, &params, 1, 0));
  if (!g_ViewPortBook || !g_ViewPortBook->GetView()) return;
  g_MainView = g_ViewPortBook->GetView();
  g_MainCamera = g_MainView->GetEntry(0);
  if (g_MainCamera) g_MainCamera->SetPos(0.0f, 0.0f);
  g_MainView->SetFlag(0, 1);
  g_MainView->SetClearColor(kClearColour[0], kClearColour[1], kClearColour[2]);
}

// Step 12: the dictionary in the chosen language.
void LoadLanguage() {
  int dico = vivar_ChooseDicoLanguage(&g_VivarContext, vivar_SystemLanguageFromLocale(g_SystemInfo.language));
  core_DicoLoad("Dico", dico);
}

// The splash picture over the whole window (the left three quarters of the
// picture across), into the frame being drawn.
void DrawSplashPicture() {
  vadurov_DisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  const float hw = mode.width * 0.5f, hh = mode.height * 0.5f;
  // A box of the display's size around the origin, y up.
  vadurov_SetOrtho2D(-hw, hw, -hh, hh, -1.0f, 1.0f, 0.0f);
  vadurov_DisableState(VADUROV_STATE_CULL);
  vadurov_DisableState(VADUROV_STATE_BLEND);
  vadurov_BindTexture(0, g_SharedTexture, 0);
  vadurov_BindTexture(1, -1, 0);
  vadurov_SetTexEnv(0, 0);
  vadurov_Begin(2, nullptr);
  vadurov_Color4f(1.0f, 1.0f, 1.0f, 1.0f);
  // (s, t) = (0, 0) at the top left, t growing downwards.
  const struct {
    float s, t;
  } corners[6] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {kSplashAcross, 1.0f},
                   {0.0f, 0.0f}, {kSplashAcross, 1.0f}, {kSplashAcross, 0.0f}};
  for (const auto& c : corners) {
    vadurov_TexCoord2f(0, c.s, c.t);
    vadurov_Vertex3f(-hw + c.s / kSplashAcross * 2.0f * hw, hh - c.t * 2.0f * hh, 0.0f);
  }
  vadurov_End();
}

// While the splash is held, the frames drawn before the first screen is
// handed over (the main view clears them to the table's green, with nothing
// on it yet) get the splash drawn over them, so that it stays on screen
// until the first screen shows.
bool g_SplashHeld = false;

// True once the top task has handed its first screen over (that screen
// may already ask for the next one: it still shows while the fade to it
// runs), or when no top task is coming (start-up found that the game cannot
// run and shows its message in place of any screen).
bool FirstScreenShown() {
  const zov_cModeMgr* root = dynamic_cast<const zov_cModeMgr*>(g_TopItem);
  if (!root) return true;
  if (root->GetSwitchStep() == zov_cModeMgr::Idle && !root->GetCurrentTask()) return true;
  // Made hidden while the screen is white, shown at the hand-over.
  return g_MgrProject && g_MgrProject->GetCurrentTask() &&
         g_MgrProject->GetSwitchStep() != zov_cModeMgr::HandOver;
}

// Step 15: the splash picture drawn and shown in both buffers, and held
// until the first screen shows.
void DrawSplash() {
  g_SharedTexture = vadurov_LoadTexture(kSplashPicture, VR_GL_LINEAR, VR_GL_LINEAR, VR_GL_CLAMP_TO_EDGE,
                                        VR_GL_CLAMP_TO_EDGE, 0, 0);
  if (g_SharedTexture < 0) return;
  DrawSplashPicture();
  vadurov_SwapBuffers(1);
  vadurov_SwapBuffers(1);
  vrStartTrace("splash presented");
  g_SplashHeld = true;
}

// Step 14, taken ahead of the window: the resource archive beside the
// program, and the splash picture read from it and decoded while the GL
// driver is still loading. Nothing before step 14 opens a name the archive
// holds (the dictionaries and the font list are in the static archive).
void MountResources() {
  char path[1100];
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  std::snprintf(path, sizeof path, "%sresource.dat", dir);
  Print("\nOpening %s", path);
  vrBigFileMount(path);
  // A picture that cannot be read is reported by the splash's own load
  // (step 15), with the handler start-up has then; none is shown here.
  const core_FileErrorHandler handler = core_FileGetErrorHandler();
  core_FileSetErrorHandler(vivar_IgnoreFileError);
  // The windows opened before the splash is drawn show it already.
  if (vadurov_PrepareTexture(kSplashPicture))
    vadurov_ShowPreparedOnOpen(kSplashPicture, 0.0f, 0.0f, kSplashAcross, 1.0f);
  core_FileSetErrorHandler(handler);
}

// Step 16: optional platform features (the add-ons of other platforms).
void SetPlatformFeatures() {
  const uint32_t off[] = {0x1, 0x2, 0x40000, 0x40, 0x4, 0x80, 0x4000, 0x20000, 0x80000, 0x100000, 0x200000, 0x800000, 0x8};
  for (uint32_t bit : off) doDivivivizDisableFeatures(bit);
  doDivivivizEnableFeatures(0x10000);
  doDivivivizSetFeatureParamA(2, 1);
  doDivivivizSetFeatureParamB(2, 2);
}
}  // namespace

void vivar_SetCoreInit(VivarCoreInit call) { g_CoreInit = call; }

VivarViewLayout vivar_ViewLayout(int landscape, int windowWidth, int windowHeight, int desktopWidth,
                                 int desktopHeight) {
  VivarViewLayout l;
  l.target[0] = landscape ? VivarVirtualHeight : VivarVirtualWidth;
  l.target[1] = landscape ? VivarVirtualWidth : VivarVirtualHeight;
  l.windowWidth = windowWidth;
  l.windowHeight = windowHeight;
  if (landscape) {
    const int w = static_cast<int>(desktopWidth * 0.95f), h = static_cast<int>(desktopHeight * 0.95f);
    // A desktop that gives no size keeps the window as it is.
    if (w > 0 && h > 0) {
      l.windowWidth = w;
      l.windowHeight = h;
      l.reopen = true;
    }
  }
  const float windowW = static_cast<float>(l.windowWidth), windowH = static_cast<float>(l.windowHeight);
  l.viewport[0] = windowW < l.target[0] ? windowW : l.target[0];
  l.viewport[1] = windowH < l.target[1] ? windowH : l.target[1];
  l.topX = windowW > l.viewport[0] ? (windowW - l.viewport[0]) / 2.0f : 0.0f;
  l.topY = windowH > l.viewport[1] ? (windowH - l.viewport[1]) / 2.0f : 0.0f;
  return l;
}

void vivar_IgnoreFileError(const char*) {}

InputDeviceState* vivar_GetInputDevice(int n) {
  return n >= 0 && n < INPUT_MAX_DEVICES ? &g_InputDevices[n] : nullptr;
}

void vivar_InitMemory() {
  core_MemInit(g_Arena, g_Arena + sizeof g_Arena);
  core_ParamPoolInit(400, 0);
}

int vivar_OnInit() {
  const core_cParamNode* game = g_Profile.GetGameNode();
  int count = game ? game->GetInt("NbCoreParams", 30000) : 30000;
  core_ParamPoolInit(count > 0 ? static_cast<uint32_t>(count) : 30000u, 1);
  if (g_CoreInit) g_CoreInit();
  VivarChat::InitLock();
  MountResources();
  if (zov_cResRegistry* registry = zov_cResRegistry::Get())
    registry->InitDevice(const_cast<char*>(core_ProfileGetName()));
  VivarStartTask("MgrProject", "");
  doDivivivizGameInitHook(0);
  return 1;
}

int VivarStartTask(const char* type, const char* startParams) {
  // 1. The menus' fade colour; the engine's creators, then the game's.
  g_MenuFadeColor = g_FadeColor;
  core_RegisterCreators();
  VivarRegisterClasses();
  // 2. The root mode manager, which starts the type asked for.
  core_cParam rootParams;
  rootParams.SetField("StartTaskName", "Vivar");
  rootParams.SetField("StartTaskType", type ? type : "");
  rootParams.SetField("StartTaskParams", startParams ? startParams : "");
  g_TopItem = core_CreateItem("Root", "ModeMgr", &rootParams);
  if (g_TopItem) {
    g_TopItem->Create(0);
    core_SetRootTask(g_TopItem);
  }
  // 3. The system information.
  vrGetSystemInfo(&g_SystemInfo);
  // 4 to 6. The context: defaults, the save store, the checks.
  const core_cParamNode* game = g_Profile.GetGameNode();
  const int saveVersion = game ? game->GetInt("SaveVersion", 0) : 0;
  vivar_LoadContext(kVivarStoreName, doDivivivizGetDeviceId(), core_ProfileGetName(),
                    static_cast<uint32_t>(saveVersion));
  // 7. The 2D scene.
  zov_cResRegistry* registry = zov_cResRegistry::Get();
  g_VivarScene = registry ? static_cast<zov_c2DScene*>(registry->CreateLayer(1)) : nullptr;
  core_SetCurrentScene(g_VivarScene);
  // 8 to 10. Window, viewport, camera.
  MakeViewport();
  // 11. The service configuration.
  vivar_UnmaskServiceConfig();
  // 12. The language.
  LoadLanguage();
  // 13. The font list; missing files show nothing from here on.
  core_FontListLoad("Fontes.bin");
  core_SetCurrentScene(g_VivarScene);
  core_FileSetErrorHandler(vivar_IgnoreFileError);
  // 14. The resource archive beside the program: mounted by vivar_OnInit
  // before the window (MountResources).
  // 15. The splash picture.
  DrawSplash();
  // 16. Platform features.
  SetPlatformFeatures();
  // 17.
  Print("%s", "\nEnd cManager");
  return 1;
}

int vivar_OnFrame() {
  float t0 = static_cast<float>(vrGetFrameDelta());
  core_InputUpdate();
  // The key sets: this frame and the previous one, for pressed and released keys.
  vrKeyUpdate();
  ++g_vivarFrameCount;
  g_VivarChat.Update();
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  zov_cResRegistry::DrawLayers();
  float t1 = static_cast<float>(vrGetFrameDelta());
  if (device) device->m_Figures.layerCost = vrSmoothFrameCost(device->m_Figures.layerCost, t1 - t0);
  t0 = static_cast<float>(vrGetFrameDelta());
  zov_cResRegistry::BeginFrame();
  t1 = static_cast<float>(vrGetFrameDelta());
  if (device) device->m_Figures.resetCost = vrSmoothFrameCost(device->m_Figures.resetCost, t1 - t0);
  // The displays' views drew the frame in the reset above: the splash goes
  // over it, outside the figures.
  if (g_SplashHeld) {
    g_SplashHeld = g_SharedTexture >= 0 && !FirstScreenShown();
    if (g_SplashHeld) DrawSplashPicture();
  }
  return 1;
}
