// The service's tables in one SQLite database, and the answer to each request.
#pragma once
#include <mutex>
#include <string>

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
  // they take turns.
  std::string Answer(const std::string& command);

 private:
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  std::string Execute(const ServiceRequest& request);
  bool Exec(const char* sql, std::string* error);
  void EnsureToday();

  sqlite3* m_Db;
  std::mutex m_Lock;
  std::string m_TodayKey;  // the date row made last, "DD-MM-YYYY"
};

// Today's date as the service gives it ("YYYY-MM-DD") and as the game keys
// its daily row ("DD-MM-YYYY").
std::string Service_TodayIso();
std::string Service_TodayKey();
