// The game's frame callback on the screen its start settles on: the
// program's start-up run in this process (under the current X display),
// frames until a screen is in and its fade has settled, then the CPU time of
// one vivar_OnFrame (input, chat upkeep and fade, task update, layers drawn,
// device reset; the goal is below 1 ms). Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/framework.h"
#include "app/game_services.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "menus/menus_classes.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "bench/bench_service.h"
#include "tests/app/in_process_program.h"

namespace {
// A new player each run: no save beside the benchmark.
void ForgetThePlayer() {
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (const char* name : {"vivar.bin", "vivar.bin.prev"}) std::filesystem::remove(dir / name, error);
}

// The local web service, stopped when the benchmark ends.
struct ServiceChild {
  int id = 0;
  ~ServiceChild() {
    if (id > 0) host_ChildStop(id, 3000);
  }
};
ServiceChild g_Service;

// Frames a screen must stay in, its fade settled, to count as the one the
// start settled on.
constexpr int kSettledFrames = 30;
// The screen the start settled on (or was last on).
std::string g_Screen = "none";

// Runs the program's start-up in this process against a local web service
// of its own (never the fixed port, where a developer's game may serve; the
// chat's port is held and never listens), then frames until a screen has
// stayed settled for kSettledFrames: for a new player the nickname screen.
bool StartGame() {
  static int started = -1;
  if (started >= 0) return started == 1;
  started = 0;
  int port = 0;
  g_Service.id = benchStartService(&port);
  if (!g_Service.id) {
    g_Screen = "none: the local web service did not start";
    return false;
  }
  setenv("VIVAR_TEST_SERVICE_PORT", std::to_string(port).c_str(), 1);
  PointPeersAtNothing();
  ForgetThePlayer();
  glfw_SetBackend(glfw_X11Backend());
  // The program's screens, registered as its main does.
  menus_RegisterScreens();
  static char path[] = VIVAR_BINARY_DIR "/app/vivar";
  static char* argv[] = {path, nullptr};
  // The start-up mounts the resource.dat the build put beside this program.
  doDivivivizUserInit(1, argv);
  zov_cTask* settledOn = nullptr;
  int settled = 0;
  for (int frame = 0; frame < 1200 && settled < kSettledFrames; ++frame) {
    doDivivivizFrame();
    zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
    if (current) g_Screen = current->GetTypeName();
    const bool still = current && g_MgrProject->GetSwitchStep() == 0 && vivar_FadeSettled();
    settled = still && current == settledOn ? settled + 1 : (still ? 1 : 0);
    settledOn = still ? current : nullptr;
  }
  started = settled >= kSettledFrames ? 1 : 0;
  return started == 1;
}

void BM_OnFrameOnFirstScreen(benchmark::State& state) {
  if (!StartGame()) {
    state.SkipWithError(("the start settled on no screen (no X display?); last screen: " + g_Screen).c_str());
    return;
  }
  state.SetLabel(g_Screen);
  for (auto _ : state) vivar_OnFrame();
}
// The main thread's CPU time (the GL driver's own threads left out), and
// the whole process's.
BENCHMARK(BM_OnFrameOnFirstScreen)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_OnFrameOnFirstScreen)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
}  // namespace

BENCHMARK_MAIN();
