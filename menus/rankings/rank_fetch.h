// The rankings screen's fetch: the player's score, level and position in
// "players3", the first three rows and the rows just above and below the
// player's own. A worker runs the fetch over a private copy of the figures
// (started from the stored ones, so a failed read keeps the stored value);
// the main thread takes the copy over into the context, saves the context
// and raises g_RankDone (menus_RankUpkeep, run every frame by code that
// outlasts the screen). Nothing but the main thread writes the context.
#pragma once
#include <cstdint>

#include "game/context/vivar_context.h"
#include "menus/connect/login_exchange.h"

// Main-thread flags: a fetch is asked for, its figures are in the context.
extern int32_t g_RankRequest;
extern int32_t g_RankDone;

struct MenuRankInput {
  char host[64];
  char playerId[MenuIdSize];
  bool netEnabled;  // the service is in use; without it nothing is asked
};

// The figures the fetch may change.
struct MenuRankFigures {
  int32_t score;
  int32_t level;
  int32_t rankPosition;
  VivarRankEntry rankTop[3];
  VivarRankEntry rankPrev;
  VivarRankEntry rankNext;
};

void menus_RankFiguresFromContext(const VivarContext& context, MenuRankFigures* out);
void menus_RankFiguresToContext(const MenuRankFigures& figures, VivarContext* context);

// The fetch, on whatever thread calls it; *io holds the stored figures and
// gets what the service answers. Commands are formatted in buffers of its
// own. Names are cut to 14 characters.
void menus_LoadRankings(const MenuRankInput& in, MenuRankFigures* io);

// Main thread: g_RankDone = 0, g_RankRequest = 1 and a worker over a copy
// of the context's figures. False when no thread starts: g_RankDone is then
// set at once and the stored figures are shown.
bool menus_RankStart(const MenuRankInput& in);
// Main thread, every frame: once the worker is done, its figures go to the
// context, the context is saved (a failure is noted untold too, for the
// main menu: the screen may have been left), g_RankRequest is cleared and
// g_RankDone set. True on the frame that happens.
bool menus_RankUpkeep();
// The store result code of the last fetch's save (VR_MEMCARD_OK when the
// fetch started last saved nothing yet).
int menus_RankSaveResult();
// True while a started fetch has not been taken over.
bool menus_RankPending();
