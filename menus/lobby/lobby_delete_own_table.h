// Taking the player's own table off the service when online play ends
// (the error screen, the mobile screen, a host leaving the lobby for good):
// the network game's thread stopped first, then the player's lobby row
// deleted, then the end-of-game statistics sent. Main thread.
#pragma once

struct LobbyOwnTable {
  bool netEnabled;             // the service answered at start-up; nothing is done otherwise
  bool netGameActive;          // a network game is running
  const char* host;            // the web service
  const char* ownIdentifier;   // the player identifier
  void (*stopNetThread)();     // stops and waits for the network game's thread
  void (*endOfGameStats)();    // sends the end-of-game statistics
};

// True when the delete was sent (the service's answer is not looked at).
bool lobby_DeleteOwnTable(const LobbyOwnTable& table);
// The same sent from a worker (menus/workers) the window never waits for:
// a host leaving its lobby, or a lobby that ended with the service not
// answering. Only a table without a network game (the lobby's); withGame
// also deletes the player's game row first (a start left half done). True
// when the worker started.
bool lobby_DeleteOwnTableAside(const LobbyOwnTable& table, bool withGame = false);

// A guest leaving a table gives its seat back from a worker the window
// never waits for: the table's row (tableKey: its host's identifier) is
// read once, and the guest seat whose entry holds ownIdentifier gets the
// empty entry, then its identifier, heartbeat and ready flag are cleared.
// A table gone (its host left) or a row without the player has nothing to
// free, and nothing fails here: no code is raised, no lobby state touched.
// A seat whose read was lost is freed by its host's check of silent seats.
// True when the worker started.
bool lobby_FreeOwnSeatAside(const char* host, const char* tableKey, const char* ownIdentifier);
// Leaving work sent aside (a seat given back, an own table deleted) still
// under way.
int lobby_LeavingAside();
// Waits until no leaving work is under way, or stop() answers true; a new
// table or a join waits so, that a late delete or free never undoes it.
void lobby_AwaitLeavingAside(bool (*stop)());

// A host who opens the lobby's own chat ("Forum") has not left the lobby
// for good: the table is kept meanwhile. Whatever the chat leads to next
// takes it off (lobby_DropKeptTable); a table nobody hosts would otherwise
// stay listed, and a guest joining it would wait for ever. One table at
// most; a second keep replaces the first.
void lobby_KeepTable(const LobbyOwnTable& table);
// Deletes the kept table, if any (lobby_DeleteOwnTable); true when one was
// deleted. Nothing kept: nothing sent.
bool lobby_DropKeptTable();
