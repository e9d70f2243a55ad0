/*
 * Sets both click marks whether or not the network is in use, then, with the network on and a
 * player id known, sends two updates, curClick first. Only the second one's result reaches the
 * caller.
 */
#include <cstdio>

#include "game/netsync/net_service.h"
#include "game/stats/player_stats.h"
#include "net/web_request.h"

uint32_t g_AdClicked[2] = {0, 0};

int VivarCountAdClick() {
  g_AdClicked[0] = 1;
  g_AdClicked[1] = 1;
  if (!g_NetEnabled.load() || !g_VivarStatsPlayer.playerId) return WEB_SEND_FAILED;
  char query[VivarQuerySize];
  char where[1100];
  char statement[1200];
  std::snprintf(where, sizeof where, "where id='%s'", g_VivarStatsPlayer.playerId);
  std::snprintf(statement, sizeof statement, "UPDATE players3 SET curClick = '1' %s", where);
  vivar_NetSqlQuery(query, statement);
  std::snprintf(statement, sizeof statement, "UPDATE players3 SET clicked = '1' %s", where);
  return vivar_NetSqlQuery(query, statement);
}
