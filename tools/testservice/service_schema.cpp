/*
 * Holds the fixed tables with their columns in order, and the starting configuration texts, and
 * finds them by name or index. Everything is constant and static, so returned pointers stay valid
 * and one table always has one address; the reorder queue relies on that when it compares requests
 * by table pointer.
 */
#include "service_schema.h"

#include <cctype>
#include <cstring>

namespace {
const char* const kPlayers3[] = {"id",       "name",      "played",   "level",    "ratioA", "ratioD",
                                 "score",    "time",      "curTime",  "created",  "ip",     "lastDate",
                                 "lastTime", "lastClick", "mac",      "curDate",  "clicked", "curClick"};
const char* const kStats[] = {"started", "played", "avtime"};
const char* const kDate[] = {"today", "soloplayed", "reseauplayed", "solostarted", "reseaustarted", "win",
                             "linux", "android",    "ios",          "mac",         "WP8"};
const char* const kVersion[] = {"number", "menu", "broadcast"};
const char* const kLobby[] = {"waiting", "identifier0", "identifier1", "identifier2", "identifier3",
                              "time0",   "time1",       "time2",       "time3",       "ready0",
                              "ready1",  "ready2",      "ready3"};
const char* const kGame[] = {"playing", "identifier", "data", "time0", "time1", "time2", "time3"};

// The count comes from sizeof, so the argument must be the array itself, not a pointer to it:
// kStats gives 3.
#define TABLE(name, columns, key) {name, columns, static_cast<int>(sizeof columns / sizeof columns[0]), key}
const ServiceTable kTables[] = {
    TABLE("players3", kPlayers3, "id"), TABLE("stats", kStats, nullptr), TABLE("date", kDate, "today"),
    TABLE("version", kVersion, nullptr), TABLE("lobby", kLobby, "identifier0"), TABLE("game", kGame, "identifier"),
};
#undef TABLE
// Neighbouring string literals join when a comma is lost, which would silently shift every later
// column; here 18 would become 17 and the build stops.
static_assert(sizeof kPlayers3 / sizeof kPlayers3[0] == 18, "a player row has 18 values");
static_assert(sizeof kLobby / sizeof kLobby[0] == 13, "a lobby row has 13 values");
static_assert(sizeof kGame / sizeof kGame[0] == 7, "a game row has 7 values");

const ServiceConfigEntry kConfig[] = {
    {"regies", "no"},  {"website", ""}, {"androidsite", ""}, {"itunessite", ""},
    {"countClics", "no"}, {"paypal", ""}, {"connexions", "0"},
};
}  // namespace

// The loop ends where the shorter name ends, so the last comparison is true only if both ended:
// "id" against "idx" compares zero with 'x' and fails.
bool Service_SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// Table names must match in case, unlike column names.
const ServiceTable* Service_FindTable(const char* name) {
  if (!name) return nullptr;
  for (const ServiceTable& t : kTables)
    if (std::strcmp(t.name, name) == 0) return &t;
  return nullptr;
}

int Service_FindColumn(const ServiceTable* table, const char* name) {
  if (!table || !name) return -1;
  for (int i = 0; i < table->columnCount; ++i)
    if (Service_SameName(table->columns[i], name)) return i;
  return -1;
}

// Null outside 0 to count - 1.
const ServiceTable* Service_Table(int index) {
  return index >= 0 && index < Service_TableCount() ? &kTables[index] : nullptr;
}

int Service_TableCount() { return static_cast<int>(sizeof kTables / sizeof kTables[0]); }

const ServiceConfigEntry* Service_ConfigDefaults(int* count) {
  *count = static_cast<int>(sizeof kConfig / sizeof kConfig[0]);
  return kConfig;
}
