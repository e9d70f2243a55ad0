#include "app/resource_check.h"

#include <cstdio>
#include <string>

#include "app/framework.h"
#include "app/resource_names.h"
#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "core/framework/framework_input.h"
#include "core/util/diagnostics.h"
#include "game/project/vivar_fade.h"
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
std::string g_Why;  // the reason told
std::string g_Path;
// The damaged entries named with the archive, in the window too ("" when
// the damage is not in one entry: a missing file, a damaged header).
std::string g_Entries;
// The block check's worker (-1: none running) and its outcome, read only
// once the worker has ended.
GLFWthread g_BlockCheck = -1;
bool g_BlocksBad = false;
char g_BlocksWhy[64] = "";
vrBigFileDamage g_BlocksDamage = {};
// The player's key (Escape, Enter) or click this frame, from the frame's
// own input state (a click may go down and up within one frame).
bool PlayerAsksToLeave() {
  const InputDeviceState& mouse = g_InputDevices[0];
  return vrKeyReleased(GLFW_KEY_ESC) || vrKeyReleased(GLFW_KEY_ENTER) ||
         ((mouse.pressed | mouse.released) & INPUT_MOUSE_LEFT) != 0;
}
// The first damaged entries a check found, by name ("a.png, b.tex (+3)");
// "" when none.
std::string DamagedEntries(const vrBigFileDamage& damage) {
  std::string names;
  const uint32_t most = VR_BIGFILE_DAMAGE_KEYS;
  const uint32_t listed = damage.count < most ? damage.count : most;
  for (uint32_t i = 0; i < listed; ++i) names += (i ? ", " : "") + app_ResourceEntryName(damage.keys[i]);
  if (damage.count > listed) names += " (+" + std::to_string(damage.count - listed) + ")";
  return names;
}
// A check's reason with the damaged entries it found.
std::string WithEntries(const char* why, const vrBigFileDamage& damage) {
  g_Entries = DamagedEntries(damage);
  return g_Entries.empty() ? std::string(why) : std::string(why) + " in " + g_Entries;
}
// Tells that the archive cannot be used, and why, once: on standard error
// and in the exit status.
void ReportUnusable(const std::string& why) {
  g_Failed = true;
  g_Why = why;
  std::fprintf(stderr, "vivar: the resource archive %s cannot be used (%s): the game cannot run without it\n",
               g_Path.c_str(), why.c_str());
  std::fflush(stderr);
  doDivivivizSetExitStatus(APP_RESOURCE_EXIT_STATUS);
}
// An entry the archive held but could not give (a block that does not
// unpack, a picture or sound that does not decode), found after the check:
// the archive is damaged after all. Told once, as the check tells it.
void NoteDamagedEntry() {
  const char* entry = vrArchiveFirstUnreadable();
  if (g_Failed || !entry[0]) return;
  g_Entries = entry;
  ReportUnusable(g_Entries + " is damaged");
}

void CheckBlocks(void*) {
  g_BlocksBad = !vrBigFileCheckBlocks(g_Path.c_str(), g_BlocksWhy, sizeof g_BlocksWhy, &g_BlocksDamage);
}

// The block check's outcome, waited for: a block that does not unpack is
// told as the start's own check tells a damaged archive.
void TakeBlockCheck() {
  if (g_BlockCheck >= 0) glfwWaitThread(g_BlockCheck, GLFW_WAIT);
  g_BlockCheck = -1;
  if (g_Failed || !g_BlocksBad) return;
  ReportUnusable(WithEntries(g_BlocksWhy, g_BlocksDamage));
}
}  // namespace

bool app_CheckResourceArchive() {
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  g_Path = std::string(dir) + kResourceArchive;
  g_Shown = false;
  g_BlocksBad = false;
  g_Entries.clear();
  g_Why.clear();
  vrArchiveForgetUnreadable();
  char why[64];
  vrBigFileDamage damage;
  g_Failed = false;
  if (vrBigFileCheckFile(g_Path.c_str(), why, sizeof why, &damage)) return true;
  ReportUnusable(WithEntries(why, damage));
  return false;
}

void app_StartResourceBlockCheck() {
  if (g_Failed || g_BlockCheck >= 0) return;
  g_BlockCheck = glfwCreateThread(CheckBlocks, nullptr);
  if (g_BlockCheck < 0) CheckBlocks(nullptr);  // no threads: here and now
}

void app_CheckResourceBlocksNow() {
  if (g_Failed || g_BlockCheck >= 0) return;
  CheckBlocks(nullptr);
  TakeBlockCheck();
}

void app_ShowResourceProblem() {
  TakeBlockCheck();
  NoteDamagedEntry();
  if (!g_Failed || g_Shown || !glfwGetWindowParam(GLFW_OPENED) || !g_ViewPortBook) return;
  // No screen at all: the root's pending start of the top task, or the game
  // already running (its screens would stand without their pictures), asks
  // for nothing; no fade or backdrop of theirs stays over the message.
  if (zov_cModeMgr* root = dynamic_cast<zov_cModeMgr*>(g_TopItem)) root->RequestMode("", nullptr, 0);
  vivar_FadeReset();
  g_BackdropTexture = -1;
  const char* text = menus_Dico(kMessageKey);
  // The file's name (its whole path, on standard error, may be wider than
  // the window) and the damaged entries' names.
  std::string message = std::string(text ? text : kMessageKey) + "\n\n" + kResourceArchive;
  if (!g_Entries.empty()) message += ":\n" + g_Entries;
  // Traced, for those who read the engine's output (the tests among them).
  core_Trace("\nResource message: %s\n", message.c_str());
  zov_c2DText* item = menus_MakeFiraText(g_ViewPortBook, "ResourceProblem", g_TargetSize[0] / 2,
                                         g_TargetSize[1] / 2, 1.6f, 2, 2, nullptr);
  if (item) {
    item->SetZoneSize(kZoneWidth, kZoneHeight);  // room for every line
    item->Layout(message.c_str(), true);
  }
  // A click that goes down and up between two frames still counts.
  glfwEnable(GLFW_STICKY_MOUSE_BUTTONS);
  g_Shown = true;
}

const char* app_ResourceArchiveProblem() {
  // An entry a load refused since is damage too: a caller that runs its own
  // frames never passes through the program's loop, which would tell it.
  NoteDamagedEntry();
  return g_Failed ? g_Why.c_str() : "";
}

void app_ResourceProblemFrame() {
  // A damaged entry found by a load after start-up (a screen's picture)
  // stops the game there, as a damaged archive at start-up does.
  if (!g_Shown) app_ShowResourceProblem();
  if (g_Shown && PlayerAsksToLeave()) glfwCloseWindow();
}
