// The service's tables in one SQLite database, and the answer to each request.
//
// Requests take turns on one lock. "ALTER TABLE t ORDER BY c" rewrites a
// whole table, so it never holds that lock for long: it builds the sorted
// copy in slices of a few milliseconds, while the writes to the table meanwhile
// also go to the copy, and swaps the copy in at the end (service_reorder.cpp).
// Reorders run one at a time on a thread of the store's own
// (service_reorder_queue.cpp): a caller hands one over and is answered
// later, so a burst of reorders never holds the threads that answer the rest.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "service_command.h"
#include "service_file_claim.h"

struct sqlite3;

class ServiceStore {
 public:
  enum { MaxReply = 8190 };  // characters; the terminating zero makes 8,191 bytes

  ServiceStore();
  ~ServiceStore();

  // Opens (and creates when needed) the database; ":memory:" keeps it in
  // memory. A file another running service has open is refused ("served
  // already by process N"): one service to a file (see ServiceFileClaim).
  // The serving process is also written in the configuration table
  // ("service_process"), for whoever reads it; a row left there by a
  // service that was killed is only overwritten.
  bool Open(const char* path, std::string* error);
  // Ends the reorder thread (reorders still waiting are answered
  // "error: the service is closing"), then closes the database and gives
  // the file up.
  void Close();

  // The reply text for one command: a value, "ok", "-1", "pong", "timeout"
  // when the database stays locked by another program for 2 s, or
  // "error: ..." (a missing row among them). Callers may be on any thread;
  // they take turns, and none waits on a reorder for more than a slice.
  // A reorder answers once the table stands in the new order; reorders of
  // the same table, column and direction waiting when a run begins are all
  // answered by that run. Answer waits for a reorder's reply.
  std::string Answer(const std::string& command);

  // The same reply, handed to done: at once on the caller's thread for any
  // command but a reorder; a reorder's later, from the reorder thread, and
  // the caller goes on at once. done must not call back into the store.
  typedef std::function<void(const std::string& reply)> ReplyFn;
  void AnswerLater(const std::string& command, ReplyFn done);

  // The reorders waiting for a run (not the one running).
  size_t ReordersWaiting();

  // Tests only: called on the reorder thread before each run, with the
  // number of reorders that run answers.
  void SetBeforeReorderRun(std::function<void(size_t answered)> hook);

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
  // Hands a parsed reorder to the reorder thread (service_reorder_queue.cpp).
  void QueueReorder(const ServiceRequest& request, ReplyFn done);
  void ReorderThread();
  void StopReorders();
  std::string RebuildSorted(const ServiceRequest& request);  // service_reorder.cpp
  bool Exec(const char* sql, std::string* error);
  void EnsureToday();
  bool WriteServingProcess(std::string* error);

  sqlite3* m_Db;
  ServiceFileClaim m_Claim;
  bool m_Claimed = false;  // the file's serving-process row is this process's
  std::mutex m_Lock;
  std::atomic<int> m_Waiting{0};  // requests waiting for m_Lock
  std::atomic<uint64_t> m_Turns{0};  // requests that have had m_Lock
  std::string m_TodayKey;  // the date row made last, "DD-MM-YYYY"
  Rebuild m_Rebuild;

  // The reorders waiting for their run, oldest first, and the thread that
  // runs them one at a time (started by the first reorder).
  struct PendingReorder {
    ServiceRequest request;
    ReplyFn done;
  };
  std::mutex m_ReorderQueueLock;  // guards the four below
  std::condition_variable m_ReorderQueued;
  std::deque<PendingReorder> m_Reorders;
  bool m_ReordersStopping = false;
  std::function<void(size_t)> m_BeforeReorderRun;
  std::thread m_ReorderThread;
};

// Today's date as the service gives it ("YYYY-MM-DD") and as the game keys
// its daily row ("DD-MM-YYYY").
std::string Service_TodayIso();
std::string Service_TodayKey();
