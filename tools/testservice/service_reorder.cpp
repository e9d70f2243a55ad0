// "ALTER TABLE t ORDER BY c [ASC|DESC]": the table is rewritten in that
// order (a row's position becomes its rank); rows written later keep their
// places until the next reorder. The rewrite never holds the store's lock
// for more than a slice:
//   1. an empty copy is made; from now on every write to the table is made
//      on the copy too (rows inserted meanwhile get rowids after every
//      sorted row, in the order written);
//   2. the rows' rowids and sort values are read, a slice at a time (a
//      slice ends once it has run 2 ms and a request waits; with nobody
//      waiting it goes on up to 50 ms);
//   3. they are sorted with no lock held;
//   4. the rows are copied in that order, a slice at a time, with their
//      values as they stand when copied;
//   5. the copy takes the table's name (two renames) and the old table is
//      emptied a slice at a time, then dropped.
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <thread>
#include <utility>
#include <vector>

#include "service_sql.h"
#include "service_store.h"

namespace {
using Clock = std::chrono::steady_clock;

// The copy's first rowid for rows inserted while it is built: past any
// sorted row.
const int64_t kLaterRowids = int64_t(1) << 40;
// How long a slice waits for the requests already waiting to go first.
const int kGiveWayMs = 2;
// Rows handled between looks at the clock, and rows deleted per statement.
const int kRowsPerLook = 64;
const int kRowsPerDelete = 512;

// With nobody waiting a slice goes on, up to this long.
const int kQuietSliceMs = 50;

// A slice ends after ReorderSliceMs once a request waits for its turn.
bool SliceOver(Clock::time_point start, const std::atomic<int>& waiting) {
  const Clock::duration spent = Clock::now() - start;
  return spent >= std::chrono::milliseconds(kQuietSliceMs) ||
         (spent >= std::chrono::milliseconds(ServiceStore::ReorderSliceMs) && waiting.load() > 0);
}

std::string ExecReply(sqlite3* db, const std::string& sql) {
  int r = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  return r == SQLITE_OK ? "ok" : Service_StepError(db, sqlite3_errcode(db));
}
}  // namespace

std::unique_lock<std::mutex> ServiceStore::SliceTurn() {
  // Requests first: a reorder may wait, a player's request should not. The
  // ones waiting now go ahead (those coming later wait for the next slice
  // boundary), up to kGiveWayMs.
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kGiveWayMs);
  const int waiting = m_Waiting.load();
  const uint64_t served = m_Turns.load() + static_cast<uint64_t>(waiting);
  while (m_Waiting.load() > 0 && m_Turns.load() < served && Clock::now() < until) std::this_thread::yield();
  return std::unique_lock<std::mutex>(m_Lock);
}

