#include "service_store.h"

#include <sqlite3.h>

#include <ctime>

namespace {
const char* kConfigTable = "service_config";

std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

std::string Date(const char* format) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  char text[32];
  if (!t || std::strftime(text, sizeof text, format, t) == 0) return std::string();
  return text;
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : m_Stmt(nullptr) {
    m_Result = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_Stmt, nullptr);
  }
  ~Statement() { sqlite3_finalize(m_Stmt); }
  bool Ok() const { return m_Result == SQLITE_OK && m_Stmt; }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(m_Stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindInt(int index, long value) { sqlite3_bind_int64(m_Stmt, index, value); }
  int Step() { return sqlite3_step(m_Stmt); }
  std::string Text(int column) {
    const unsigned char* t = sqlite3_column_text(m_Stmt, column);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(m_Stmt, column)) : std::string();
  }
  long long Int(int column) { return sqlite3_column_int64(m_Stmt, column); }

 private:
  sqlite3_stmt* m_Stmt;
  int m_Result;
};

std::string Where(const ServiceTable* table, const ServiceColumnValues& where, int firstIndex) {
  std::string sql;
  for (size_t i = 0; i < where.size(); ++i) {
    sql += i == 0 ? " WHERE " : " AND ";
    sql += Quoted(table->columns[where[i].first]) + "=?" + std::to_string(firstIndex + static_cast<int>(i));
  }
  return sql;
}

void BindWhere(Statement& s, const ServiceColumnValues& where, int firstIndex) {
  for (size_t i = 0; i < where.size(); ++i) s.Bind(firstIndex + static_cast<int>(i), where[i].second);
}

std::string StepError(sqlite3* db, int result) {
  if (result == SQLITE_BUSY || result == SQLITE_LOCKED) return "timeout";
  return std::string("error: ") + sqlite3_errmsg(db);
}
}  // namespace

std::string Service_TodayIso() { return Date("%Y-%m-%d"); }
std::string Service_TodayKey() { return Date("%d-%m-%Y"); }

ServiceStore::ServiceStore() : m_Db(nullptr) {}

ServiceStore::~ServiceStore() { Close(); }

void ServiceStore::Close() {
  if (m_Db) sqlite3_close(m_Db);
  m_Db = nullptr;
}

bool ServiceStore::Exec(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  if (error) *error = message ? message : "database error";
  sqlite3_free(message);
  return false;
}

