// Process entry: the command line cut into words, then the main loop.
#include <cstring>

#include "app/framework.h"
#include "app/resource_check.h"
#include "platform/window/glfw.h"
#include "platform/posix/host_dirs.h"

namespace {
char g_programPath[DODIVIVIVIZ_PATH_MAX + 1];
}  // namespace

int vrSplitCommandLine(char* text, char** list, int maxArgs) {
  int argc = 1;
  if (!text) return argc;
  char* p = text;
  while (*p && argc < maxArgs) {
    while (*p == ' ') ++p;
    if (!*p) break;
    list[argc++] = p;
    while (*p && *p != ' ') ++p;
    if (*p == ' ') *p++ = 0;
  }
  return argc;
}

int vrMain(int argc, char** argv) {
  if (doDivivivizUserInit(argc, argv)) {
    while (glfwGetWindowParam(GLFW_OPENED)) {
      doDivivivizFrame();
      app_ResourceProblemFrame();
    }
  }
  doDivivivizShutdown();
}

int WinMain(void* instance, void* previous, char* commandLine, int showFlag) {
  static char* args[DODIVIVIVIZ_MAX_ARGS];
  int argc = vrSplitCommandLine(commandLine, args, DODIVIVIVIZ_MAX_ARGS);
  if (!vrGetProgramPath(g_programPath, sizeof g_programPath)) g_programPath[0] = 0;
  args[0] = g_programPath;
  vrMain(argc, args);
  return 0;
}
