// The game project's globals: the task tree's top (the root mode manager
// "Root" and the main viewport "ViewPortBook" every screen builds under),
// the main camera and view, the 2D scene, the sizes start-up chose, and the
// game's frame counter. Main thread only.
#pragma once
#include <cstdint>

class zov_cTask;
class zov_c2DViewport;
class zov_c2DView;
class zov_cCamera;
class zov_c2DScene;
class MgrProject;

extern zov_cTask* g_TopItem;
extern zov_c2DViewport* g_ViewPortBook;
extern zov_cCamera* g_MainCamera;
extern zov_c2DView* g_MainView;
extern zov_c2DScene* g_VivarScene;
extern MgrProject* g_MgrProject;
extern zov_cTask* g_GameKeyboard;
// Virtual target and viewport sizes (width, height).
extern float g_TargetSize[2];
extern float g_ViewportSize[2];
extern uint32_t g_vivarFrameCount;
// A texture index of the splash picture; -1 when none.
extern int32_t g_SharedTexture;

// Message codes of the game's screens beside the engine's.
enum {
  VivarMsgButtonId = 58,  // a button without a target: a = its "Id"
  VivarMsgNotice = 60,    // the menu base's notice
  VivarMsgIgnored = 103,  // consumed by the top task
};