bool ServiceStore::Open(const char* path, std::string* error) {
  Close();
  if (sqlite3_open_v2(path, &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    *error = m_Db ? sqlite3_errmsg(m_Db) : "cannot open the database";
    Close();
    return false;
  }
  sqlite3_busy_timeout(m_Db, 2000);
  Exec("PRAGMA journal_mode=WAL", nullptr);
  Exec("PRAGMA synchronous=NORMAL", nullptr);
  for (int t = 0; t < Service_TableCount(); ++t) {
    const ServiceTable* table = Service_Table(t);
    std::string sql = "CREATE TABLE IF NOT EXISTS " + Quoted(table->name) + " (";
    for (int c = 0; c < table->columnCount; ++c)
      sql += (c ? ", " : "") + Quoted(table->columns[c]) + " TEXT NOT NULL DEFAULT ''";
    if (table->key) sql += ", UNIQUE(" + Quoted(table->key) + ")";
    sql += ")";
    if (!Exec(sql.c_str(), error)) return false;
  }
  std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + kConfigTable +
                    " (\"key\" TEXT PRIMARY KEY, \"value\" TEXT NOT NULL DEFAULT '')";
  if (!Exec(sql.c_str(), error)) return false;
  int count = 0;
  const ServiceConfigEntry* config = Service_ConfigDefaults(&count);
  for (int i = 0; i < count; ++i) {
    Statement s(m_Db, std::string("INSERT OR IGNORE INTO ") + kConfigTable + " VALUES(?1, ?2)");
    s.Bind(1, config[i].key);
    s.Bind(2, config[i].value);
    s.Step();
  }
  // The one-row tables start with their row.
  if (!Exec("INSERT INTO stats SELECT '0','0','0' WHERE NOT EXISTS (SELECT 1 FROM stats)", error)) return false;
  if (!Exec("INSERT INTO version SELECT '531','0','' WHERE NOT EXISTS (SELECT 1 FROM version)", error))
    return false;
  m_TodayKey.clear();
  EnsureToday();
  return true;
}

void ServiceStore::EnsureToday() {
  std::string key = Service_TodayKey();
  if (key == m_TodayKey) return;
  const ServiceTable* date = Service_FindTable("date");
  std::string sql = "INSERT OR IGNORE INTO date VALUES(?1";
  for (int c = 1; c < date->columnCount; ++c) sql += ", '0'";
  sql += ")";
  Statement s(m_Db, sql);
  s.Bind(1, key);
  if (s.Step() == SQLITE_DONE) m_TodayKey = key;
}

std::string ServiceStore::Answer(const std::string& command) {
  ServiceRequest request;
  std::string error;
  if (!Service_ParseCommand(command, &request, &error)) return "error: " + error;
  if (request.op == ServiceOp::Ping) return "pong";
  std::lock_guard<std::mutex> guard(m_Lock);
  if (!m_Db) return "error: no database";
  EnsureToday();
  std::string reply = Execute(request);
  if (reply.size() > MaxReply) return "error: reply too long";
  return reply;
}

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
    case ServiceOp::GetFromIndex: {
      Statement s(m_Db, "SELECT " + Quoted(q.table->columns[q.column]) + " FROM " + table +
                            " ORDER BY rowid LIMIT 1 OFFSET ?1");
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      s.BindInt(1, q.row);
      int r = s.Step();
      if (r == SQLITE_ROW) return s.Text(0);
      return r == SQLITE_DONE ? "error: no such row" : StepError(m_Db, r);
    }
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
    case ServiceOp::Insert: {
      std::string sql = "INSERT INTO " + table + " VALUES(";
      for (size_t i = 0; i < q.values.size(); ++i) sql += (i ? ",?" : "?") + std::to_string(i + 1);
      sql += ")";
      Statement s(m_Db, sql);
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      for (size_t i = 0; i < q.values.size(); ++i) s.Bind(static_cast<int>(i + 1), q.values[i]);
      int r = s.Step();
      return r == SQLITE_DONE ? "ok" : StepError(m_Db, r);
    }
    case ServiceOp::Update: {
      std::string sql = "UPDATE " + table + " SET ";
      for (size_t i = 0; i < q.assignments.size(); ++i)
        sql += (i ? ", " : "") + Quoted(q.table->columns[q.assignments[i].first]) + "=?" + std::to_string(i + 1);
      const int first = static_cast<int>(q.assignments.size()) + 1;
      sql += Where(q.table, q.where, first);
      Statement s(m_Db, sql);
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      for (size_t i = 0; i < q.assignments.size(); ++i) s.Bind(static_cast<int>(i + 1), q.assignments[i].second);
      BindWhere(s, q.where, first);
      int r = s.Step();
      return r == SQLITE_DONE ? "ok" : StepError(m_Db, r);
    }
    case ServiceOp::Delete: {
      Statement s(m_Db, "DELETE FROM " + table + Where(q.table, q.where, 1));
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      BindWhere(s, q.where, 1);
      int r = s.Step();
      return r == SQLITE_DONE ? "ok" : StepError(m_Db, r);
    }
    case ServiceOp::GetText: {
      if (q.text == "Today") return Service_TodayIso();
      Statement s(m_Db, std::string("SELECT \"value\" FROM ") + kConfigTable + " WHERE \"key\"=?1");
      if (!s.Ok()) return StepError(m_Db, SQLITE_ERROR);
      s.Bind(1, q.text);
      int r = s.Step();
      if (r == SQLITE_ROW) return s.Text(0);
      return r == SQLITE_DONE ? "error: no such text" : StepError(m_Db, r);
    }
    case ServiceOp::Reorder: {
      // Rows are kept in insertion order; rewriting them sorted makes a row's
      // position its rank.
      const std::string column = Quoted(q.table->columns[q.column]);
      std::string error;
      std::string order = "CAST(" + column + " AS REAL)" + (q.descending ? " DESC" : " ASC") + ", rowid";
      if (!Exec("BEGIN IMMEDIATE", &error)) return "timeout";
      bool ok = Exec("DROP TABLE IF EXISTS temp.reorder", &error) &&
                Exec(("CREATE TEMP TABLE reorder AS SELECT * FROM " + table + " ORDER BY " + order).c_str(), &error) &&
                Exec(("DELETE FROM " + table).c_str(), &error) &&
                Exec(("INSERT INTO " + table + " SELECT * FROM temp.reorder ORDER BY rowid").c_str(), &error) &&
                Exec("DROP TABLE temp.reorder", &error);
      if (!ok) {
        Exec("ROLLBACK", nullptr);
        return "error: " + error;
      }
      return Exec("COMMIT", &error) ? "ok" : "error: " + error;
    }
  }
  return "error: unknown request";
}
