#include "game/stats/player_stats.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/framework/system_info.h"
#include "game/context/vivar_context.h"
#include "game/game_state.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "net/web_request.h"

namespace {
// Far past the score ceiling and any gain (an int32), far inside int64.
constexpr int64_t kStatsFarOut = int64_t(1) << 40;

VivarStatsPlayer ContextPlayer() {
  VivarStatsPlayer p;
  p.playerId = g_VivarContext.playerId;
  p.nickname = g_VivarContext.nickname;
  p.score = &g_VivarContext.score;
  p.level = &g_VivarContext.level;
  p.save = vivar_SaveContext;
  return p;
}
}  // namespace

VivarStatsPlayer g_VivarStatsPlayer = ContextPlayer();

void vivar_StatsUseContext() { g_VivarStatsPlayer = ContextPlayer(); }
uint8_t g_StatsSent = 0;

int32_t vivar_StatsNewScore(int64_t stored, int32_t gain) {
  // A reply this far out is past the ceiling whatever the gain; adding to it
  // could overflow.
  if (stored > kStatsFarOut || stored < -kStatsFarOut) return 0;
  int64_t s = stored + gain;
  if (s < 0 || s > VivarScoreCeiling) return 0;
  return static_cast<int32_t>(s);
}

int32_t vivar_StatsNextLevel(int32_t level, int32_t score) {
  switch (level) {
    case 0:
      if (score > 1000) return VivarLevelAmateur;
      if (score > 1) return VivarLevelNovice;
      return level;
    case VivarLevelNovice: return score > 1000 ? VivarLevelAmateur : level;
    case VivarLevelAmateur: return score > 10000 ? VivarLevelConfirmed : level;
    case VivarLevelConfirmed: return score > 100000 ? VivarLevelMaster : level;
    case VivarLevelMaster: return score > 1000000 ? VivarLevelTop : level;
    default: return level;
  }
}

namespace {

// The next value of a stored count, in the int the statement writes: the
// service's text may hold any number, and one past the largest would overflow.
int NextCount(int64_t count) {
  if (count >= INT32_MAX) return INT32_MAX;
  if (count < INT32_MIN) return INT32_MIN + 1;
  return static_cast<int>(count + 1);
}

// The average of played values (the stored average a) and one more (t).
// False when it cannot be weighed: a negative count, or a stored average
// that is not a finite number; the stored average is then left as it is.
bool WeighedAverage(double played, double a, double t, double* out) {
  if (played < 0 || !std::isfinite(a)) return false;
  *out = (played * a + t) / (played + 1.0);
  return std::isfinite(*out);
}

// One exchange of the statistics, its command formatted in a buffer of its own.
struct StatsLink {
  char query[VivarQuerySize];
  char statement[VivarQuerySize];
  char reply[256];

  // Sends a read; true with the reply in reply.
  bool Read(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(query, sizeof query, format, args);
    va_end(args);
    if (n < 0 || n >= static_cast<int>(sizeof query)) return false;
    reply[0] = 0;
    return vivar_NetRequest(query, reply, sizeof reply) == WEB_OK;
  }
  // Formats a statement and sends it inside "doDivivivizSqlQuery(...)".
  bool Write(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(statement, sizeof statement, format, args);
    va_end(args);
    if (n < 0 || n >= static_cast<int>(sizeof statement)) return false;
    return vivar_NetSqlQuery(query, statement) == WEB_OK;
  }
  int64_t Integer() const { return std::strtoll(reply, nullptr, 10); }
  double Real() const { return std::atof(reply); }
};

}  // namespace

