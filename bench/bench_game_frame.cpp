// The game's frame callback on the main menu with no sound device. The
// program's start-up runs in this process (under the current X display)
// against a local web service and a chat server (ngircd) of its own on free
// loopback ports, for a player whose save store holds a nickname; OpenAL is
// never loaded, so the sound device opened after the first frame is found
// missing and the mixer goes quiet (sound off).
// The login leads to the donation page, whose "Ok" is pressed; once the main
// menu is shown and settled, each iteration is one vivar_OnFrame (input,
// chat upkeep and fade, task update, layers drawn, device reset), timed as
// the main thread's CPU time (the GL driver's own threads left out; a second
// run gives the whole process's CPU).
//
// Beside it, the reference: the engine-only scene frame of bench_scene_frame
// (800 sprites over do-nothing GL entry points), run as a process of its own
// and reported here by its CPU time per frame; the ratio of the medians
// follows the table. Needs a display and ngircd. Run it pinned, e.g.
//   taskset -c 6 xvfb-run -a -s "-screen 0 1280x1200x24" build/bench/bench_game_frame
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/framework.h"
#include "app/resource_check.h"
#include "bench/bench_ratio.h"
#include "bench/bench_smoke.h"
#include "core/files/save_store.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/vivar_startup.h"
#include "sound/drivers/drv_openal_stream.h"
#include "sound/layer/vorozu.h"
#include "sound/mixer/mixer.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/net/net_peers.h"

