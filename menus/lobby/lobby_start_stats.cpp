/*
 * Raises the service's counters by reading a value, adding one and sending it back as an update.
 * lobby_CountGameStart does the overall count first, then today's row, where the platform is
 * counted only if the given column could be read.
 */
#include "menus/lobby/lobby_start_stats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_state.h"

const char* lobby_PlatformColumn(const char* playerId) {
  static const struct {
    const char* mark;
    const char* column;
  } kPlatforms[] = {{"WIN", "win"}, {"LINUX", "linux"}, {"AND", "android"},
                    {"IOS", "ios"}, {"OSX", "mac"},     {"WP8", "WP8"}};
  // The first mark found anywhere in the identifier wins, in table order; a null identifier
  // matches none.
  for (const auto& p : kPlatforms)
    if (playerId && std::strstr(playerId, p.mark)) return p.column;
  return nullptr;
}

namespace {
// Reads today's column and writes it back plus one; false when the read failed.
bool BumpToday(const char* column) {
  char command[256], where[64], value[LobbyValueSize], statement[256];
  static char query[VivarQuerySize];
  std::snprintf(where, sizeof where, "where today='%s'", g_Today);
  std::snprintf(command, sizeof command, "doDivivivizGetEntrySQL(date,%s,%s)", column, where);
  if (!lobby_Send(command, value, sizeof value)) return false;
  // A reply of "41" writes 42; one that does not start with a number reads as 0 and writes 1.
  std::snprintf(statement, sizeof statement, "UPDATE date SET %s='%d' %s", column, std::atoi(value) + 1, where);
  std::snprintf(query, sizeof query, "doDivivivizSqlQuery(%s)", statement);
  lobby_Send(query, nullptr, 0);
  return true;
}
}  // namespace

void lobby_CountGameStart(const char* column) {
  char value[LobbyValueSize], query[128];
  // A failed read here skips only the overall count; today's counts are still tried.
  if (lobby_Send("doDivivivizGetEntryFromIndexSQL(stats,0,0)", value, sizeof value)) {
    std::snprintf(query, sizeof query, "doDivivivizSqlQuery(UPDATE stats SET started = %d)", std::atoi(value) + 1);
    lobby_Send(query, nullptr, 0);
  }
  if (!BumpToday(column)) return;
  if (const char* platform = lobby_PlatformColumn(g_LobbyPlayerId)) BumpToday(platform);
}
