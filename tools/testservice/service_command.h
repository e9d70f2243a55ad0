// The command vocabulary of the web service, parsed into requests. Only the
// command and statement forms the game sends are accepted; table and column
// names come from a fixed list and every value stays a value.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "service_schema.h"

enum class ServiceOp {
  Ping,          // "ping"
  GetEntry,      // one column of the row chosen by a condition
  GetFromIndex,  // column n of row m in stored order
  GetIndexOf,    // position of the row whose column n holds a value
  Insert,        // a whole new row
  Update,        // columns of the rows matching a condition
  Delete,        // the rows matching a condition
  GetText,       // a configuration text
  Reorder        // the stored order by one column
};

typedef std::vector<std::pair<int, std::string>> ServiceColumnValues;

struct ServiceRequest {
  ServiceOp op = ServiceOp::Ping;
  const ServiceTable* table = nullptr;
  int column = -1;
  long row = -1;
  bool descending = false;
  std::string text;                 // key of GetText, value of GetIndexOf
  ServiceColumnValues assignments;  // Update
  ServiceColumnValues where;        // GetEntry, Update, Delete (all must hold)
  std::vector<std::string> values;  // Insert, in column order
};

// False, with the reason, for anything outside the vocabulary.
bool Service_ParseCommand(const std::string& text, ServiceRequest* out, std::string* error);
