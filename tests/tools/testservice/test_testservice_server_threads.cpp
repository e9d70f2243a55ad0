// The service's server in-process: its watching thread, its workers and the
// clients all at once, then a stop from another thread. Run under
// ThreadSanitizer, this checks the hand-over of commands and replies.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/web_request.h"
#include "platform/posix/host_socket.h"
#include "service_server.h"
#include "service_store.h"

namespace {
TEST(ServiceServerThreads, ClientsIdlePeersAndAStopFromAnotherThread) {
  ServiceStore store;
  std::string error;
  ASSERT_TRUE(store.Open(":memory:", &error)) << error;
  ServiceServer server(&store);
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, &error)) << error;
  std::thread run([&] { server.Run(4); });

  // A few connections that never finish their command.
  std::vector<host_Socket> idle;
  for (int i = 0; i < 8; ++i) {
    host_Socket s = host_SocketCreateTcp4();
    ASSERT_EQ(host_SocketConnect4(s, 0x7F000001, server.Port()), 0);
    host_SocketSend(s, "pi", 2);
    idle.push_back(s);
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c)
    clients.emplace_back([&, c] {
      std::vector<char> reply(WEB_REPLY_SIZE);
      const std::string id = "C" + std::to_string(c);
      for (int i = 0; i < 20; ++i) {
        const std::string value = std::to_string(c * 100 + i);
        const std::string insert = "doDivivivizSqlQuery(INSERT INTO players3 VALUES('" + id + value +
                                   "','n','1','1','1','1','" + value + "','0','0','d','ip','ld','0','0','m','0','0','0'))";
        const std::string read = "doDivivivizGetEntrySQL(players3,score,where id='" + id + value + "')";
        if (doDivivivizSendRequest("127.0.0.1", insert.c_str(), reply.data(), server.Port()) != WEB_OK ||
            doDivivivizSendRequest("127.0.0.1", read.c_str(), reply.data(), server.Port()) != WEB_OK ||
            std::string(reply.data()) != value)
          ++wrong;
      }
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(wrong.load(), 0);

  // Stopped while connections are still open: Run ends and closes them.
  server.Stop();
  run.join();
  for (host_Socket s : idle) {
    char c;
    EXPECT_EQ(host_SocketWait(s, false, 2000), 1);
    EXPECT_EQ(host_SocketRecv(s, &c, 1), 0) << "closed by the service";
    host_SocketClose(s);
  }
}

std::string Player(int i, int score) {
  return "doDivivivizSqlQuery(INSERT INTO players3 VALUES('P" + std::to_string(i) + "','n','1','1','1','1','" +
         std::to_string(score) + "','0','0','d','ip','ld','0','0','m','0','0','0'))";
}

// Twenty games end at once: twenty reorders of the same table reach a server
// of sixteen workers together. While the first run is held back, every other
// request is still answered (a reorder waiting its turn takes no worker);
// at most one more run answers all that waited behind the first, none
// fails, and the table ends in the order asked for, a write made meanwhile
// included.
TEST(ServiceServerThreads, TwentyReordersAtOnceHoldNoWorker) {
  const int kPlayers = 500, kReorders = 20, kWorkers = 16;
  ServiceStore store;
  std::string error;
  ASSERT_TRUE(store.Open(":memory:", &error)) << error;
  for (int i = 0; i < kPlayers; ++i) ASSERT_EQ(store.Answer(Player(i, (i * 7919) % kPlayers)), "ok");

  std::mutex lock;
  std::condition_variable changed;
  bool released = false;
  std::vector<size_t> runs;  // how many reorders each run answered
  store.SetBeforeReorderRun([&](size_t answered) {
    std::unique_lock<std::mutex> guard(lock);
    runs.push_back(answered);
    changed.notify_all();
    changed.wait(guard, [&] { return released; });
  });
  ServiceServer server(&store);
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, &error)) << error;
  std::thread run([&] { server.Run(kWorkers); });
  const int port = server.Port();
  // The enders wait for two runs in a row: a sanitizer build on a loaded
  // machine must not make them give up.
  const double timeout = doDivivivizGetRequestTimeout();
  doDivivivizSetRequestTimeout(600);

  std::vector<std::string> replies(kReorders);
  std::vector<std::thread> enders;
  for (int r = 0; r < kReorders; ++r)
    enders.emplace_back([&, r] {
      std::vector<char> reply(WEB_REPLY_SIZE);
      const int result = doDivivivizSendRequest(
          "127.0.0.1", "doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)", reply.data(), port);
      replies[r] = result == WEB_OK ? std::string(reply.data()) : "request failed " + std::to_string(result);
    });
  // The first run is held; the others wait behind it.
  auto heldAndWaiting = [&] {
    std::lock_guard<std::mutex> guard(lock);
    return runs.size() == 1 ? runs[0] + store.ReordersWaiting() : 0;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (heldAndWaiting() < static_cast<size_t>(kReorders) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(heldAndWaiting(), static_cast<size_t>(kReorders));

  // Meanwhile the other requests: reads and a write, each answered.
  std::atomic<bool> served{false};
  std::string wrong;
  std::thread player([&] {
    std::vector<char> reply(WEB_REPLY_SIZE);
    for (int i = 0; i < 3 * kWorkers && wrong.empty(); ++i) {
      const std::string id = "P" + std::to_string(i);
      const std::string read = "doDivivivizGetEntrySQL(players3,score,where id='" + id + "')";
      if (doDivivivizSendRequest("127.0.0.1", read.c_str(), reply.data(), port) != WEB_OK ||
          std::string(reply.data()) != std::to_string((i * 7919) % kPlayers))
        wrong = "read of " + id + ": " + reply.data();
    }
    const char* write = "doDivivivizUpdateSingleEntrySQL(players3,score='99999',id='P7')";
    if (wrong.empty() && (doDivivivizSendRequest("127.0.0.1", write, reply.data(), port) != WEB_OK ||
                          std::string(reply.data()) != "ok"))
      wrong = std::string("write: ") + reply.data();
    std::lock_guard<std::mutex> guard(lock);
    served = true;
    changed.notify_all();
  });
  {
    std::unique_lock<std::mutex> guard(lock);
    const bool answered = changed.wait_for(guard, std::chrono::seconds(60), [&] { return served.load(); });
    EXPECT_TRUE(answered) << "requests went unanswered while reorders waited";
    released = true;
    changed.notify_all();
  }
  player.join();
  EXPECT_EQ(wrong, "");
  for (std::thread& t : enders) t.join();
  for (int r = 0; r < kReorders; ++r) EXPECT_EQ(replies[r], "ok") << "reorder " << r;
  // The held run took those already waiting; one more run took the rest.
  EXPECT_LE(runs.size(), 2u);
  size_t answered = 0;
  for (size_t n : runs) answered += n;
  EXPECT_EQ(answered, static_cast<size_t>(kReorders));

  // Stored by score, highest first; the write made while they waited counts.
  EXPECT_EQ(store.Answer("doDivivivizGetEntryFromIndexSQL(players3,0,0)"), "P7");
  double previous = 1e9;
  for (int k = 0; k < kPlayers; ++k) {
    const double score = std::stod(store.Answer("doDivivivizGetEntryFromIndexSQL(players3,6," + std::to_string(k) + ")"));
    ASSERT_LE(score, previous) << "row " << k;
    previous = score;
  }
  server.Stop();
  run.join();
  doDivivivizSetRequestTimeout(timeout);
}
}  // namespace
