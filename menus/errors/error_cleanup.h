// What the error screen takes off the service when it opens: the player's
// "game" row, and, while the service is in use, the player's own lobby
// table. The requests go out on a worker, so that the screen shows at
// once even when the service is silent (each request may take the whole
// request timeout); nobody waits for them.
#pragma once
#include "menus/connect/login_exchange.h"

struct MenuErrorCleanup {
  char host[64];
  char playerId[MenuIdSize];
  bool lobbyRow;  // the own lobby row goes too (the service is in use)
};

// The deletes, on whatever thread calls it; the replies are not looked at.
void menus_ErrorCleanupSend(const MenuErrorCleanup& what);
// Main thread: the deletes on a worker over a copy. False when no thread
// could start (then nothing is sent).
bool menus_ErrorCleanupStart(const MenuErrorCleanup& what);
