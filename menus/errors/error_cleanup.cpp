/*
 * Removes a player's rows from the service in the background: the start function hands a copy of
 * the request to a worker, which sends one delete command per row and brings no result back.
 */
#include "menus/errors/error_cleanup.h"

#include "menus/connect/menu_request.h"
#include "menus/workers/worker_copy.h"

namespace {
struct NoResult {};
MenuWorkerCopy<NoResult> s_Cleanup;
}  // namespace

void menus_ErrorCleanupSend(const MenuErrorCleanup& what) {
  menus_SendF(what.host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game", what.playerId);
  if (what.lobbyRow)
    menus_SendF(what.host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,identifier0='%s')", "lobby",
                what.playerId);
}

bool menus_ErrorCleanupStart(const MenuErrorCleanup& what) {
  // The job owns this copy, so the caller's struct may end at once.
  MenuErrorCleanup copy = what;
  return s_Cleanup.Start([copy](NoResult*, const std::atomic<int>*) { menus_ErrorCleanupSend(copy); });
}
