#include "app/resource_check.h"

#include <cstdio>
#include <string>

#include "app/framework.h"
#include "core/files/file_layer.h"
#include "core/framework/framework_input.h"
#include "game/project/vivar_project.h"
#include "menus/screens/screen_kit.h"
#include "platform/input/key_set.h"
#include "platform/posix/host_dirs.h"
#include "platform/window/glfw.h"
#include "scene/task/mode_mgr.h"
#include "scene/text/text_item.h"
#include "scene/view/viewport.h"

namespace {
// The archive's name beside the program (the game mounts the same file).
const char kResourceArchive[] = "resource.dat";
// Dictionary key of the message in the window.
const char kMessageKey[] = "RESMISS";
// The message's text zone, in the font's units: four lines and more.
const uint16_t kZoneWidth = 4000, kZoneHeight = 1500;

bool g_Failed = false;
bool g_Shown = false;
std::string g_Path;
// The player's key (Escape, Enter) or click this frame, from the frame's
// own input state (a click may go down and up within one frame).
bool PlayerAsksToLeave() {
  const InputDeviceState& mouse = g_InputDevices[0];
  return vrKeyReleased(GLFW_KEY_ESC) || vrKeyReleased(GLFW_KEY_ENTER) ||
         ((mouse.pressed | mouse.released) & INPUT_MOUSE_LEFT) != 0;
}
}  // namespace

bool app_CheckResourceArchive() {
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  g_Path = std::string(dir) + kResourceArchive;
  char why[64];
  g_Failed = !vrBigFileCheckFile(g_Path.c_str(), why, sizeof why);
  if (!g_Failed) return true;
  std::fprintf(stderr, "vivar: the resource archive %s cannot be used (%s): the game cannot run without it\n",
               g_Path.c_str(), why);
  std::fflush(stderr);
  doDivivivizSetExitStatus(APP_RESOURCE_EXIT_STATUS);
  return false;
}

void app_ShowResourceProblem() {
  if (!g_Failed || !glfwGetWindowParam(GLFW_OPENED) || !g_ViewPortBook) return;
  // No screen at all: the root's pending start of the top task (which
  // would switch to a first screen without its pictures) asks for nothing.
  if (zov_cModeMgr* root = dynamic_cast<zov_cModeMgr*>(g_TopItem)) root->RequestMode("", nullptr, 0);
  const char* text = menus_Dico(kMessageKey);
  // The file's name: its whole path (on standard error) may be wider than
  // the window.
  const std::string message = std::string(text ? text : kMessageKey) + "\n\n" + kResourceArchive;
  zov_c2DText* item = menus_MakeFiraText(g_ViewPortBook, "ResourceProblem", 1536.0f, 2048.0f, 1.6f, 2, 2, nullptr);
  if (item) {
    item->SetZoneSize(kZoneWidth, kZoneHeight);  // room for every line
    item->Layout(message.c_str(), true);
  }
  // A click that goes down and up between two frames still counts.
  glfwEnable(GLFW_STICKY_MOUSE_BUTTONS);
  g_Shown = true;
}

void app_ResourceProblemFrame() {
  if (g_Shown && PlayerAsksToLeave()) glfwCloseWindow();
}