std::string ServiceStore::RebuildSorted(const ServiceRequest& q) {
  const std::string tableName = q.table->name;
  const std::string table = Service_Quoted(tableName.c_str());
  const std::string copyName = "reorder_" + tableName;
  const std::string copy = Service_Quoted(copyName.c_str());
  const std::string old = Service_Quoted(("reorder_old_" + tableName).c_str());
  std::string columns;
  for (int c = 0; c < q.table->columnCount; ++c) columns += (c ? "," : "") + Service_Quoted(q.table->columns[c]);

  // 1. The empty copy, and the writes mirrored from now on.
  {
    std::unique_lock<std::mutex> turn = SliceTurn();
    if (!m_Db) return "error: no database";
    std::string reply = ExecReply(m_Db, "DROP TABLE IF EXISTS " + copy);
    if (reply == "ok") reply = ExecReply(m_Db, Service_CreateTableSql(q.table, copyName));
    if (reply != "ok") return reply;
    m_Rebuild = Rebuild();
    m_Rebuild.table = q.table;
    m_Rebuild.copy = copyName;
    m_Rebuild.nextLater = kLaterRowids;
  }
  // Given up on any failure from here: the copy goes, the table stays.
  auto giveUp = [&](const std::string& reply) {
    std::unique_lock<std::mutex> turn = SliceTurn();
    m_Rebuild = Rebuild();
    if (m_Db) sqlite3_exec(m_Db, ("DROP TABLE IF EXISTS " + copy).c_str(), nullptr, nullptr, nullptr);
    return reply;
  };

  // 2. Rowids and sort values, in rowid order.
  std::vector<std::pair<double, int64_t>> rows;
  const std::string readSql = "SELECT rowid, CAST(" + Service_Quoted(q.table->columns[q.column]) + " AS REAL) FROM " +
                              table + " WHERE rowid > ?1 ORDER BY rowid";
  for (int64_t last = LLONG_MIN;;) {
    std::unique_lock<std::mutex> turn = SliceTurn();
    const Clock::time_point start = Clock::now();
    ServiceStatement s(m_Db, readSql);
    if (!s.Ok()) {
      turn.unlock();
      return giveUp(Service_StepError(m_Db, SQLITE_ERROR));
    }
    s.BindInt(1, last);
    int r = SQLITE_ROW;
    for (int n = 1;; ++n) {
      r = s.Step();
      if (r != SQLITE_ROW) break;
      last = s.Int(0);
      if (!m_Rebuild.inserted.count(last)) rows.emplace_back(s.Real(1), last);
      if (n % kRowsPerLook == 0 && SliceOver(start, m_Waiting)) break;
    }
    if (r == SQLITE_DONE) break;
    if (r != SQLITE_ROW) {
      std::string reply = Service_StepError(m_Db, r);
      turn.unlock();
      return giveUp(reply);
    }
  }

  // 3. The order: by value, equal values in rowid order (the stable sort
  // keeps the order read).
  if (q.descending)
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  else
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // 4. The rows copied in that order, each as it stands now; one gone
  // meanwhile is left out.
  const std::string copySql =
      "INSERT INTO " + copy + "(rowid," + columns + ") SELECT ?1," + columns + " FROM " + table + " WHERE rowid=?2";
  for (size_t next = 0; next < rows.size();) {
    std::unique_lock<std::mutex> turn = SliceTurn();
    const Clock::time_point start = Clock::now();
    if (m_Rebuild.failed) {
      turn.unlock();
      return giveUp("error: a write during the reorder failed on its copy");
    }
    std::string reply = ExecReply(m_Db, "BEGIN IMMEDIATE");
    ServiceStatement s(m_Db, copySql);
    if (reply == "ok" && !s.Ok()) reply = Service_StepError(m_Db, SQLITE_ERROR);
    for (int n = 1; reply == "ok" && next < rows.size(); ++n, ++next) {
      const int64_t rowid = rows[next].second;
      if (m_Rebuild.inserted.count(rowid)) continue;
      s.Reset();
      s.BindInt(1, static_cast<int64_t>(next) + 1);
      s.BindInt(2, rowid);
      int r = s.Step();
      if (r != SQLITE_DONE) reply = Service_StepError(m_Db, r);
      if (n % kRowsPerLook == 0 && SliceOver(start, m_Waiting)) {
        ++next;
        break;
      }
    }
    if (reply == "ok") reply = ExecReply(m_Db, "COMMIT");
    if (reply != "ok") {
      sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
      turn.unlock();
      return giveUp(reply);
    }
  }

  // 5. The swap, then the old rows cleared away a slice at a time.
  {
    std::unique_lock<std::mutex> turn = SliceTurn();
    if (m_Rebuild.failed) {
      turn.unlock();
      return giveUp("error: a write during the reorder failed on its copy");
    }
    std::string reply = ExecReply(m_Db, "BEGIN IMMEDIATE");
    if (reply == "ok") reply = ExecReply(m_Db, "DROP TABLE IF EXISTS " + old);
    if (reply == "ok") reply = ExecReply(m_Db, "ALTER TABLE " + table + " RENAME TO " + old);
    if (reply == "ok") reply = ExecReply(m_Db, "ALTER TABLE " + copy + " RENAME TO " + table);
    if (reply == "ok") reply = ExecReply(m_Db, "COMMIT");
    if (reply != "ok") {
      sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
      turn.unlock();
      return giveUp(reply);
    }
    m_Rebuild = Rebuild();
  }
  const std::string clearSql =
      "DELETE FROM " + old + " WHERE rowid IN (SELECT rowid FROM " + old + " LIMIT " + std::to_string(kRowsPerDelete) + ")";
  for (bool empty = false; !empty;) {
    std::unique_lock<std::mutex> turn = SliceTurn();
    const Clock::time_point start = Clock::now();
    while (!empty && !SliceOver(start, m_Waiting)) {
      if (sqlite3_exec(m_Db, clearSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return "ok";  // dropped at the next open
      empty = sqlite3_changes(m_Db) == 0;
    }
  }
  std::unique_lock<std::mutex> turn = SliceTurn();
  sqlite3_exec(m_Db, ("DROP TABLE IF EXISTS " + old).c_str(), nullptr, nullptr, nullptr);
  return "ok";
}