namespace {

// The player's nickname as the nickname screen stores it: capitals, its
// free places "_".
constexpr char kNickname[] = "BENCH_________";
static_assert(sizeof kNickname == VivarContextNameSize, "a nickname fills its field");

// Frames the start may take to reach the page after the login (the
// program's own pacing: about a minute), and a screen switch after that.
constexpr int kLoginFrames = 3600;
constexpr int kSwitchFrames = 600;
// Frames run on the settled main menu before timing: first draws done.
constexpr int kWarmFrames = 30;
// Frames timed per run, and in the smoke run.
const int kTimedFrames = bench_SmokeSize(300, 5);
// How often the chat is answered while the reference runs (no frame runs
// then, and the chat server drops a client that leaves its ping unanswered).
constexpr int kChatPollMs = 50;

// A peer whose child id the signal handler can reach.
template <class Peer>
struct Watched : Peer {
  int Child() const { return this->m_Child; }
};
Watched<netpeers::ServicePeer> g_Service;
Watched<netpeers::IrcdPeer> g_Chat;

// Ended by a signal (a timeout's TERM, an interrupt): the peers go first, so
// none outlives the benchmark; exit stops them otherwise.
volatile sig_atomic_t g_ChildIds[2] = {0, 0};
void StopPeersAndEnd(int sig) {
  for (sig_atomic_t id : g_ChildIds)
    if (id > 0) kill(static_cast<pid_t>(id), SIGTERM);
  signal(sig, SIG_DFL);
  raise(sig);
}

// The save store beside the benchmark, where the program keeps it.
void ForgetThePlayer() {
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (const char* name : {"vivar.bin", "vivar.bin.prev"}) std::filesystem::remove(dir / name, error);
}

std::string CurrentScreen() {
  zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
  return current ? current->GetTypeName() : "none";
}

// The resource archive found unusable (at the start's check, or by a load
// since): the program's reason; "" while none. The program then shows its
// message in place of every screen, which no wait would outlast.
std::string ArchiveProblem() {
  const char* why = app_ResourceArchiveProblem();
  return *why ? std::string("the resource archive resource.dat cannot be used (") + why + ")" : "";
}

// Frames until done holds, at most limit, ended at once when the archive
// is found unusable.
template <class Done>
void Frames(Done done, int limit) {
  FramesUntil([&done] { return done() || !ArchiveProblem().empty(); }, limit);
}

// Starts the peers and the program and brings it to the settled main menu;
// "" when there, else why not (kept: the start runs once).
const std::string& ReachMainMenu() {
  static bool tried = false;
  static std::string why;
  if (tried) return why;
  tried = true;
  if (!g_Service.Start()) return why = "the local web service did not start";
  if (!g_Chat.Start()) return why = "the chat server (/usr/sbin/ngircd) did not start";
  g_ChildIds[0] = g_Service.Child();
  g_ChildIds[1] = g_Chat.Child();
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) signal(sig, StopPeersAndEnd);
  setenv("VIVAR_TEST_SERVICE_PORT", std::to_string(g_Service.Port()).c_str(), 1);
  setenv("VIVAR_TEST_CHAT_PORT", std::to_string(g_Chat.Port()).c_str(), 1);
  // No sound device: the presence test finds no OpenAL.
  drv_openal_SetLoader([] { return 0; });
  ForgetThePlayer();
  // The start-up mounts the resource.dat the build put beside this program.
  if (!StartProgramInProcess(VIVAR_BINARY_DIR "/app/vivar")) return why = "the program did not start (no X display?)";
  if (!ArchiveProblem().empty()) return why = ArchiveProblem();
  // The start loaded the (missing) store; no screen has read it yet. The
  // nickname goes in as the nickname screen puts it there.
  std::memcpy(g_VivarContext.nickname, kNickname, sizeof kNickname);
  if (vivar_SaveContext() != VR_MEMCARD_OK) return why = "the nickname could not be saved";
  // The program's loop opens the sound device once its first frame is
  // shown; this start runs its frames itself, so it does the same. With no
  // OpenAL the frames that follow take the absence and the mixer goes quiet.
  Frames([] { return false; }, 1);
  app_AfterFirstFrame();
  Frames([] { return VC_Quiet() != 0; }, kSwitchFrames);
  if (!ArchiveProblem().empty()) return why = ArchiveProblem();
  if (!Vorozu_Started() || !VC_Quiet()) return why = "the sound did not go quiet for want of a device";
  Frames([] { return ModeShown("MenuDonate") || ModeShown("MenuPrincipal"); }, kLoginFrames);
  if (!ArchiveProblem().empty()) return why = ArchiveProblem();
  // A player with a nickname passes the donation page after the login.
  if (ModeShown("MenuDonate")) {
    zov_cTask* page = g_MgrProject->GetCurrentTask();
    zov_cTask* ok = page->FindByName("Ok");
    if (!ok) return why = "the donation page has no \"Ok\"";
    page->OnButton(ok);
    Frames([] { return ModeShown("MenuPrincipal"); }, kSwitchFrames);
  }
  if (!ArchiveProblem().empty()) return why = ArchiveProblem();
  if (!ModeShown("MenuPrincipal")) return why = "the start stopped on " + CurrentScreen() + ", not the main menu";
  if (g_NetEnabled != 1) return why = "the main menu is offline: the login found no service";
  if (!g_VivarChat.IsConnected()) return why = "the main menu has no chat connection";
  Frames([] { return false; }, kWarmFrames);
  if (!ArchiveProblem().empty()) return why = ArchiveProblem();
  if (!ModeShown("MenuPrincipal")) return why = "the main menu was left for " + CurrentScreen();
  return why;
}

double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// After a run: still on the main menu, online.
bool StillOnMainMenu(benchmark::State& state) {
  if (!ModeShown("MenuPrincipal")) {
    state.SkipWithError(("the main menu was left for " + CurrentScreen() + " during the run").c_str());
    return false;
  }
  state.SetLabel(g_VivarChat.IsConnected() ? "main menu, sound off" : "main menu, sound off, chat lost");
  return true;
}

// The main thread's CPU time per frame.
void BM_MainMenuFrame(benchmark::State& state) {
  if (!ReachMainMenu().empty()) {
    state.SkipWithError(ReachMainMenu().c_str());
    return;
  }
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    vivar_OnFrame();
    state.SetIterationTime(ThreadCpuSeconds() - start);
  }
  StillOnMainMenu(state);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames)->UseManualTime();

