// The nickname screen's worker: writes the confirmed nickname to the
// player's row of "players3" (or creates the row) and reads the row's
// level. It fills a private copy; the main thread takes it over when it is
// done (menus_NameWorkerTakeOver, from the top task's per-frame upkeep), so
// the context is only ever written and saved by the main thread.
#pragma once
#include <cstdint>

#include "menus/connect/login_exchange.h"

struct MenuNameInput {
  char host[64];
  char playerId[MenuIdSize];
  char nickname[MenuNickSize];
  char today[MenuDateSize];
  char adapterAddress[32];
};

struct MenuNameResult {
  bool rowExisted;   // the name lookup answered: the row was updated
  bool haveLevel;    // level read: it goes to the context's level and levelShown
  int32_t level;
  bool clickedSet;   // the row was created: the program's "clicked" copy becomes 1
};

// The exchange, on whatever thread calls it.
void menus_RunNameExchange(const MenuNameInput& in, MenuNameResult* out);

// Starts the worker (nobody waits for it). False when no thread starts; the
// screen then runs menus_RunNameExchange itself when the service is in use,
// leaving "clicked" as it is.
bool menus_NameWorkerStart(const MenuNameInput& in);
// True once when a worker has finished: *out is its result.
bool menus_NameWorkerTakeOver(MenuNameResult* out);
