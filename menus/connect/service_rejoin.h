// Coming back online after the service was lost. A network game that loses
// the service clears g_NetEnabled; from then on the screens that need the
// service (the lobby, the rankings, the game length screen) run the login's
// ping again when they open: the service ports set, "ping", and on an
// answer the player's stale "game" and "lobby" rows removed and the
// service in use again (g_NetEnabled 1), with no new start of the program.
// The ping runs on a worker (a silent service takes the request timeout);
// the main thread takes its answer over in the menus' frame upkeep.
#pragma once
#include <atomic>

#include "menus/connect/login_exchange.h"

struct MenuRejoinInput {
  char host[64];
  char playerId[MenuIdSize];
};

// The exchange, on whatever thread calls it: true when the service answered
// "ping" (the two rows were then asked to go). Stops before the deletes
// when *run (may be null) was cleared or the engine is shutting down.
bool menus_RejoinExchange(const MenuRejoinInput& in, const std::atomic<int>* run);

// Main thread. With the service not in use and no rejoin under way, starts
// one for the configured host and the context's player. True while a
// rejoin is under way (started now or before); false when the service is
// in use or no worker could start.
bool menus_RejoinStart();
// Main thread: true from a start until its answer is taken over.
bool menus_RejoinPending();
// Main thread, every frame: takes a finished rejoin over; an answered ping
// sets g_NetEnabled. True on the frame that happens.
bool menus_RejoinUpkeep();
// How many rejoins answered since the start (tests, diagnostics).
int menus_RejoinAnswered();
// Main thread: true once the service answered in this run, at the login or
// at a rejoin (the login's result marks it: menus_MarkServiceReached).
bool menus_ServiceReached();
void menus_MarkServiceReached(bool reached);
