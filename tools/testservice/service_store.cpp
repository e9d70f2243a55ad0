/*
 * Turns text commands into SQL on one SQLite connection and hands back a text reply. Open claims a
 * shared file, creates the tables, fills in default configuration and adds today's row; Close
 * undoes the claim in the reverse order. AnswerLater parses a command, sends a reorder to its own
 * thread and runs the remaining table requests through Execute while holding m_Lock, which also
 * guards m_Rebuild. While a table is being rebuilt, a successful write is repeated on the sorted
 * copy by Mirror before the lock is given up, so the two stay in step.
 */
#include "service_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/posix/host_child_process.h"
#include "service_sql.h"

namespace {
// Joined into SQL without quotes, so it must stay a plain identifier.
const char* kConfigTable = "service_config";
// The configuration row naming the process that serves the file.
const char* kServingProcessKey = "service_process";

std::string Quoted(const char* name) { return Service_Quoted(name); }

// localtime hands out a buffer shared by the whole process, so the lock is held until strftime has
// read it. The day is the machine's local one. A failed conversion gives an empty string.
std::string Date(const char* format) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  char text[32];
  if (!t || std::strftime(text, sizeof text, format, t) == 0) return std::string();
  return text;
}

typedef ServiceStatement Statement;

// Column names come from the schema by index and values are left as parameters. Two conditions
// with firstIndex 3 give WHERE "a"=?3 AND "b"=?4. No conditions give an empty string, so the
// statement then covers the whole table.
std::string Where(const ServiceTable* table, const ServiceColumnValues& where, int firstIndex) {
  std::string sql;
  for (size_t i = 0; i < where.size(); ++i) {
    sql += i == 0 ? " WHERE " : " AND ";
    sql += Quoted(table->columns[where[i].first]) + "=?" + std::to_string(firstIndex + static_cast<int>(i));
  }
  return sql;
}

// Needs the same firstIndex that Where was given, or values land on the wrong parameters.
void BindWhere(Statement& s, const ServiceColumnValues& where, int firstIndex) {
  for (size_t i = 0; i < where.size(); ++i) s.Bind(firstIndex + static_cast<int>(i), where[i].second);
}

std::string StepError(sqlite3* db, int result) { return Service_StepError(db, result); }
}  // namespace

std::string Service_StepError(sqlite3* db, int result) {
  if (result == SQLITE_BUSY || result == SQLITE_LOCKED) return "timeout";
  return std::string("error: ") + sqlite3_errmsg(db);
}

// The name is separate from the table so that a copy with the same columns and the same unique key
// can be made under another name.
std::string Service_CreateTableSql(const ServiceTable* table, const std::string& name) {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + Service_Quoted(name.c_str()) + " (";
  for (int c = 0; c < table->columnCount; ++c)
    sql += (c ? ", " : "") + Service_Quoted(table->columns[c]) + " TEXT NOT NULL DEFAULT ''";
  if (table->key) sql += ", UNIQUE(" + Service_Quoted(table->key) + ")";
  return sql + ")";
}

std::string Service_TodayIso() { return Date("%Y-%m-%d"); }
std::string Service_TodayKey() { return Date("%d-%m-%Y"); }

ServiceStore::ServiceStore() : m_Db(nullptr) {}

ServiceStore::~ServiceStore() { Close(); }

void ServiceStore::Close() {
  // The reorder thread works on m_Db, so it has to end before the handle is closed.
  StopReorders();
  // The row goes only if this store wrote it and it still holds this process's number. The inner
  // block also finalises the statement, since sqlite3_close refuses to close a connection with a
  // live one.
  if (m_Db && m_Claimed) {
    Statement s(m_Db, std::string("DELETE FROM ") + kConfigTable + " WHERE \"key\"=?1 AND \"value\"=?2");
    s.Bind(1, kServingProcessKey);
    s.Bind(2, std::to_string(host_ProcessId()));
    s.Step();
  }
  m_Claimed = false;
  if (m_Db) sqlite3_close(m_Db);
  m_Db = nullptr;
  // Only once the database is closed may the next service open it.
  m_Claim.Release();
}

bool ServiceStore::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  // SQLite allocates the message, so it is copied before sqlite3_free, which accepts null. Callers
  // pass a null error when a failure may be ignored.
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : "database error";
  sqlite3_free(message);
  return false;
}

