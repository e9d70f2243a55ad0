// Process entry: the command line cut into words, then the main loop.
#include <cstdio>
#include <cstring>

#include "app/framework.h"
#include "app/resource_check.h"
#include "app/server_option.h"
#include "game/project/service_config.h"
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

int vrTakeProgramOptions(int argc, char** argv) {
  vrServerChoice server;
  argc = vrChooseServerFromProcess(argc, argv, &server);
  if (argc < 0) {
    std::fprintf(stderr, "vivar: %s\n", server.error);
    return -1;
  }
  if (server.source != VR_SERVER_BUILT_IN) vivar_SetServiceHost(server.host);
  return argc;
}

int vrMain(int argc, char** argv) {
  // The server option leaves the list before the profile rule counts it.
  argc = vrTakeProgramOptions(argc, argv);
  if (argc < 0) return VR_EXIT_BAD_OPTION;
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
  // vrMain comes back only when the options were refused.
  return vrMain(argc, args);
}