void vivar_UpdatePlayerStats() {
  // The offline session sends nothing, whatever the service's state.
  if (!g_NetEnabled.load() || g_StatsSent || std::strcmp(g_SessionText, "0xeeeeeeeb") == 0) return;
  g_StatsSent = 1;
  // The lobby thread may send them too: each call formats in its own buffers.
  std::unique_ptr<StatsLink> own(new (std::nothrow) StatsLink);
  if (!own) return;
  StatsLink& link = *own;
  const VivarStatsPlayer& player = g_VivarStatsPlayer;

  // 1. The global row: games played and their average length. Without the
  // count the average cannot be weighed, so it is left as it is.
  bool haveGlobal = link.Read("doDivivivizGetEntrySQL(stats,%s,%s)", "played", "");
  int64_t globalPlayed = haveGlobal ? link.Integer() : 0;
  if (link.Read("doDivivivizGetEntrySQL(stats,%s,%s)", "avtime", "") && haveGlobal) {
    double average = 0;
    if (WeighedAverage(static_cast<double>(globalPlayed), link.Real(), vivar_NetClock(), &average) &&
        average > INT32_MIN && average < INT32_MAX)
      link.Write("UPDATE stats SET avtime = %d", static_cast<int>(average));
  }

  // 2. Today's counter of solo or network games.
  char todayWhere[64];
  std::snprintf(todayWhere, sizeof todayWhere, "where today='%s'", g_Today);
  const char* column = g_SoloGame ? "soloplayed" : "reseauplayed";
  if (link.Read("doDivivivizGetEntrySQL(date,%s,%s)", column, todayWhere)) {
    char set[64];
    std::snprintf(set, sizeof set, "%s='%d'", column, NextCount(link.Integer()));
    link.Write("UPDATE date SET %s %s", set, todayWhere);
  }

  // 3. The player's row, unless the cards were dealt again in the last deal.
  if (g_CardsRedealt || !player.playerId) return;
  char where[1100];
  std::snprintf(where, sizeof where, "where id='%s'", player.playerId);

  // a. Games played; a player without a row gets one first.
  int64_t played = 0;
  bool havePlayed = link.Read("doDivivivizGetEntrySQL(players3,%s,%s)", "played", where);
  if (!havePlayed) {
    vrSystemInfo info;
    vrGetSystemInfo(&info);
    // The date at column 9 and the adapter address at 14, as every other
    // writer of a new row puts them.
    if (link.Write("INSERT INTO players3 VALUES('%s','%s','1','1','1','1','0','0','0','%s','0.0.0.0','01-01-1970',"
                   "'0','0','%s','0','0','0')",
                   player.playerId, player.nickname ? player.nickname : "", g_Today, info.macAddress))
      havePlayed = link.Read("doDivivivizGetEntrySQL(players3,%s,%s)", "played", where);
  }
  if (havePlayed) {
    played = link.Integer();
    link.Write("UPDATE players3 SET played = '%d' %s", NextCount(played), where);
  }

  // b. The two ratios, averaged over the games played before this one.
  const double p = static_cast<double>(played);
  double ratio = 0;
  if (link.Read("doDivivivizGetEntrySQL(players3,%s,%s)", "ratioA", where) &&
      WeighedAverage(p, link.Real(), g_RatioA, &ratio))
    link.Write("UPDATE players3 SET ratioA = '%f'  %s", ratio, where);
  if (link.Read("doDivivivizGetEntrySQL(players3,%s,%s)", "ratioD", where) &&
      WeighedAverage(p, link.Real(), g_RatioD, &ratio))
    link.Write("UPDATE players3 SET ratioD = '%f' %s", ratio, where);

  // c. Score and level, unless the game was replayed or restored.
  if (!g_RestoredGame && !g_ReplayRequested && link.Read("doDivivivizGetEntrySQL(players3,%s,%s)", "score", where)) {
    int32_t s = vivar_StatsNewScore(link.Integer(), g_ScoreGain);
    int32_t level = player.level ? *player.level : 0;
    level = vivar_StatsNextLevel(level, s);
    if (player.score) *player.score = s;
    if (player.level) *player.level = level;
    // The game screen is being left: a failed save is told by the main menu.
    if (player.save) vivar_NoteUntoldSave(player.save());
    link.Write("UPDATE players3 SET score = '%d' %s", s, where);
    link.Write("UPDATE players3 SET level = '%d' %s", level, where);
  }

  // d. Time played, in all and in this session.
  const double t = vivar_NetClock();
  if (link.Read("doDivivivizGetEntrySQL(players3,%s,%s)", "time", where))
    link.Write("UPDATE players3 SET time = '%f' %s", link.Real() + t, where);
  if (link.Read("doDivivivizGetEntrySQL(players3,curTime,%s)", where))
    link.Write("UPDATE players3 SET curTime = '%f' %s", link.Real() + t, where);

  // e. The stored order is the ranking.
  link.Write("ALTER TABLE players3 ORDER BY score DESC");
}

void vivar_StatsReset() {
  vivar_StatsUseContext();
  g_StatsSent = 0;
  g_AdClicked[0] = g_AdClicked[1] = 0;
}