bool ServiceStore::Open(const char* path, std::string* error) {
  Close();
  // One service to a database file: a reorder rebuilds a table from the
  // writes it sees, so a second service writing the same file meanwhile
  // would lose its writes at the swap, and each would drop the other's
  // copy. A database in memory or a private temporary one ("") is nobody
  // else's.
  const bool shared = std::strcmp(path, ":memory:") != 0 && path[0] != 0;
  // Claimed before SQLite touches the file, so a refused service changes nothing in it.
  if (shared && !m_Claim.Take(path, error)) return false;
  // NOMUTEX leaves the connection without a lock of its own, so threads sharing m_Db must be kept
  // apart by m_Lock.
  if (sqlite3_open_v2(path, &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    *error = m_Db ? sqlite3_errmsg(m_Db) : "cannot open the database";
    // SQLite can hand out a handle even when opening fails. Close frees it and the claim, after
    // the error text has been read from it.
    Close();
    return false;
  }
  // A step waits up to 2000 ms for another program's lock before it returns SQLITE_BUSY, which
  // StepError turns into "timeout".
  sqlite3_busy_timeout(m_Db, 2000);
  Exec("PRAGMA journal_mode=WAL", nullptr);
  Exec("PRAGMA synchronous=NORMAL", nullptr);
  for (int t = 0; t < Service_TableCount(); ++t) {
    const ServiceTable* table = Service_Table(t);
    if (!Exec(Service_CreateTableSql(table, table->name).c_str(), error)) return false;
  }
  std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + kConfigTable +
                    " (\"key\" TEXT PRIMARY KEY, \"value\" TEXT NOT NULL DEFAULT '')";
  if (!Exec(sql.c_str(), error)) return false;
  int count = 0;
  const ServiceConfigEntry* config = Service_ConfigDefaults(&count);
  for (int i = 0; i < count; ++i) {
    // OR IGNORE keeps a value already stored; defaults fill in missing keys only.
    Statement s(m_Db, std::string("INSERT OR IGNORE INTO ") + kConfigTable + " VALUES(?1, ?2)");
    s.Bind(1, config[i].key);
    s.Bind(2, config[i].value);
    s.Step();
  }
  if (shared && !WriteServingProcess(error)) {
    Close();
    return false;
  }
  // What a reorder cut short left behind (the file is this service's alone).
  for (int t = 0; t < Service_TableCount(); ++t)
    for (const char* prefix : {"reorder_", "reorder_old_"})
      Exec(("DROP TABLE IF EXISTS " + Quoted((prefix + std::string(Service_Table(t)->name)).c_str())).c_str(),
           nullptr);
  // The one-row tables start with their row.
  if (!Exec("INSERT INTO stats SELECT '0','0','0' WHERE NOT EXISTS (SELECT 1 FROM stats)", error)) return false;
  if (!Exec("INSERT INTO version SELECT '531','0','' WHERE NOT EXISTS (SELECT 1 FROM version)", error))
    return false;
  // A key left from an earlier Open would make EnsureToday return early, and the newly opened
  // database would get no row for today.
  m_TodayKey.clear();
  EnsureToday();
  return true;
}

// The serving process's row, written over whatever a killed service left.
bool ServiceStore::WriteServingProcess(std::string* error) {
  Statement s(m_Db, std::string("INSERT OR REPLACE INTO ") + kConfigTable + " VALUES(?1, ?2)");
  s.Bind(1, kServingProcessKey);
  s.Bind(2, std::to_string(host_ProcessId()));
  if (s.Step() != SQLITE_DONE) {
    *error = sqlite3_errmsg(m_Db);
    return false;
  }
  m_Claimed = true;
  return true;
}

// Runs before each request that reaches Execute, so the row for a new day appears with the first
// such request after midnight. On other calls it costs one string comparison.
void ServiceStore::EnsureToday() {
  std::string key = Service_TodayKey();
  if (key == m_TodayKey) return;
  const ServiceTable* date = Service_FindTable("date");
  // The first column takes the key and the others '0': three columns give VALUES(?1, '0', '0'). An
  // existing row keeps its counts.
  std::string sql = "INSERT OR IGNORE INTO date VALUES(?1";
  for (int c = 1; c < date->columnCount; ++c) sql += ", '0'";
  sql += ")";
  Statement s(m_Db, sql);
  s.Bind(1, key);
  // Remembered only on success, so a busy database means another try at the next request.
  if (s.Step() == SQLITE_DONE) m_TodayKey = key;
}

std::string ServiceStore::Answer(const std::string& command) {
  std::mutex lock;
  std::condition_variable answered;
  bool done = false;
  std::string reply;
  // The callback may run right here or later on the reorder thread. It uses this function's locals
  // by reference, which is sound because Answer does not return before done is set. If it ran
  // already, the wait below sees done and does not sleep.
  AnswerLater(command, [&](const std::string& r) {
    std::lock_guard<std::mutex> guard(lock);
    reply = r;
    done = true;
    answered.notify_one();
  });
  std::unique_lock<std::mutex> guard(lock);
  answered.wait(guard, [&] { return done; });
  return reply;
}

void ServiceStore::AnswerLater(const std::string& command, ReplyFn done) {
  ServiceRequest request;
  std::string error;
  if (!Service_ParseCommand(command, &request, &error)) return done("error: " + error);
  if (request.op == ServiceOp::Ping) return done("pong");
  if (request.op == ServiceOp::Reorder) return QueueReorder(request, std::move(done));
  std::string reply;
  {
    // The block ends the turn before done is called, so a slow callback does not hold up other
    // requests.
    std::unique_lock<std::mutex> turn = RequestTurn();
    if (!m_Db) {
      reply = "error: no database";
    } else {
      EnsureToday();
      reply = Execute(request);
      // A reply of 8190 bytes passes and one of 8191 becomes the error.
      if (reply.size() > MaxReply) reply = "error: reply too long";
    }
  }
  done(reply);
}

// The caller holds m_Lock. Requests without a table, such as GetText, leave the quoted name
// unused.
std::string ServiceStore::Execute(const ServiceRequest& q) {
  const std::string table = Quoted(q.table ? q.table->name : "");
  switch (q.op) {
    case ServiceOp::Ping:
      return "pong";
    case ServiceOp::GetEntry: {
      Statement s(m_Db, "SELECT " + Quoted(q.table->columns[q.column]) + " FROM " + table + Where(q.table, q.where, 1) +
                            " ORDER BY rowid LIMIT 1");
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      BindWhere(s, q.where, 1);
      int r = s.Step();
      if (r == SQLITE_ROW) return s.Text(0);
      return r == SQLITE_DONE ? "error: no such row" : StepError(m_Db, r);
    }
    // Rows count from 0 in rowid order, the same order GetIndexOf counts in.
    case ServiceOp::GetFromIndex: {
      Statement s(m_Db, "SELECT " + Quoted(q.table->columns[q.column]) + " FROM " + table +
                            " ORDER BY rowid LIMIT 1 OFFSET ?1");
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      s.BindInt(1, q.row);
      int r = s.Step();
      if (r == SQLITE_ROW) return s.Text(0);
      return r == SQLITE_DONE ? "error: no such row" : StepError(m_Db, r);
    }
    // The index is the number of rows before the first match: with rowids 1, 2 and 5 and the match
    // at 5, the answer is 2. The separate search is needed because without a match the inner
    // SELECT is NULL and the count would be 0, which looks like the first row.
    case ServiceOp::GetIndexOf: {
      Statement s(m_Db, "SELECT COUNT(*) FROM " + table + " WHERE rowid < (SELECT rowid FROM " + table + " WHERE " +
                            Quoted(q.table->columns[q.column]) + "=?1 ORDER BY rowid LIMIT 1)");
      Statement found(m_Db, "SELECT 1 FROM " + table + " WHERE " + Quoted(q.table->columns[q.column]) + "=?1");
      if (!s.Ok() || !found.Ok()) return StepError(m_Db, SQLITE_ERROR);
      found.Bind(1, q.text);
      int r = found.Step();
      if (r == SQLITE_DONE) return "-1";
      if (r != SQLITE_ROW) return StepError(m_Db, r);
      s.Bind(1, q.text);
      r = s.Step();
      if (r != SQLITE_ROW) return StepError(m_Db, r);
      return std::to_string(s.Int(0));
    }
    case ServiceOp::Insert:
    case ServiceOp::Update:
    case ServiceOp::Delete: {
      std::string reply = Write(q, q.table->name, 0);
      // Mirrored only after the table itself took the write, and within the same turn, so no
      // reorder slice can come between the two.
      if (reply == "ok" && m_Rebuild.table == q.table) Mirror(q);
      return reply;
    }
    case ServiceOp::GetText: {
      // Tested first, so a configuration row with this key is never read.
      if (q.text == "Today") return Service_TodayIso();
      Statement s(m_Db, std::string("SELECT \"value\" FROM ") + kConfigTable + " WHERE \"key\"=?1");
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      s.Bind(1, q.text);
      int r = s.Step();
      if (r == SQLITE_ROW) return s.Text(0);
      return r == SQLITE_DONE ? "error: no such text" : StepError(m_Db, r);
    }
    case ServiceOp::Reorder:
      return "error: a reorder takes turns of its own";
  }
  return "error: unknown request";
}

// The request's table supplies the columns while name picks the table written to, which lets
// Mirror send the same request to the copy.
std::string ServiceStore::Write(const ServiceRequest& q, const std::string& name, int64_t rowid) {
  const std::string table = Quoted(name.c_str());
  switch (q.op) {
    case ServiceOp::Insert: {
      std::string sql = "INSERT INTO " + table;
      int first = 1;
      if (rowid > 0) {
        sql += "(rowid";
        for (int c = 0; c < q.table->columnCount; ++c) sql += "," + Quoted(q.table->columns[c]);
        sql += ")";
        // The rowid takes ?1 and moves the values up by one: three values then use ?2 to ?4
        // instead of ?1 to ?3.
        first = 2;
      }
      sql += " VALUES(";
      if (rowid > 0) sql += "?1,";
      for (size_t i = 0; i < q.values.size(); ++i) sql += (i ? ",?" : "?") + std::to_string(i + first);
      sql += ")";
      Statement s(m_Db, sql);
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      if (rowid > 0) s.BindInt(1, rowid);
      for (size_t i = 0; i < q.values.size(); ++i) s.Bind(static_cast<int>(i) + first, q.values[i]);
      int r = s.Step();
      return r == SQLITE_DONE ? "ok" : StepError(m_Db, r);
    }
    case ServiceOp::Update: {
      std::string sql = "UPDATE " + table + " SET ";
      for (size_t i = 0; i < q.assignments.size(); ++i)
        sql += (i ? ", " : "") + Quoted(q.table->columns[q.assignments[i].first]) + "=?" + std::to_string(i + 1);
      // Conditions are numbered after the assignments: with two assignments the first condition is
      // ?3.
      const int first = static_cast<int>(q.assignments.size()) + 1;
      sql += Where(q.table, q.where, first);
      Statement s(m_Db, sql);
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      for (size_t i = 0; i < q.assignments.size(); ++i) s.Bind(static_cast<int>(i + 1), q.assignments[i].second);
      BindWhere(s, q.where, first);
      int r = s.Step();
      // An update that matches no row is also "ok", as is a delete. Mirror relies on this, since a
      // row may not have reached the copy yet.
      return r == SQLITE_DONE ? "ok" : StepError(m_Db, r);
    }
    case ServiceOp::Delete: {
      Statement s(m_Db, "DELETE FROM " + table + Where(q.table, q.where, 1));
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      BindWhere(s, q.where, 1);
      int r = s.Step();
      return r == SQLITE_DONE ? "ok" : StepError(m_Db, r);
    }
    default:
      return "error: not a write";
  }
}

void ServiceStore::Mirror(const ServiceRequest& q) {
  if (m_Rebuild.failed) return;
  int64_t rowid = 0;
  if (q.op == ServiceOp::Insert) {
    // Rows written meanwhile follow the sorted ones, in the order written.
    m_Rebuild.inserted.insert(sqlite3_last_insert_rowid(m_Db));
    // The table's own rowid had to be read before the write below, because inserting into the copy
    // changes what sqlite3_last_insert_rowid returns.
    rowid = m_Rebuild.nextLater++;
  }
  // The caller still gets "ok", since the real table holds the write; only the copy is given up.
  if (Write(q, m_Rebuild.copy, rowid) != "ok") m_Rebuild.failed = true;
}

std::unique_lock<std::mutex> ServiceStore::RequestTurn() {
  // Raised before blocking on the lock, so a reorder slice can see that a request is waiting. The
  // lock is returned still held and lasts as long as the caller keeps it.
  ++m_Waiting;
  std::unique_lock<std::mutex> turn(m_Lock);
  --m_Waiting;
  ++m_Turns;
  return turn;
}