// The whole process's CPU time per frame (the CPU column), the GL driver's
// threads included.
void BM_MainMenuFrameProcess(benchmark::State& state) {
  if (!ReachMainMenu().empty()) {
    state.SkipWithError(ReachMainMenu().c_str());
    return;
  }
  for (auto _ : state) vivar_OnFrame();
  StillOnMainMenu(state);
}
BENCHMARK(BM_MainMenuFrameProcess)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames)->MeasureProcessCPUTime();

// Runs the engine-only scene frame in bench_scene_frame and reads its CPU
// seconds per frame from the JSON report; the chat is answered meanwhile.
// False when it did not run or report.
bool EngineOnlyFrame(double* seconds) {
  const std::string program = VIVAR_SCENE_FRAME_BENCH;
  const std::string minTime = bench_Smoke() ? "--benchmark_min_time=0.01" : "--benchmark_min_time=0.3";
  std::vector<std::string> args = {program, "--benchmark_filter=^BM_SceneFrameEngineOnly$",
                                   "--benchmark_format=json", minTime};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string report;
  for (bool open = pid > 0; open;) {
    pollfd p = {out[0], POLLIN, 0};
    if (poll(&p, 1, kChatPollMs) > 0) {
      char buffer[4096];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      open = n > 0;
      if (open) report.append(buffer, static_cast<size_t>(n));
    }
    g_VivarChat.Poll();
  }
  close(out[0]);
  int status = -1;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  const size_t run = report.find("\"name\": \"BM_SceneFrameEngineOnly\"");
  const size_t cpu = report.find("\"cpu_time\": ", run);
  const size_t unit = report.find("\"time_unit\": \"", run);
  if (run == std::string::npos || cpu == std::string::npos || unit == std::string::npos) return false;
  const double value = std::strtod(report.c_str() + cpu + std::strlen("\"cpu_time\": "), nullptr);
  const std::string name = report.substr(unit + std::strlen("\"time_unit\": \""), 2);
  const double scale = name == "ns" ? 1e-9 : name == "us" ? 1e-6 : name == "ms" ? 1e-3 : 1.0;
  *seconds = value * scale;
  return value > 0;
}

void BM_SceneFrameEngineOnly(benchmark::State& state) {
  for (auto _ : state) {
    double seconds = 0;
    if (!EngineOnlyFrame(&seconds)) {
      state.SkipWithError("bench_scene_frame's engine-only frame did not run or report");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_SceneFrameEngineOnly)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

}  // namespace

// Whether the arguments only ask what the benchmarks are.
bool OnlyAsks(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strncmp(argv[i], "--benchmark_list_tests", 22) || !std::strcmp(argv[i], "--help")) return true;
  return false;
}

int main(int argc, char** argv) {
  // The program comes up first: an archive it cannot use fails the run at
  // once with the program's reason (its message would stand in place of
  // every screen the start waits for).
  if (!OnlyAsks(argc, argv) && !ReachMainMenu().empty() && !ArchiveProblem().empty()) {
    std::fprintf(stderr, "bench_game_frame: %s\n", ReachMainMenu().c_str());
    g_Service.Stop();
    g_Chat.Stop();
    ForgetThePlayer();
    return 1;
  }
  const std::string ours = "BM_MainMenuFrame/iterations:" + std::to_string(kTimedFrames) + "/manual_time";
  // The machine's load changes over a run: both sides are timed in turns
  // and the medians compared.
  const int status = benchratio::Main(
      argc, argv,
      {{ours.c_str(), "BM_SceneFrameEngineOnly/iterations:1/manual_time",
        "main-menu frame (main thread CPU) beside the engine-only scene frame",
        "CPU time of the main thread per frame, over the engine-only frame's CPU time in its own process"}},
      {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
       "--benchmark_report_aggregates_only=true"});
  g_Service.Stop();
  g_Chat.Stop();
  ForgetThePlayer();
  return status;
}
