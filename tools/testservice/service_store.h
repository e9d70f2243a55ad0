// The service's tables in one SQLite database, and the answer to each request.
//
// Requests take turns on one lock. "ALTER TABLE t ORDER BY c" rewrites a
// whole table, so it never holds that lock for long: it builds the sorted
// copy in slices of a few milliseconds, while the writes to the table meanwhile
// also go to the copy, and swaps the copy in at the end (service_reorder.cpp).
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

#include "service_command.h"

struct sqlite3;

class ServiceStore {
 public:
  enum { MaxReply = 8190 };  // characters; the terminating zero makes 8,191 bytes

  ServiceStore();
  ~ServiceStore();

  // Opens (and creates when needed) the database; ":memory:" keeps it in memory.
  bool Open(const char* path, std::string* error);
  void Close();

  // The reply text for one command: a value, "ok", "-1", "pong", "timeout"
  // when the database stays locked by another program for 2 s, or
  // "error: ..." (a missing row among them). Callers may be on any thread;
  // they take turns, and none waits on a reorder for more than a slice.
  // A reorder answers once the table stands in the new order; reorders of
  // the same table and column asked while one waits are answered by the
  // next one run.
  std::string Answer(const std::string& command);

  // The longest a reorder holds the lock while a request waits for it.
  enum { ReorderSliceMs = 2 };

 private:
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  // The table being rebuilt in a new order: writes to it are made on its
  // new copy too. Under m_Lock.
  struct Rebuild {
    const ServiceTable* table = nullptr;  // null: none under way
    std::string copy;                     // the new copy's name
    int64_t nextLater = 0;                // the copy's rowid for the next row inserted meanwhile
    std::unordered_set<int64_t> inserted; // the table's rowids inserted meanwhile (not copied again)
    bool failed = false;                  // a write to the copy failed: it is given up
  };

  // A request's turn on m_Lock; a reorder's slice waits briefly for them.
  std::unique_lock<std::mutex> RequestTurn();
  std::unique_lock<std::mutex> SliceTurn();

  std::string Execute(const ServiceRequest& request);
  // Insert, Update or Delete of request on the table called name; rowid > 0
  // gives an inserted row that rowid.
  std::string Write(const ServiceRequest& request, const std::string& name, int64_t rowid);
  // After a write to the table under rebuild: the same on its copy.
  void Mirror(const ServiceRequest& request);
  std::string Reorder(const ServiceRequest& request);      // service_reorder.cpp
  std::string RebuildSorted(const ServiceRequest& request);  // service_reorder.cpp
  bool Exec(const char* sql, std::string* error);
  void EnsureToday();

  sqlite3* m_Db;
  std::mutex m_Lock;
  std::atomic<int> m_Waiting{0};  // requests waiting for m_Lock
  std::atomic<uint64_t> m_Turns{0};  // requests that have had m_Lock
  std::string m_TodayKey;  // the date row made last, "DD-MM-YYYY"
  Rebuild m_Rebuild;

  std::mutex m_ReorderLock;  // one rebuild at a time
  std::mutex m_TicketLock;   // guards m_Tickets
  // Per table, column and direction: reorders asked, and the last asked
  // before the last finished run began (those are answered).
  std::map<std::string, std::pair<uint64_t, uint64_t>> m_Tickets;
};

// Today's date as the service gives it ("YYYY-MM-DD") and as the game keys
// its daily row ("DD-MM-YYYY").
std::string Service_TodayIso();
std::string Service_TodayKey();
