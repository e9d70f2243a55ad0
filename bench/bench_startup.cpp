// The program's start: process start to the first frame shown (the program
// run under the current X display, its window watched through the X
// server), and the CPU time of one frame step. The step's fixed sleep and
// pacing sleep use no CPU, so the CPU time leaves them out; its real time
// shows them. Beside the program's start, the floor: a bare GLX program's
// (glx_first_frame) start to its first frame, timed the same way; the ratio
// of the two follows the table. All need a display (run under xvfb-run).
// Where the program's time goes: run it with VIVAR_START_TRACE=1, which
// prints its start-up phases on the monotonic clock (core/framework/start_trace.h).
#include "bench/bench_smoke.h"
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
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/framework.h"
#include "app/game_services.h"
#include "render/vadurov.h"
#include "scene/resources/res_registry.h"
#include "core/framework/framework_input.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "tests/support/x11_find_window.h"
#include "bench/bench_ratio.h"

namespace {
using Clock = std::chrono::steady_clock;

// True once the window shows its first frame: the program's splash (from
// the window's mapping on, as its background, until GL presents the same
// picture; the cleared colour where there is no splash), the floor's
// cleared colour; the window is black before it. Where the GL side of the
// program's start stands is in BM_StartPhases ("12_splash_presented": the
// splash's first present by GL).
bool ShowsFrame(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(d, w, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (p & 0xFFFFFF) != 0;
}

// True once the first screen is in: its wooden backdrop in the corner (red
// over green over blue, where the splash's felt is green) and light text
// (every channel above 200, which the fade-in reaches only near its end) in
// more than 50 places. Without a web service the connect screen shows its
// message, "The server does not answer.".
bool ShowsFirstScreen(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return false;
  auto channel = [&](unsigned long p, unsigned long mask) {
    return static_cast<unsigned>((p & mask) >> __builtin_ctzl(mask));
  };
  const unsigned long corner = XGetPixel(image, 2, 2);
  const unsigned r = channel(corner, image->red_mask), g = channel(corner, image->green_mask),
                 b = channel(corner, image->blue_mask);
  const bool wood = r >= 30 && r > g && g > b;
  int light = 0;
  for (int y = 0; wood && y < a.height; y += 2)
    for (int x = 0; x < a.width; x += 2) {
      unsigned long p = XGetPixel(image, x, y);
      light += channel(p, image->red_mask) > 200 && channel(p, image->green_mask) > 200 &&
               channel(p, image->blue_mask) > 200;
    }
  XDestroyImage(image);
  return wood && light > 50;
}

// The connection that watches the windows, open for the whole run: with no
// client left the X server resets itself, and a program started meanwhile
// would find no display.
Display* Watcher() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

// The window size the program opened, for the floor to open the same.
int g_programWidth = 768, g_programHeight = 960;

// Runs program (in dir, when set) until the window it opens (the first new
// mapped top-level window: no window manager runs here) shows its first
// frame (or what `shows` looks for), then closes it as the window manager
// would; the time from the fork to the frame is the iteration's.
void StartToFirstFrame(benchmark::State& state, const char* dir, const char* program,
                       const std::vector<std::string>& args, bool recordSize,
                       bool (*shows)(Display*, Window) = ShowsFrame, useconds_t pollMicros = 500) {
  Display* d = Watcher();
  if (!d) {
    state.SkipWithError("no X display");
    return;
  }
  Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto _ : state) {
    const std::set<Window> before = TopLevelWindows(d);
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", 1);
      dup2(null, 1);
      dup2(null, 2);
      if (dir && chdir(dir) != 0) _exit(126);
      execv(program, argv.data());
      _exit(127);
    }
    Window w = 0;
    bool shown = false;
    while (Clock::now() - start < std::chrono::seconds(30)) {
      if (!w) w = FindNewMappedWindow(d, before);
      if (w && shows(d, w)) {
        shown = true;
        break;
      }
      usleep(pollMicros);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (w) {
      XWindowAttributes a;
      if (recordSize && XGetWindowAttributes(d, w, &a)) g_programWidth = a.width, g_programHeight = a.height;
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
}

void BM_StartToFirstFrame(benchmark::State& state) {
  StartToFirstFrame(state, VIVAR_BINARY_DIR "/app", VIVAR_BINARY_DIR "/app/vivar", {}, true);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench_SmokeSize(10, 1));

// To the first screen shown: the top task's fade to it and back (about
// 70 frames of the fixed frame pace) included. Each look reads the whole
// window, so it looks every 5 ms.
void BM_StartToFirstScreen(benchmark::State& state) {
  StartToFirstFrame(state, VIVAR_BINARY_DIR "/app", VIVAR_BINARY_DIR "/app/vivar", {}, false,
                    ShowsFirstScreen, 5000);
}
BENCHMARK(BM_StartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench_SmokeSize(5, 1));

#ifdef VIVAR_GLX_FLOOR
// The floor: a bare GLX program's start to its first frame, in a window of
// the program's size.
void BM_BareGlxStartToFirstFrame(benchmark::State& state) {
  StartToFirstFrame(state, nullptr, VIVAR_GLX_FLOOR,
                    {"Bare GLX", std::to_string(g_programWidth), std::to_string(g_programHeight)}, false);
}
BENCHMARK(BM_BareGlxStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench_SmokeSize(10, 1));
#endif

// Where the start-up's time goes: the program run with its start-up trace on
// (VIVAR_START_TRACE, core/framework/start_trace.h) until its second
// present, then killed. Each phase's end, in milliseconds from the fork, is a
// counter (the mean over the iterations; with repetitions, the median of
// those). The real time shown is the loop's and means nothing.
struct TracePhase {
  const char* mark;     // the start of the mark's text
  const char* counter;  // numbered, as counters print in name order
};
const TracePhase kTracePhases[] = {{"program entered", "01_entered"},
                                   {"window layer started", "02_window_layer"},
                                   {"file layer and archives", "03_archives"},
                                   {"profile read", "04_profile"},
                                   {"memory banks and resource registry", "05_memory"},
                                   {"renderer", "06_renderer"},
                                   {"picture library", "07_picture"},
                                   {"sound layer", "08_sound"},
                                   {"input devices", "09_input"},
                                   {"system information", "10_sysinfo"},
                                   {"frame timer started", "11_window_open"},
                                   {"splash presented", "12_splash_presented"},
                                   {"game start", "13_game_start"},
                                   {"present 1", "14_present1"},
                                   {"present 2", "15_present2"}};

const useconds_t kSettleMicros = 100000;

double Milliseconds(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// The marks in text by counter name, in milliseconds after startMs.
std::map<std::string, double> ReadMarks(const std::string& text, double startMs) {
  std::map<std::string, double> marks;
  for (size_t at = text.find("start-trace "); at != std::string::npos; at = text.find("start-trace ", at + 1)) {
    char* end = nullptr;
    const double ms = std::strtod(text.c_str() + at + 12, &end);
    if (*end != ' ') continue;
    for (const TracePhase& p : kTracePhases)
      if (std::strncmp(end + 1, p.mark, std::strlen(p.mark)) == 0) marks[p.counter] = ms - startMs;
  }
  return marks;
}

void BM_StartPhases(benchmark::State& state) {
  std::map<std::string, double> sums;
  int runs = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    const auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      int null = open("/dev/null", 1);
      dup2(null, 2);
      if (chdir(VIVAR_BINARY_DIR "/app") != 0) _exit(126);
      setenv("VIVAR_START_TRACE", "1", 1);
      char* argv[] = {const_cast<char*>(VIVAR_BINARY_DIR "/app/vivar"), nullptr};
      execv(argv[0], argv);
      _exit(127);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string text;
    bool presented = false;
    while (!presented && Clock::now() - start < std::chrono::seconds(30)) {
      char buffer[4096];
      ssize_t n;
      while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
      presented = text.find(" present 2\n") != std::string::npos;
      if (!presented) usleep(1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    // The X server drops the killed program's resources after it has gone;
    // the next start's connection would wait for that.
    usleep(kSettleMicros);
    if (!presented) {
      state.SkipWithError("no second present in the trace");
      break;
    }
    for (const auto& m : ReadMarks(text, Milliseconds(start))) sums[m.first] += m.second;
    ++runs;
  }
  for (const auto& s : sums) state.counters[s.first] = s.second / runs;
}
BENCHMARK(BM_StartPhases)->Unit(benchmark::kMillisecond)->Iterations(bench_SmokeSize(5, 1));

void BM_FrameStep(benchmark::State& state) {
  glfw_SetBackend(glfw_X11Backend());
  if (!glfwInit()) {
    state.SkipWithError("no X display");
    return;
  }
  vadurovParams params = {};
  vadurov_Init(&params);
  if (!vadurov_SetScreen(768, 960, 24, 0, 0)) {
    state.SkipWithError("no window");
    return;
  }
  vadurov_DisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  vrFrameTimerInit(&mode, vadurov_EmptyCallback, vadurov_SwapBuffers, vadurov_Finish);
  static zov_cResRegistry2D* registry = new zov_cResRegistry2D();
  (void)registry;
  doDivivivizSetCallbacks(nullptr, vivar_OnFrame);
  core_InputInit();
  for (auto _ : state) doDivivivizFrame();
  glfwCloseWindow();
}
BENCHMARK(BM_FrameStep)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->Iterations(bench_SmokeSize(300, 3));
}  // namespace

int main(int argc, char** argv) {
  return benchratio::Main(argc, argv,
                          {{"BM_StartToFirstFrame/iterations:10/manual_time",
                            "BM_BareGlxStartToFirstFrame/iterations:10/manual_time", "Start to first frame",
                            // A latency: the waits on the X server and the GL
                            // driver are what it measures.
                            "wall time from the start to the first frame, not CPU time"}},
                          // The machine's load changes over a run: both sides
                          // are timed in turns and the medians compared.
                          {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                           "--benchmark_report_aggregates_only=true"});
}
