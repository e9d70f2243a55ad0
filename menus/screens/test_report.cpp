/*
 * Prints test lines on standard output when one environment variable is exactly "1". The per-frame
 * check joins the project's current task, its switch step and the fade into one shown state, and
 * compares it with the stored one, so a screen is reported on the change and not on every frame.
 */
#include "menus/screens/test_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "scene/task/task.h"

namespace {
const char kReportVariable[] = "VIVAR_TEST_REPORT";
bool s_Shown = false;  // the current screen was reported shown
}  // namespace

bool menus_TestReportOn() {
  static const bool on = [] {
    const char* value = std::getenv(kReportVariable);
    return value && std::strcmp(value, "1") == 0;
  }();
  return on;
}

void menus_TestReport(const char* format, ...) {
  if (!menus_TestReportOn()) return;
  // On a line of its own, whatever the program printed before.
  std::fputc('\n', stdout);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool menus_TestReportFading() {
  // A missing project counts as still fading, so nothing is taken as settled before it exists.
  return !g_MgrProject || g_MgrProject->GetSwitchStep() != zov_cModeMgr::Idle || !vivar_FadeSettled();
}

void menus_TestReportScreenShown() {
  if (!menus_TestReportOn()) return;
  zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
  const bool shown = current && !menus_TestReportFading();
  if (shown && !s_Shown) menus_TestReport("shown %s", current->GetTypeName());
  // Stored even when false: a switch or fade clears it, and the next settled frame reports again.
  s_Shown = shown;
}
