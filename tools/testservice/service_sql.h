// Small SQLite helpers shared by the store's files: quoting, one prepared
// statement that finalises itself, and the reply for a failed step.
#pragma once
#include <sqlite3.h>

#include <string>

#include "service_schema.h"

inline std::string Service_Quoted(const char* name) { return std::string("\"") + name + "\""; }

// The statement that makes a table of the schema under a name of its own.
std::string Service_CreateTableSql(const ServiceTable* table, const std::string& name);

// "timeout" when another program holds the database, else "error: ...".
std::string Service_StepError(sqlite3* db, int result);

class ServiceStatement {
 public:
  ServiceStatement(sqlite3* db, const std::string& sql) : m_Stmt(nullptr) {
    m_Result = sqlite3_prepare_v2(db, sql.c_str(), -1, &m_Stmt, nullptr);
  }
  ~ServiceStatement() { sqlite3_finalize(m_Stmt); }
  bool Ok() const { return m_Result == SQLITE_OK && m_Stmt; }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(m_Stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindInt(int index, long long value) { sqlite3_bind_int64(m_Stmt, index, value); }
  int Step() { return sqlite3_step(m_Stmt); }
  // Ready to run again with new values.
  void Reset() {
    sqlite3_reset(m_Stmt);
    sqlite3_clear_bindings(m_Stmt);
  }
  std::string Text(int column) {
    const unsigned char* t = sqlite3_column_text(m_Stmt, column);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(m_Stmt, column)) : std::string();
  }
  long long Int(int column) { return sqlite3_column_int64(m_Stmt, column); }
  double Real(int column) { return sqlite3_column_double(m_Stmt, column); }

 private:
  ServiceStatement(const ServiceStatement&) = delete;
  ServiceStatement& operator=(const ServiceStatement&) = delete;
  sqlite3_stmt* m_Stmt;
  int m_Result;
};
