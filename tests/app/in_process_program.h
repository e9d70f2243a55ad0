// For the tests that run the program in their own process: its start-up as
// the program's main does it, and frames run until a condition holds.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "app/framework.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_project.h"
#include "menus/menus_classes.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"

// The start-up mounts resource.dat from beside the running program: puts the
// built program's copy beside this test binary.
inline void CopyResourcesBesideTest() {
  std::error_code error;
  std::filesystem::copy_file(VIVAR_BINARY_DIR "/app/resource.dat",
                             std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resource.dat",
                             std::filesystem::copy_options::overwrite_existing, error);
}

// Starts the program on the X11 back end with argv[0] = exePath (kept for
// the process's life); withScreens registers the menus' screens first, as the
// program does. True when the project came up.
inline bool StartProgramInProcess(const char* exePath, bool withScreens = true) {
  static std::string path;
  path = exePath;
  static char* argv[] = {&path[0], nullptr};
  glfw_SetBackend(glfw_X11Backend());
  if (withScreens) menus_RegisterScreens();
  doDivivivizUserInit(1, argv);
  return g_MgrProject != nullptr || g_TopItem != nullptr;
}

// Runs frame() until done() holds, at most limit times; the frames run.
template <class Done, class Frame = void (*)()>
int FramesUntil(Done done, int limit = 600, Frame frame = doDivivivizFrame) {
  int n = 0;
  while (!done() && n < limit) {
    frame();
    ++n;
  }
  return n;
}
