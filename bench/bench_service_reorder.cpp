// The local web service under load while the game's end-of-game statement
// "ALTER TABLE players3 ORDER BY score DESC" arrives every second over
// 300,000 players, beside the same load without it: 200 active clients (each
// one request after another, a connection per request: a player's row read,
// a player's row written, a configuration text) and 200 idle connections
// that never send. Figures: requests answered per second, and the 50th, 99th
// percentile and slowest latency of the active clients' requests, the
// reorders answered and their slowest; the same load with twenty reorders
// sent together (twenty games ending at once); and one reorder with nothing
// else to answer. The service runs in this process on a loopback port over a
// database in memory; each load case runs 10 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "net/web_request.h"
#include "platform/posix/host_socket.h"
#include "service_server.h"
#include "service_store.h"

namespace {
using Clock = std::chrono::steady_clock;

// The smoke run only shows that every case runs to its end.
const int kPlayers = bench_SmokeSize(300000, 2000);
const int kActive = 200;
const int kIdle = 200;
const double kLoadSeconds = bench_SmokeSize(10, 2);
const char kReorder[] = "doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)";
// The load cases: no reorder, one a second, twenty games ending at once.
enum { kNoReorder = 0, kEverySecond = 1, kBurst = 2 };
const int kBurstSize = 20;
const double kReplySeconds = 300;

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
                    i, i, 1 + i % 4, static_cast<int>((int64_t(i) * 7919) % kPlayers));
      if (store.Answer(command) != "ok") return;
    }
    if (!server.Listen("127.0.0.1", 0, &error)) return;
    thread = std::thread([this] { server.Run(16); });
    up = true;
  }
  ~Service() {
    server.Stop();
    if (thread.joinable()) thread.join();
  }
};

Service& TheService() {
  // A reorder of 300,000 rows may outlast the client's usual 10 s on a
  // loaded machine: its time is measured, not given up on.
  doDivivivizSetRequestTimeout(kReplySeconds);
  static Service service;
  return service;
}

// Connections that connect and then say nothing; one the service has let go
// is connected again.
void HoldIdle(int port, const std::atomic<bool>& stop) {
  std::vector<host_Socket> idle(kIdle, host_NoSocket);
  while (!stop) {
    for (host_Socket& s : idle) {
      if (s != host_NoSocket) {
        char byte;
        long n = host_SocketRecv(s, &byte, 1);
        if (n == 0 || (n < 0 && host_SocketLastError() != 10035)) {
          host_SocketClose(s);
          s = host_NoSocket;
        }
      }
      if (s == host_NoSocket) {
        s = host_SocketCreateTcp4();
        if (host_SocketConnect4(s, 0x7F000001, port) != 0) {
          host_SocketClose(s);
          s = host_NoSocket;
        } else {
          host_SocketSetBlocking(s, false);
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (host_Socket s : idle)
    if (s != host_NoSocket) host_SocketClose(s);
}

double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

void BM_ServiceUnderLoad(benchmark::State& state) {
  Service& service = TheService();
  if (!service.up) {
    state.SkipWithError("the local web service did not start");
    return;
  }
  const int reorders = static_cast<int>(state.range(0));
  const int port = service.server.Port();
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::vector<std::vector<double>> latencies(kActive);
    std::atomic<long> failed{0};
    std::thread idle([&] { HoldIdle(port, stop); });
    std::vector<std::thread> active;
    for (int c = 0; c < kActive; ++c) {
      active.emplace_back([&, c] {
        char reply[WEB_REPLY_SIZE];
        char command[256];
        for (unsigned k = static_cast<unsigned>(c) * 7919u; !stop; ++k) {
          const int player = static_cast<int>(k % kPlayers);
          if (k % 4 < 2)
            std::snprintf(command, sizeof command, "doDivivivizGetEntrySQL(players3,score,where id='LIN%06d')",
                          player);
          else if (k % 4 == 2)
            std::snprintf(command, sizeof command,
                          "doDivivivizUpdateSingleEntrySQL(players3,curTime='%u',id='LIN%06d')", k, player);
          else
            std::snprintf(command, sizeof command, "doDivivivizGetTextFromSQL(regies)");
          const Clock::time_point start = Clock::now();
          if (doDivivivizSendRequest("127.0.0.1", command, reply, port) != WEB_OK) ++failed;
          latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
      });
    }
    // Reorders, each on a thread of its own (they overlap, as they do when
    // several games end close together): one a second, or a burst of
    // twenty games ending at the same moment after the first second.
    std::vector<std::thread> reorderThreads;
    std::vector<double> reorderMs;
    std::mutex reorderLock;
    auto sendReorder = [&] {
      char reply[WEB_REPLY_SIZE];
      const Clock::time_point start = Clock::now();
      int result = doDivivivizSendRequest("127.0.0.1", kReorder, reply, port);
      const bool ok = result == WEB_OK && std::string(reply) == "ok";
      std::lock_guard<std::mutex> guard(reorderLock);
      reorderMs.push_back(ok ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1.0);
    };
    const Clock::time_point begin = Clock::now();
    for (int second = 1; second <= static_cast<int>(kLoadSeconds); ++second) {
      std::this_thread::sleep_until(begin + std::chrono::seconds(second));
      if (reorders == kEverySecond && second < static_cast<int>(kLoadSeconds)) reorderThreads.emplace_back(sendReorder);
      if (reorders == kBurst && second == 1)
        for (int g = 0; g < kBurstSize; ++g) reorderThreads.emplace_back(sendReorder);
    }
    stop = true;
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (std::thread& t : active) t.join();
    idle.join();
    for (std::thread& t : reorderThreads) t.join();
    std::vector<double> all;
    for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
    state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_ms"] = Percentile(all, 0.50);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
    state.counters["failed"] = static_cast<double>(failed.load());
    double slowestReorder = 0;
    int reordered = 0;
    for (double ms : reorderMs)
      if (ms >= 0) {
        ++reordered;
        slowestReorder = std::max(slowestReorder, ms);
      }
    state.counters["reorders_ok"] = reordered;
    state.counters["reorders_failed"] = static_cast<double>(reorderMs.size()) - reordered;
    state.counters["reorder_max_ms"] = slowestReorder;
  }
}
BENCHMARK(BM_ServiceUnderLoad)
    ->ArgName("reorders")  // 0 none, 1 one a second, 2 twenty at once
    ->Arg(kNoReorder)
    ->Arg(kEverySecond)
    ->Arg(kBurst)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One reorder of the 300,000 players with nothing else to answer: the time
// the statement's sender waits for its reply.
void BM_ReorderAlone(benchmark::State& state) {
  Service& service = TheService();
  if (!service.up) {
    state.SkipWithError("the local web service did not start");
    return;
  }
  char reply[WEB_REPLY_SIZE];
  int failed = 0;
  for (auto _ : state)
    if (doDivivivizSendRequest("127.0.0.1", kReorder, reply, service.server.Port()) != WEB_OK) ++failed;
  state.counters["failed"] = failed;
}
BENCHMARK(BM_ReorderAlone)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
