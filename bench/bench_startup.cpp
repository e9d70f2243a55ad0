// The program's start: process start to the first presented frame (the
// program run under the current X display, its window watched through the X
// server), and the CPU time of one frame step. The step's fixed sleep and
// pacing sleep use no CPU, so the CPU time leaves them out; its real time
// shows them. Both need a display (run under xvfb-run).
#include <benchmark/benchmark.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/framework.h"
#include "app/game_services.h"
#include "render/vadurov_standin.h"
#include "scene/res_registry.h"
#include "core/framework/framework_input.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "tests/support/x11_find_window.h"

namespace {
using Clock = std::chrono::steady_clock;

// True once the window's middle pixel shows the cleared colour.
bool ShowsFrame(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  unsigned long p = XGetPixel(image, 0, 0);
  unsigned green = static_cast<unsigned>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
  XDestroyImage(image);
  return green >= 60 && green <= 66;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    state.SkipWithError("no X display");
    return;
  }
  Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  for (auto _ : state) {
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", 1);
      dup2(null, 1);
      dup2(null, 2);
      if (chdir(VIVAR_BINARY_DIR "/app") != 0) _exit(126);
      execl(VIVAR_BINARY_DIR "/app/vivar", "vivar", static_cast<char*>(nullptr));
      _exit(127);
    }
    Window w = 0;
    bool shown = false;
    while (Clock::now() - start < std::chrono::seconds(30)) {
      if (!w) w = FindNamedWindow(d, DefaultRootWindow(d), "Vivar");
      if (w && ShowsFrame(d, w)) {
        shown = true;
        break;
      }
      usleep(500);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (w) {
      XEvent ev = {};
      ev.xclient.type = ClientMessage;
      ev.xclient.window = w;
      ev.xclient.message_type = protocols;
      ev.xclient.format = 32;
      ev.xclient.data.l[0] = static_cast<long>(del);
      XSendEvent(d, w, False, NoEventMask, &ev);
      XFlush(d);
    } else {
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) {
      state.SkipWithError("no presented frame");
      break;
    }
  }
  XCloseDisplay(d);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FrameStep(benchmark::State& state) {
  glfw_SetBackend(glfw_X11Backend());
  if (!glfwInit()) {
    state.SkipWithError("no X display");
    return;
  }
  vadurovParams params = {};
  vadurov_Init(&params);
  if (!vadurov_OpenScreen(768, 960, 32, 0)) {
    state.SkipWithError("no window");
    return;
  }
  static zov_cResRegistry2D* registry = new zov_cResRegistry2D();
  (void)registry;
  doDivivivizSetCallbacks(nullptr, vivar_OnFrame);
  core_InputInit();
  for (auto _ : state) doDivivivizFrame();
  glfwCloseWindow();
}
BENCHMARK(BM_FrameStep)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
}  // namespace

BENCHMARK_MAIN();
