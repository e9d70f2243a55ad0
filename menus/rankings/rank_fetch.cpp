#include "menus/rankings/rank_fetch.h"

#include <cstdlib>
#include <cstring>

#include "core/files/save_store.h"
#include "menus/connect/menu_request.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"

int32_t g_RankRequest = 0;
int32_t g_RankDone = 0;

namespace {

// Column numbers of "players3" read by index.
enum { RankColumnId = 0, RankColumnName = 1, RankColumnScore = 6 };

// How far a row read went.
enum RowRead { RowOk, RowNoIdOrName, RowNoScore };

RowRead ReadRow(const char* host, int row, VivarRankEntry* entry) {
  char id[WEB_REPLY_SIZE];
  char name[WEB_REPLY_SIZE];
  char score[WEB_REPLY_SIZE];
  if (!menus_SendF(host, id, sizeof id, "doDivivivizGetEntryFromIndexSQL(players3,%d,%d)", RankColumnId, row))
    return RowNoIdOrName;
  if (!menus_SendF(host, name, sizeof name, "doDivivivizGetEntryFromIndexSQL(players3,%d,%d)", RankColumnName, row))
    return RowNoIdOrName;
  if (!menus_SendF(host, score, sizeof score, "doDivivivizGetEntryFromIndexSQL(players3,%d,%d)", RankColumnScore,
                   row))
    return RowNoScore;
  entry->score = std::atoi(score);
  // The stored name holds 14 characters and its closing zero.
  std::memset(entry->name, 0, sizeof entry->name);
  std::memcpy(entry->name, name, strnlen(name, sizeof entry->name - 1));
  entry->platform = static_cast<uint8_t>(id[0]);
  entry->rowIndex = row;
  return RowOk;
}

// The previous and next lines: a missing row clears the line's score, a
// missing score alone keeps the line as it was.
void ReadNeighbour(const char* host, int row, VivarRankEntry* entry) {
  VivarRankEntry read = *entry;
  switch (ReadRow(host, row, &read)) {
    case RowOk: *entry = read; break;
    case RowNoIdOrName: entry->score = 0; break;
    case RowNoScore: break;
  }
}

struct RankCopy {
  MenuRankFigures figures;
};
MenuWorkerCopy<RankCopy> s_Rank;
// The store result of the save after the last takeover (main thread).
int s_SaveResult = VR_MEMCARD_OK;

}  // namespace

void menus_RankFiguresFromContext(const VivarContext& c, MenuRankFigures* out) {
  out->score = c.score;
  out->level = c.level;
  out->rankPosition = c.rankPosition;
  for (int i = 0; i < 3; ++i) out->rankTop[i] = c.rankTop[i];
  out->rankPrev = c.rankPrev;
  out->rankNext = c.rankNext;
}

void menus_RankFiguresToContext(const MenuRankFigures& f, VivarContext* c) {
  c->score = f.score;
  c->level = f.level;
  c->rankPosition = f.rankPosition;
  for (int i = 0; i < 3; ++i) c->rankTop[i] = f.rankTop[i];
  c->rankPrev = f.rankPrev;
  c->rankNext = f.rankNext;
}

void menus_LoadRankings(const MenuRankInput& in, MenuRankFigures* io) {
  if (!in.netEnabled) return;
  char where[MenuIdSize + 16];
  if (!menus_Format(where, sizeof where, "where id='%s'", in.playerId)) return;
  char reply[WEB_REPLY_SIZE];
  if (menus_SendF(in.host, reply, sizeof reply, "doDivivivizGetEntrySQL(players3,%s,%s)", "score", where))
    io->score = std::atoi(reply);
  if (menus_SendF(in.host, reply, sizeof reply, "doDivivivizGetEntrySQL(players3,%s,%s)", "level", where))
    io->level = std::atoi(reply);
  int index = -1;
  if (menus_SendF(in.host, reply, sizeof reply, "doDivivivizGetSingleEntryIndexSQL(players3,0,%s)", in.playerId)) {
    index = std::atoi(reply);
    if (index >= 0) io->rankPosition = index;
  }
  for (int row = 0; row < 3; ++row) {
    VivarRankEntry read = io->rankTop[row];
    if (ReadRow(in.host, row, &read) == RowOk) io->rankTop[row] = read;
  }
  if (io->score != 0) {
    if (index < 1)
      io->rankPrev.score = 0;
    else
      ReadNeighbour(in.host, index - 1, &io->rankPrev);
    if (index >= 0) ReadNeighbour(in.host, index + 1, &io->rankNext);
  }
}

bool menus_RankStart(const MenuRankInput& in) {
  // A fetch that finished after its screen was left is kept first.
  menus_RankUpkeep();
  g_RankDone = 0;
  g_RankRequest = 1;
  s_SaveResult = VR_MEMCARD_OK;
  MenuRankInput input = in;
  MenuRankFigures stored;
  menus_RankFiguresFromContext(g_VivarContext, &stored);
  bool started = s_Rank.Start([input, stored](RankCopy* copy, const std::atomic<int>*) {
    copy->figures = stored;
    menus_LoadRankings(input, &copy->figures);
  });
  if (!started) {
    // No worker: the stored figures are shown.
    g_RankRequest = 0;
    g_RankDone = 1;
  }
  return started;
}

bool menus_RankUpkeep() {
  RankCopy taken;
  if (!s_Rank.TakeOver(&taken)) return false;
  menus_RankFiguresToContext(taken.figures, &g_VivarContext);
  s_SaveResult = vivar_SaveContext();
  // The rankings screen tells the failure when it is still shown; it may
  // have been left, and a failure its way out did not mend stays unsaved
  // either way: the main menu tells it too.
  vivar_NoteUntoldSave(s_SaveResult);
  g_RankRequest = 0;
  g_RankDone = 1;
  return true;
}

bool menus_RankPending() { return s_Rank.Started(); }

int menus_RankSaveResult() { return s_SaveResult; }
