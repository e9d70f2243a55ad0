// The rankings fetch (score, level, the player's index, the first three
// rows and both neighbours: 17 requests) against the local web service
// holding 100,000 players in ranking order ("ALTER TABLE players3 ORDER BY
// score DESC"), for a player at the top, in the middle and at the end. The
// service runs in this process on a loopback port over a database in
// memory, filled through the store directly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "menus/connect/menu_request.h"
#include "menus/rankings/rank_fetch.h"
#include "net/web_request.h"
#include "service_server.h"
#include "service_store.h"

namespace {

const int kPlayers = 100000;

struct Service {
  ServiceStore store;
  ServiceServer server{&store};
  std::thread thread;
  bool up = false;

  Service() {
    std::string error;
    if (!store.Open(":memory:", &error)) return;
    for (int i = 0; i < kPlayers; ++i) {
      char command[512];
      std::snprintf(command, sizeof command,
                    "doDivivivizSqlQuery(INSERT INTO players3 VALUES('LIN%06d','Joueur%06d','1','%d','1','1','%d',"
                    "'0','0','12-12-2026','0.0.0.0','01-01-1970','0','0','m','0','1','1'))",
                    i, i, 1 + i % 4, 3 * i + 1);
      if (store.Answer(command) != "ok") return;
    }
    if (store.Answer("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)") != "ok") return;
    if (!server.Listen("127.0.0.1", 0, &error)) return;
    thread = std::thread([this] { server.Run(8); });
    up = true;
  }
  ~Service() {
    if (thread.joinable()) {
      server.Stop();
      thread.join();
    }
  }
};

Service& TheService() {
  static Service service;
  return service;
}

// Player i ranks kPlayers - 1 - i.
void BM_RankingsFetch(benchmark::State& state) {
  Service& service = TheService();
  if (!service.up) {
    state.SkipWithError("the local web service did not start");
    return;
  }
  menus_SetServicePorts(service.server.Port(), service.server.Port() + 1);
  MenuRankInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LIN%06d", static_cast<int>(state.range(0)));
  in.netEnabled = true;
  int wrong = 0;
  for (auto _ : state) {
    MenuRankFigures figures{};
    menus_LoadRankings(in, &figures);
    if (figures.rankPosition != kPlayers - 1 - state.range(0)) ++wrong;
    benchmark::DoNotOptimize(figures);
  }
  state.counters["wrong"] = wrong;
  state.SetItemsProcessed(state.iterations());
  menus_SetServicePorts(0, 0);
}
BENCHMARK(BM_RankingsFetch)->Arg(kPlayers - 1)->Arg(kPlayers / 2)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
