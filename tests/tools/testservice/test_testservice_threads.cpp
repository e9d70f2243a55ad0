// The service's store answered from many threads at once, as its workers do:
// every reply belongs to the thread that asked.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "service_store.h"

namespace {
TEST(ServiceStoreThreads, ConcurrentAnswersStayApart) {
  ServiceStore store;
  std::string error;
  ASSERT_TRUE(store.Open(":memory:", &error)) << error;
  const int kThreads = 16, kRounds = 100;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const std::string id = "T" + std::to_string(t);
      if (store.Answer("doDivivivizSqlQuery(INSERT INTO players3 VALUES('" + id + "','n','1','1','1','1','0','0','0',"
                       "'d','ip','ld','0','0','m','0','0','0'))") != "ok")
        ++wrong;
      for (int i = 0; i < kRounds; ++i) {
        const std::string value = std::to_string(t * 100000 + i);
        if (store.Answer("doDivivivizSqlQuery(UPDATE players3 SET score = '" + value + "' where id='" + id + "')") !=
            "ok")
          ++wrong;
        if (store.Answer("doDivivivizGetEntrySQL(players3,score,where id='" + id + "')") != value) ++wrong;
        if (i % 25 == 0 && store.Answer("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)") != "ok")
          ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(store.Answer("doDivivivizGetEntryFromIndexSQL(players3,0,0)"), "T15");
}
}  // namespace
