// 200 clients at once, 50 requests each, against the local web service: no
// reply lost and none mixed up with another client's.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "web_service_fixture.h"

namespace {
TEST_F(WebServiceTest, TwoHundredClientsOfFiftyRequests) {
  const int kClients = 200, kRequests = 50;
  std::atomic<int> lost{0}, mixed{0}, done{0};
  auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      const std::string id = F("LOAD%03d", c);
      const std::string where = F("where id='%s'", id.c_str());
      std::vector<char> reply(WEB_REPLY_SIZE);
      auto ask = [&](const std::string& command) {
        int r = doDivivivizSendRequest("127.0.0.1", command.c_str(), reply.data(), service.Port());
        if (r == WEB_OK) ++done;
        else ++lost;
        return r == WEB_OK;
      };
      ask(F("doDivivivizSqlQuery(INSERT INTO players3 VALUES('%s','%s','1','1','1','1','0','0','0','%s','0.0.0.0',"
            "'01-01-1970','0','0','%s','0','0','0'))",
            id.c_str(), id.c_str(), "12-12-2026", "m"));
      // Each client writes values only it uses and reads them back.
      for (int i = 1; i < kRequests; ++i) {
        const std::string value = F("%d", c * 1000 + i);
        if (i % 2) {
          ask(F("doDivivivizSqlQuery(UPDATE players3 SET score = '%s' %s)", value.c_str(), where.c_str()));
        } else if (ask(F("doDivivivizGetEntrySQL(players3,score,%s)", where.c_str()))) {
          if (std::string(reply.data()) != F("%d", c * 1000 + i - 1)) ++mixed;
        }
      }
    });
  }
  for (std::thread& t : clients) t.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(lost.load(), 0);
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_EQ(done.load(), kClients * kRequests);
  std::printf("load: %d requests in %.2f s, %.0f requests per second\n", done.load(), seconds, done.load() / seconds);
}
}  // namespace

// Clients that connect and then say nothing, or half a command, must not
// hold the service: with 200 of them open, 200 active clients are each
// answered well before the service's read time-out, which a request held
// behind one of them would wait out, and the idle ones are still answered
// once they finish their command.
const double kHeldBehindIdleMs = 5000.0;

TEST_F(WebServiceTest, IdleConnectionsDoNotStallActiveClients) {
  const int kIdle = 200, kClients = 200, kRequests = 10;
  std::vector<host_Socket> idle;
  for (int i = 0; i < kIdle; ++i) {
    host_Socket s = host_SocketCreateTcp4();
    ASSERT_NE(s, host_NoSocket);
    ASSERT_EQ(host_SocketConnect4(s, netpeers::kLoopback, service.Port()), 0) << "idle connection " << i;
    if (i % 2) netpeers::ScriptedServer::SendAll(s, "pi");  // half a command, its end never sent yet
    idle.push_back(s);
  }
  std::atomic<int> lost{0};
  std::vector<std::vector<double>> latencies(kClients);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      std::vector<char> reply(WEB_REPLY_SIZE);
      for (int i = 0; i < kRequests; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int r = doDivivivizSendRequest("127.0.0.1", "ping", reply.data(), service.Port());
        latencies[c].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                                   .count());
        if (r != WEB_OK || std::string(reply.data()) != "pong") ++lost;
      }
    });
  }
  for (std::thread& t : clients) t.join();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), static_cast<size_t>(kClients * kRequests));
  EXPECT_EQ(lost.load(), 0);
  // A request held behind an idle connection waits out the service's read
  // time-out (10 s) at least; half of that tells the two apart with room
  // for a busy machine.
  EXPECT_LT(all.back(), kHeldBehindIdleMs) << "slowest request, ms";
  std::printf("with %d idle connections, %zu requests: median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms\n",
              kIdle, all.size(), all[all.size() / 2], all[all.size() * 99 / 100], all.back());

  // The idle connections were kept, not dropped: each finishes its command now.
  int answered = 0;
  for (size_t i = 0; i < idle.size(); ++i) {
    netpeers::ScriptedServer::SendAll(idle[i], i % 2 ? std::string("ng", 3) : std::string("ping", 5));
    if (netpeers::ScriptedServer::ReadCommand(idle[i]) == std::string("pong", 5)) ++answered;
    host_SocketClose(idle[i]);
  }
  EXPECT_EQ(answered, kIdle);
}
