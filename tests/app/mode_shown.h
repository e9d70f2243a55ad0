// For the tests that run the program in their own process: whether the
// project's mode manager shows a screen of the given type and has settled
// on it (the current task is of that type, no switch is under way and the
// fade is over), the moment a test may read it or click on it.
#pragma once
#include <string>

#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "scene/task/task.h"

inline bool ModeShown(const char* type) {
  zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
  return current && std::string(current->GetTypeName()) == type && g_MgrProject->GetSwitchStep() == 0 &&
         vivar_FadeSettled();
}
