// 200 clients at once, 50 requests each, against the local web service: no
// reply lost and none mixed up with another client's.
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
