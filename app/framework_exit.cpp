// Shutdown: worker threads stopped, force feedback off, archives unmounted,
// sounds faded, then the process ends with its status (0 unless start-up
// set another).
#include <cstdio>
#include <cstdlib>

#include "app/framework.h"
#include "scene/sound/sound_samples.h"
#include "core/framework/framework_input.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_thread_list.h"

namespace {
// How long the shutdown waits, in all, for worker threads to stop.
const double kWorkerStopBound = 2.0;
int g_ExitStatus = 0;
}  // namespace

void doDivivivizSetExitStatus(int status) { g_ExitStatus = status; }

void doDivivivizExit() {
  // Workers go first: nothing they use (archives, chat, the heap's
  // objects) is taken down beneath them. One that does not stop in time
  // keeps running until the process ends, so the static destructors are
  // skipped rather than run beneath it.
  const int left = glfw_StopAllThreads(kWorkerStopBound);
  core_InputShutdown();
  vrBigFileUnmountAll();
  core_SoundFadeOutAll(0);
  core_SoundFadeUpdate();
  if (left > 0) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(g_ExitStatus);
  }
  glfwTerminate();
  std::exit(g_ExitStatus);
}

void doDivivivizShutdown() { doDivivivizExit(); }
