// The service's store answered from many threads at once, as its workers do:
// every reply belongs to the thread that asked; a reorder lets the others in
// while it works and keeps what they wrote meanwhile.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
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

std::string PlayerRow(const std::string& id, const std::string& name, int score) {
  return "doDivivivizSqlQuery(INSERT INTO players3 VALUES('" + id + "','" + name + "','1','1','1','1','" +
         std::to_string(score) + "','0','0','d','ip','ld','0','0','m','0','0','0'))";
}

struct Row {
  std::string id, name;
  double score;
  int64_t rowid;
};
// Rows inserted while a reorder builds its copy are stored from this rowid on.
const int64_t kLaterRowids = int64_t(1) << 40;

// The table in stored order, read by a connection of the test's own.
std::vector<Row> StoredRows(const std::string& path) {
  std::vector<Row> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, name, CAST(score AS REAL), rowid FROM players3 ORDER BY rowid", -1, &s,
                     nullptr);
  while (s && sqlite3_step(s) == SQLITE_ROW)
    rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_double(s, 2),
                    sqlite3_column_int64(s, 3)});
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

bool Descending(const std::vector<Row>& rows, size_t end) {
  for (size_t i = 1; i < end; ++i)
    if (rows[i - 1].score < rows[i].score) return false;
  return true;
}

// A reorder of many rows while another thread inserts, renames and deletes
// players: that thread's writes come in while the reorder works; afterwards
// the table holds exactly what was written, the rows in score order except
// the ones inserted while the copy was made, which follow in the order
// written; the next reorder ranks them all.
TEST(ServiceStoreThreads, AReorderLetsOthersInAndKeepsTheirWrites) {
  std::random_device rd;
  // In memory where the system offers a folder there: the store's file is
  // rewritten twice over.
  std::error_code noShm;
  const std::filesystem::path folder =
      std::filesystem::is_directory("/dev/shm", noShm) ? "/dev/shm" : std::filesystem::temp_directory_path();
  const std::string path = (folder / ("vivar-service-reorder-" + std::to_string(rd()) + ".db")).string();
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  {
    ServiceStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path.c_str(), &error)) << error;
    const int kPlayers = 4000;
    std::map<std::string, std::string> model;  // id -> name
    {
      // The players written in one go beside the store (one row at a time
      // through it would take long).
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "p" + std::to_string(i);
        const std::string sql = "INSERT INTO players3 (id, name, score) VALUES('" + id + "','n','" +
                                std::to_string((i * 7919) % kPlayers) + "')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        model[id] = "n";
      }
      ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    std::atomic<bool> done{false};
    std::atomic<int> insertedCount{0};
    std::vector<std::string> inserted;  // in the order written
    bool allOk = true;
    std::thread writer([&] {
      std::mt19937 random(7);
      for (int k = 0; !done; ++k) {
        std::string reply;
        const std::string id = "p" + std::to_string(random() % kPlayers);
        if (k % 3 == 0) {
          const std::string fresh = "q" + std::to_string(k);
          reply = store.Answer(PlayerRow(fresh, "new", static_cast<int>(random() % kPlayers)));
          inserted.push_back(fresh);
          ++insertedCount;
          model[fresh] = "new";
        } else if (k % 7 == 1) {
          reply = store.Answer("doDivivivizDeleteSingleEntrySQL(players3,id='" + id + "')");
          model.erase(id);
        } else {
          const std::string name = "r" + std::to_string(k);
          reply = store.Answer("doDivivivizUpdateSingleEntrySQL(players3,name='" + name + "',id='" + id + "')");
          if (model.count(id)) model[id] = name;
        }
        allOk = allOk && reply == "ok";
      }
    });
    // Let the writer run first, so that some of its rows come before the reorder.
    while (insertedCount < 5) std::this_thread::yield();
    EXPECT_EQ(store.Answer("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)"), "ok");
    done = true;
    writer.join();
    EXPECT_TRUE(allOk);

    std::vector<Row> rows = StoredRows(path);
    std::map<std::string, std::string> stored;
    for (const Row& r : rows) stored[r.id] = r.name;
    EXPECT_EQ(stored.size(), rows.size()) << "a row was stored twice";
    EXPECT_TRUE(stored == model) << "what was written meanwhile went missing or stale";
    // The rows inserted while the copy was made, at the end in the order written.
    size_t tail = 0;
    while (tail < rows.size() && tail < inserted.size() &&
           rows[rows.size() - 1 - tail].id == inserted[inserted.size() - 1 - tail])
      ++tail;
    EXPECT_GT(tail, 0u);
    EXPECT_TRUE(Descending(rows, rows.size() - tail));
    // Some of them were written while the copy was built (the writes the
    // copy had to take on as well).
    size_t writtenDuring = 0;
    for (const Row& r : rows) writtenDuring += r.rowid >= kLaterRowids ? 1 : 0;
    EXPECT_GT(writtenDuring, 0u) << "no write came in while the reorder worked";
    EXPECT_LE(writtenDuring, tail);

    EXPECT_EQ(store.Answer("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)"), "ok");
    rows = StoredRows(path);
    EXPECT_EQ(rows.size(), model.size());
    EXPECT_TRUE(Descending(rows, rows.size()));
    EXPECT_EQ(store.Answer("doDivivivizGetSingleEntryIndexSQL(players3,0," + rows[10].id + ")"), "10");
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}
}  // namespace
