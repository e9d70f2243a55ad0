// The game's frame callback on its first screen: the program's start-up run
// in this process (under the current X display), frames until the first
// screen is in and its fade has settled, then the CPU time of one
// vivar_OnFrame (input, chat upkeep and fade, task update, layers drawn,
// device reset; the goal is below 1 ms). Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <string>

#include "app/framework.h"
#include "app/game_services.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "menus/menus_classes.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"

namespace {
bool StartGame() {
  static int started = -1;
  if (started >= 0) return started == 1;
  started = 0;
  glfw_SetBackend(glfw_X11Backend());
  // The program's screens, registered as its main does.
  menus_RegisterScreens();
  static char path[] = VIVAR_BINARY_DIR "/app/vivar";
  static char* argv[] = {path, nullptr};
  // The start-up mounts the resource.dat the build put beside this program.
  doDivivivizUserInit(1, argv);
  for (int frame = 0; frame < 600; ++frame) {
    doDivivivizFrame();
    zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
    if (current && std::string(current->GetTypeName()) == kVivarFirstScreen && g_MgrProject->GetSwitchStep() == 0 &&
        vivar_FadeSettled()) {
      started = 1;
      break;
    }
  }
  return started == 1;
}

void BM_OnFrameOnFirstScreen(benchmark::State& state) {
  if (!StartGame()) {
    state.SkipWithError("the game did not reach its first screen (no X display?)");
    return;
  }
  for (auto _ : state) vivar_OnFrame();
}
// The main thread's CPU time (the GL driver's own threads left out), and
// the whole process's.
BENCHMARK(BM_OnFrameOnFirstScreen)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_OnFrameOnFirstScreen)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
}  // namespace

BENCHMARK_MAIN();
