// A network game's watch over the host and over its own row of the table
// "game". The seats' heartbeat rule finds a silent seat only from the times
// it reads back from the row: once the row is gone, or while every read
// fails or comes back empty, no time moves and that rule never fires, and a
// guest would wait for ever on a game that no longer exists. Two watches
// close the gap:
// - The host's silence: a guest (local seat above 0) that has heard nothing
//   new from the host (no new record, no new heartbeat time of seat 0) for
//   longer than VivarHostSilenceLimit seconds, whatever the reason, ends the
//   game with the silent-seat reason (g_SeatSilent).
// - The row gone: when every read of the row for at least VivarRowGoneSeconds
//   (and at least VivarRowGoneRefusals reads) is turned down by the service
//   itself, with no read answered in between, the row is gone and the game
//   ends sooner, with the unreadable-record reason (g_RecordUnreadable). A
//   read counts as turned down from the request's result alone: a refusal
//   that carries the service's reply. A refusal without one (the service's
//   own time-out) and a request that never reached the service prove
//   nothing. A host playing against three robots goes on without its row.
// Both raise g_PingFailed, which the game screen turns into the error
// screen (whose Ok leads to the main menu). Solo games are not watched.
//
// Fed by the record's reads and the heartbeat on the network thread (under
// g_VivarGameMutex); the times are vivar_NetClock's. A clock set back
// restarts the periods from the new time (never a negative period).
#pragma once
#include <cstdint>

#include "game/netsync/net_game_sync.h"

enum {
  VivarHostSilenceLimit = VivarSilentFailed,  // seconds without news from the host
  VivarRowGoneSeconds = 10,                   // the row's reads turned down this long
  VivarRowGoneRefusals = 3,                   // and at least this many of them
};

// What one read of the game row proved.
enum VivarRowRead {
  VivarRowAnswered = 0,  // a reply came: the row is there
  VivarRowRefused = 1,   // the service turned the read down with its reply
  VivarRowUnknown = 2,   // no answer, or the service's time-out
};

// The read's meaning from the request's result and its reply buffer
// (cleared before the request: the client copies an "error" reply into it
// and leaves it as it was on the service's time-out).
VivarRowRead vivar_NetRowReadOf(int result, const char* reply);

// Notes a read of the row; a refusal may end the game (the row gone).
void vivar_NetNoteRowRead(VivarRowRead read, double now);
// Notes a valid record read from the row: news from the host when it
// differs from the last one read.
void vivar_NetNoteRecord(const uint8_t record[VivarRecordSize], double now);
// Notes the host's heartbeat time as read from the row: news when it is
// written (not 0) and differs from the last one read.
void vivar_NetNoteHostTime(double hostTime, double now);

// Checks the host's silence at now (ending the game when it has lasted too
// long). 1 once either watch has ended the game here: the caller stops
// trying.
int vivar_NetWatchHost(double now);

// A new game: nothing heard yet (the periods start at the next note or
// check), no refusal counted.
void vivar_NetResetWatch();
