// For the tests that run the program in their own process: its start-up as
// the program's main does it, and frames run until a condition holds.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/framework.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_project.h"
#include "menus/menus_classes.h"
#include "platform/posix/host_socket.h"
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

// For a suite with no service or chat of its own, called before the start:
// unless the test named ports, the program's web service (and its second
// port, 10 above) and chat server are loopback ports held bound and never
// listening, for the process's life. The program finds nothing there, as on
// a machine with no service, and never the fixed ports, where a developer's
// own game may be serving its lobby.
inline void PointPeersAtNothing() {
  static bool held = false;
  if (held) return;
  const uint32_t loopback = 0x7F000001;
  for (int attempt = 0; attempt < 20 && !held; ++attempt) {
    host_Socket first = host_SocketCreateTcp4();
    host_Socket second = host_SocketCreateTcp4();
    int port = -1;
    if (first != host_NoSocket && host_SocketBind4(first, loopback, 0) == 0) port = host_SocketLocalPort(first);
    held = port > 0 && second != host_NoSocket && host_SocketBind4(second, loopback, port + 10) == 0;
    if (!held) {
      host_SocketClose(first);
      host_SocketClose(second);
      continue;
    }
    setenv("VIVAR_TEST_SERVICE_PORT", std::to_string(port).c_str(), 0);
    setenv("VIVAR_TEST_CHAT_PORT", std::to_string(port).c_str(), 0);
  }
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
