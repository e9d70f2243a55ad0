// One cycle of the lobby thread against the local web service (started
// here on a free port): the host's (its table read, heartbeats, seat check,
// ready flags) and a seated guest's (heartbeat, host check, seat check,
// ready flags), at a table of the host, the guest and two robots. The
// cycle's 0.4 s pause is not part of it. Counters: commands per cycle.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <string>

#include "bench/bench_service.h"
#include "game/game_state.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "net/web_request.h"
#include "platform/posix/host_child_process.h"
#include "platform/window/glfw_thread_list.h"

namespace {

std::atomic<long> g_Commands{0};
void Count(const char*) { ++g_Commands; }
double Clock() { return 1000.0; }
void NoSleep(double) {}
void NoFrameTime(double) {}

const char* const kHost = "LINUXbe:nc:h0:00:00:01";
const char* const kGuest = "LINUXbe:nc:h0:00:00:02";

// The service with the table set up; the child's id, 0 when it did not start.
int StartTable() {
  int port = 0;
  int child = benchStartService(&port);
  if (!child) return 0;
  glfw_StartThreadsAndTimer();
  doDivivivizSetRequestPorts(port, port);
  vivar_NetSetServiceHost("127.0.0.1");
  g_NetEnabled = 1;
  lobby_SetClock(Clock);
  lobby_SetSleep(NoSleep);
  lobby_SetFrameTimeSetter(NoFrameTime);
  lobby_ResetState();
  std::strcpy(g_LobbyPlayerId, kHost);
  std::strcpy(g_LobbyNickname, "Anna");
  g_LobbyHostMode = 1;
  lobby_CreateTable(1);
  lobby_FillWithRobots(kHost, 2);
  lobby_FillWithRobots(kHost, 3);
  std::strcpy(g_LobbyPlayerId, kGuest);
  std::strcpy(g_LobbyNickname, "Bruno");
  g_LobbyHostMode = 0;
  char row[LobbyRowSize];
  doDivivivizSendRequest("127.0.0.1", "doDivivivizGetEntryFromIndexSQL(lobby,0,0)", row, -1, sizeof row);
  lobby_JoinTable(row);
  lobby_StopThread();
  return child;
}

void Finish(int child) {
  lobby_SetCommandTrace(nullptr);
  g_NetEnabled = 0;
  host_ChildStop(child, 3000);
}

void RunCycles(benchmark::State& state, bool host) {
  int child = StartTable();
  if (!child) {
    state.SkipWithError("the local web service did not start (build vivar_testservice)");
    return;
  }
  if (host) {
    std::strcpy(g_LobbyPlayerId, kHost);
    std::strcpy(g_LobbyNickname, "Anna");
    g_LobbyHostMode = 1;
    g_LocalSeat = 0;
  }
  g_LobbyOwnReady = 1;
  g_LobbyLastTick = 1000.0;
  g_Commands = 0;
  lobby_SetCommandTrace(Count);
  for (auto _ : state) lobby_ThreadCycle();
  state.counters["commands"] = benchmark::Counter(static_cast<double>(g_Commands.load()) / state.iterations());
  state.counters["failed"] = g_NetFailed.load();
  Finish(child);
}

void BM_LobbyHostCycle(benchmark::State& state) { RunCycles(state, true); }
BENCHMARK(BM_LobbyHostCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LobbyGuestCycle(benchmark::State& state) { RunCycles(state, false); }
BENCHMARK(BM_LobbyGuestCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
