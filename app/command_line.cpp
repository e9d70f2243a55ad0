// Process entry: our options taken from the argument vector, the rest
// joined into the command line the engine cuts into words, then the main
// loop.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework.h"
#include "app/resource_check.h"
#include "app/server_option.h"
#include "game/project/service_config.h"
#include "sound/layer/vorozu.h"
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

bool vrProgramCommandLine(int argc, char** argv, std::string* line) {
  // Each argument whole: a host holding a blank is refused, never cut.
  argc = vrTakeProgramOptions(argc, argv);
  if (argc < 0) return false;
  line->clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) *line += ' ';
    *line += argv[i];
  }
  return true;
}

int vrMain(int argc, char** argv) {
  if (doDivivivizUserInit(argc, argv)) {
    bool first = true;
    while (glfwGetWindowParam(GLFW_OPENED)) {
      doDivivivizFrame();
      // The first frame is on screen: what the start put off to have it
      // sooner runs now, on workers, beside the frames that follow.
      if (first) app_AfterFirstFrame();
      first = false;
      app_ResourceProblemFrame();
    }
  }
  doDivivivizShutdown();
  return 0;
}

void app_AfterFirstFrame() { Vorozu_OpenDevice(); }

int WinMain(void* instance, void* previous, char* commandLine, int showFlag) {
  static char* args[DODIVIVIVIZ_MAX_ARGS];
  int argc = vrSplitCommandLine(commandLine, args, DODIVIVIVIZ_MAX_ARGS);
  if (!vrGetProgramPath(g_programPath, sizeof g_programPath)) g_programPath[0] = 0;
  args[0] = g_programPath;
  return vrMain(argc, args);
}
