// Shutdown: force feedback off, archives unmounted, sounds faded, then the
// process ends with status 0.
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
}  // namespace

void doDivivivizExit() {
  core_InputShutdown();
  vrBigFileUnmountAll();
  core_SoundFadeOutAll(0);
  core_SoundFadeUpdate();
  // Workers must be gone before the static destructors run under them. One
  // that does not stop in time keeps running until the process ends, so the
  // destructors are skipped rather than run beneath it.
  if (glfw_StopAllThreads(kWorkerStopBound) > 0) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
  }
  glfwTerminate();
  std::exit(0);
}

void doDivivivizShutdown() { doDivivivizExit(); }
