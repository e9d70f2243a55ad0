// The connect screen's login against the local web service (started here
// on a free port): from the worker's start to the main thread taking its
// result over (the moment g_ConnectDone is set), for a player whose row
// exists and for one without a nickname. Chat steps are left out.
// Counters: commands per login.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/window/glfw_thread_list.h"
#include "bench/bench_service.h"
#include "menus/connect/connect_login.h"
#include "menus/connect/menu_request.h"
#include "net/web_request.h"
#include "platform/posix/host_child_process.h"

namespace {
std::atomic<long> g_Commands{0};
int Counting(const char* host, const char* command, char* reply, int port, size_t size) {
  ++g_Commands;
  return doDivivivizSendRequest(host, command, reply, port, size);
}

void Login(benchmark::State& state, const char* nickname) {
  int port = 0;
  int child = benchStartService(&port);
  if (!child) {
    state.SkipWithError("the local web service did not start");
    return;
  }
  glfw_StartThreadsAndTimer();  // the login worker is a window-layer thread
  menus_SetServicePorts(port, port + 10);
  menus_SetSender(&Counting);
  MenuLoginInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LINbench:00:00:00:00:01");
  std::snprintf(in.nickname, sizeof in.nickname, "%s", nickname);
  std::snprintf(in.adapterAddress, sizeof in.adapterAddress, "02:00:00:00:00:01");
  menus_LocalDate(std::time(nullptr), in.localDate);
  g_Commands = 0;
  MenuLoginResult result{};
  for (auto _ : state) {
    menus_ConnectStart(in);
    while (!menus_ConnectTakeOver(&result)) std::this_thread::yield();
    benchmark::DoNotOptimize(result.code);
  }
  state.counters["commands"] =
      benchmark::Counter(static_cast<double>(g_Commands.load()) / static_cast<double>(state.iterations()));
  menus_SetSender(nullptr);
  menus_SetServicePorts(0, 0);
  host_ChildStop(child, 3000);
}

void BM_LoginKnownPlayer(benchmark::State& state) { Login(state, "ZOE___________"); }
void BM_LoginWithoutNickname(benchmark::State& state) { Login(state, "______________"); }
}  // namespace

BENCHMARK(BM_LoginKnownPlayer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoginWithoutNickname)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
