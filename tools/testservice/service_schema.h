// The tables of the local web service and the columns the game names.
#pragma once

struct ServiceTable {
  const char* name;
  const char* const* columns;
  int columnCount;
  const char* key;  // the column that names a row (null: one-row table)
};

// The tables reachable from the wire: players3, stats, date, version, lobby, game.
const ServiceTable* Service_FindTable(const char* name);
// Names compared without regard to case.
bool Service_SameName(const char* a, const char* b);
// Index of a column (case-insensitive), -1 when the table has none such.
int Service_FindColumn(const ServiceTable* table, const char* name);
// The six tables, in a fixed order.
const ServiceTable* Service_Table(int index);
int Service_TableCount();

// Configuration texts answered by doDivivivizGetTextFromSQL, with their
// first values ("Today" is the service's own date and is not stored).
struct ServiceConfigEntry {
  const char* key;
  const char* value;
};
const ServiceConfigEntry* Service_ConfigDefaults(int* count);
